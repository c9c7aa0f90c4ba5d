/*
 * Assesses one forest stand from the fields of a dialog while they change, and a file of stands in
 * the background. A changed field runs InputChange, which has the fields read as texts and the
 * stand assessed, then shows the result, or the reason for a refusal, in the form and the chart.
 * The species list holds the catalogue first and the yield tables after it, so a low position
 * doubles as an index into kSpeciesCatalogue. A running batch shares the reference grids, so new
 * coefficients wait until it ends.
 */
#include "ui/assessment_window.h"

#include <QAbstractItemView>
#include <QChartView>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "model/message_text.h"
#include "report/report_files.h"
#include "request/fan.h"
#include "request/projection.h"
#include "request/request.h"
#include "request/stand_row.h"
#include "series/chart_data.h"
#include "series/number_format.h"
#include "ui/application.h"
#include "ui/prompts.h"
#include "ui/result_grid.h"
#include "ui/settings.h"
#include "ui/site_index_fan.h"
#include "ui/stand_growth_table.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"
#include "ui_assessment_window.h"
#include "words/labels.h"

namespace vovazed::ui {

namespace {

// Prefix of the stored settings, and also the key of the window place and of the folder the file
// dialogs start in. Changing it makes the window forget what the user had stored.
constexpr const char* kSettingsGroup = "bonitacia";
// Resolution of the progress bar: a batch fraction of 0.375 is shown as step 375 of 1000.
constexpr int kProgressSteps = 1000;
constexpr int kLeastValueRows = 8;
// Small enough that the window fits a 1280 × 1024 screen at twice the scale.
constexpr QSize kFanMinimum(190, 212);

QString Caption(std::string_view label) {
    return Text(label) + u':';
}

// Numbers in the reasons as the fields write them.
DecimalMark Mark() {
    return DecimalMarkOf(QLocale());
}

// The name goes through Qt's file name encoding, so that a path with accented letters reaches the
// standard library in the bytes the file system uses.
std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A number as the user's locale writes it, without group separators.
QString Number(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// The unit of a characteristic in the values list; table values are per hectare.
QString UnitOf(int column) {
    // There is no default case, so that a compiler can point out a unit group added without a
    // unit. The return after the switch covers a value outside the enumeration.
    switch (UnitGroupOf(column)) {
        case UnitGroup::kHeight:
            return QStringLiteral("m");
        case UnitGroup::kDiameter:
            return QStringLiteral("cm");
        case UnitGroup::kStemNumber:
            return QStringLiteral("ks/ha");
        case UnitGroup::kBasalArea:
            return QStringLiteral("m²/ha");
        case UnitGroup::kVolume:
            return QStringLiteral("m³/ha");
        case UnitGroup::kIncrement:
            return QStringLiteral("m³/ha/rok");
        case UnitGroup::kFormFactor:
            return {};
    }
    return {};
}

// The column must be a valid index into kFields. A characteristic without a unit, such as the form
// factor, gets its bare label without empty brackets.
QString ValueLabel(int column) {
    const QString label = Text(kFields[static_cast<std::size_t>(column)].label);
    const QString unit = UnitOf(column);
    return unit.isEmpty() ? label : QStringLiteral("%1 [%2]").arg(label, unit);
}

const QString kNoValue = QStringLiteral("–");

// The plan's figures take this many rows at the end of the values list. The constructor,
// ShowResult and the row count have to agree on that layout.
constexpr int kPlanRows = static_cast<int>(assessment::kPlanFigures.size());

QString PlanLabel(const assessment::PlanFigureInfo& f) {
    return QStringLiteral("%1 [%2]").arg(Text(f.label), Text(f.unit));
}

// Gives no value when the user cancels, and the callers then stop without a message. Both folders
// are stored after a file was accepted, so a cancelled dialog leaves the remembered ones alone.
std::optional<QString> DesktopOpenFile(QWidget* parent, const QString& caption,
                                       const QString& filter) {
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({filter, QStringLiteral("Všetky súbory (*)")});
    const QString folder = SavedFolder(QString::fromLatin1(kSettingsGroup));
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString file = dialog.selectedFiles().front();
    SaveFolder(QString::fromLatin1(kSettingsGroup), file);
    // The reports of this work are offered beside it.
    SaveFolder(QStringLiteral("reports"), file);
    return file;
}

std::optional<QString> DesktopInputFile(QWidget* parent) {
    return DesktopOpenFile(parent, QStringLiteral("Súbor porastov"),
                           QStringLiteral("Súbory CSV (*.csv *.txt)"));
}

std::optional<QString> DesktopTableFile(QWidget* parent) {
    return DesktopOpenFile(parent, QStringLiteral("Pridať tabuľku"),
                           QStringLiteral("Tabuľky CSV (*.csv)"));
}

// A spin box's text as the reader reads numbers: its locale's decimal mark as "." where it is
// neither "," nor ".".
QString SpinText(const QAbstractSpinBox& spin) {
    // The plain text may carry a prefix or suffix, so the two number boxes replace it with their
    // clean text. A comma or a point is passed on as it stands; with the Arabic decimal mark,
    // "12٫5" becomes "12.5".
    QString text = spin.text();
    if (const auto* box = qobject_cast<const QSpinBox*>(&spin)) text = box->cleanText();
    if (const auto* box = qobject_cast<const QDoubleSpinBox*>(&spin)) text = box->cleanText();
    const QString point = spin.locale().decimalPoint();
    if (point != u"," && point != u".") text.replace(point, QStringLiteral("."));
    return text;
}

// A class value as the fields write numbers: "5,1", "12".
QString ClassText(double value) {
    return QString::fromStdString(WithDecimalMark(FormatShortest(value), Mark()));
}

// A listed table: "tabuľková: tanne-nwd (Jedľa)".
QString TableItemText(const assessment::InstalledTable& table) {
    QString text = QString::fromStdString(assessment::label::TabulatedText(table.name));
    if (!table.species.empty()) text += QStringLiteral(" (%1)").arg(Text(table.species));
    if (table.user) text += QStringLiteral(" – ") + Text(assessment::label::kOwnTable);
    return text;
}

const QString kResultTitle = QStringLiteral("Výsledok");

// Where a listed table's index among the listed tables is kept in the species list.
constexpr int kTableRole = Qt::UserRole + 1;

// Compares the files themselves, so two spellings of a path or a link to the same file count as
// the same. An error gives false, and so does an output that does not exist yet; BatchClick
// therefore also compares the path texts where both files may be new.
bool SameFile(const QString& a, const QString& b) {
    std::error_code error;
    return std::filesystem::equivalent(PathOf(a), PathOf(b), error) && !error;
}

}  // namespace

// The order of the steps matters. The widgets are laid out and the species list is filled before
// any signal is connected, so filling it assesses nothing. LoadSettings then sets the fields while
// loading_ holds InputChange back, and the SpeciesChange after it makes the first assessment from
// the complete set of fields.
AssessmentWindow::AssessmentWindow(Prompter& prompts, const Coefficients& coefficients,
                                   QWidget* parent)
    : QDialog(parent),
      askInputFile(DesktopInputFile),
      askTableFile(DesktopTableFile),
      ui_(std::make_unique<Ui::AssessmentWindow>()),
      prompts_(prompts),
      coefficients_(coefficients),
      grids_(std::make_unique<assessment::ReferenceGrids>(coefficients.table)),
      fan_(std::make_unique<SiteIndexFan>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The view starts without a fan of its own; UpdateFan puts the first one in when SpeciesChange
    // runs at the end of the constructor. The layout makes the window its owner.
    fanView_ = new QChartView;
    fanView_->setRenderHint(QPainter::Antialiasing);
    fanView_->setMinimumSize(kFanMinimum);
    ui_->ChartLayout->addWidget(fanView_);

    // The words every front end shares.
    namespace label = assessment::label;
    ui_->HeightKindLabel->setText(Caption(label::kMeasuredHeight));
    ui_->SiteIndexLabel->setText(Caption(label::kSiteIndex));
    ui_->ClassLabel->setText(Caption(label::kSiteIndexClass));
    ui_->StockingLabel->setText(Caption(label::kStocking));
    QString extrapolate = Text(label::kExtrapolate);
    // The shared label carries no keyboard accelerator, so the first x in it is turned into one
    // here. The label has to contain an x for that.
    extrapolate.replace(extrapolate.indexOf(u'x'), 1, QStringLiteral("&x"));
    ui_->ExtrapolateCheck->setText(extrapolate);
    ui_->ExtrapolateCheck->setToolTip(Text(label::kExtrapolateHint));
    ui_->ChartGroup->setTitle(QStringLiteral("Rastové krivky bonitných stupňov"));
    // A position in this list is the stocking variant's level, so the items must stay in the order
    // of the levels, beginning with 0. StandTexts and Stand read the level straight from the
    // position.
    for (int level = 0; level < ui_->VariantCombo->count(); ++level)
        ui_->VariantCombo->setItemText(level, QString::fromStdString(label::TablesText(level)));

    QTableWidget& table = *ui_->ValuesTable;
    // The table's values, then the plan's figures.
    table.setRowCount(kColumnCount - 1 + kPlanRows);
    // Row r shows column r + 1, because column 0 is left out, and the plan's figures begin at row
    // kColumnCount - 1. With ten columns, say, rows 0 to 8 would show columns 1 to 9, and row 9
    // the first plan figure.
    for (int r = 0; r < table.rowCount(); ++r) {
        const bool plan = r >= kColumnCount - 1;
        table.setItem(
            r, 0,
            new QTableWidgetItem(plan ? PlanLabel(assessment::kPlanFigures[static_cast<std::size_t>(
                                            r - (kColumnCount - 1))])
                                      : ValueLabel(r + 1)));
        // The value cells are created once, here. ShowResult and ShowReason use item(r, 1) without
        // testing it for null, so no row may be left without one.
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table.setItem(r, 1, value);
    }
    // Passed as a function rather than as text, so that the lead can be built from the fields as
    // they are at the time of the call, not as they are now.
    SetUpResultGrid(table, [this] { return CopyLead(); });
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height follows from the font, so it grows with the display's scale. The minimum
    // height of the list is computed from it further down and has to come after this line.
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
    table.horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table.setHorizontalHeaderLabels({QStringLiteral("Charakteristika"), QStringLiteral("Hodnota")});
    table.setWordWrap(false);
    // Wide enough for every label and a value, so that nothing is cut.
    table.resizeColumnsToContents();
    // The width is the label column as just measured, the widest expected number, the vertical
    // scroll bar and a little slack. The sample number stands for the value column because the
    // cells are still empty here.
    table.setMinimumWidth(table.horizontalHeader()->sectionSize(0) +
                          table.fontMetrics().horizontalAdvance(QStringLiteral("00000,000")) +
                          table.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24);

    // Room for eight rows of the list at the least, so that it reads at any scale; it scrolls
    // beyond that.
    table.setMinimumHeight(table.horizontalHeader()->sizeHint().height() +
                           kLeastValueRows * table.verticalHeader()->defaultSectionSize() +
                           2 * table.frameWidth());
    // Two lines for the stocking's remark, kept when there is none, so that nothing below
    // moves; a longer one wraps and the form grows.
    ui_->StockingRemark->setMinimumHeight(2 * ui_->StockingRemark->fontMetrics().lineSpacing() + 2);
    ui_->ExtrapolatedRemark->hide();
    // Their text never widens the form; they wrap again when their width changes.
    ui_->ReasonLabel->setWordWrap(false);
    // These labels take part in the wrapping done by ShowRemark. Ignoring their own width keeps a
    // long text from widening the form, and the event filter sees their resize events, upon which
    // eventFilter wraps the text again for the new width.
    for (QLabel* remark : {ui_->StockingRemark, ui_->ExtrapolatedRemark, ui_->ReasonLabel}) {
        remark->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        remark->installEventFilter(this);
    }
    // A little room around each caption, as the dialogs' fixed buttons have.
    for (QPushButton* button :
         {ui_->SavePngBtn, ui_->SaveSvgBtn, ui_->ProjectionBtn, ui_->AddTableBtn, ui_->BatchBtn,
          ui_->CloseBtn, ui_->BatchCancelBtn})
        button->setMinimumWidth(button->sizeHint().width() + 12);
    // Hidden until StartBatch shows it for the first time. Its size hint is still used below to
    // reserve the height it will need.
    ui_->BatchGroup->hide();
    // The tables' long names widen only the open list, never the form.
    ui_->SpeciesCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui_->SpeciesCombo->setMinimumContentsLength(16);
    FillSpecies();
    // Mouse events in the open list arrive at the viewport, not at the list itself. The filter is
    // there to catch a click on a greyed species, for which the combo box gives no signal.
    ui_->SpeciesCombo->view()->viewport()->installEventFilter(this);
    ui_->BatchFileLabel->installEventFilter(this);
    ui_->BatchSummaryText->installEventFilter(this);
    connect(ui_->BatchSummaryText, &QPlainTextEdit::textChanged, this,
            &AssessmentWindow::FitBatchSummary);
    // The form keeps its width whatever shows beside or in it: a reason in place of the
    // results, the batch under the chart. The stack keeps the height of its larger page.
    const int formWidth = std::max(ui_->StandGroup->minimumSizeHint().width(),
                                   ui_->ResultGroup->minimumSizeHint().width());
    // Both groups get the wider of the two minimum widths. It is taken after the labels, the list
    // and the values table have been given their sizes, since these decide the minimum.
    ui_->StandGroup->setFixedWidth(formWidth);
    ui_->ResultGroup->setFixedWidth(formWidth);
    // The form scrolls where the screen is too low for it and its eight rows of values (at
    // twice the scale on 1280 × 1024); on a larger one it is whole.
    ui_->TopLayout->removeItem(ui_->LeftLayout);
    // A layout that still has a parent layout is refused by QWidget::setLayout, so it is taken out
    // of the top layout and its parent cleared first. Setting it on the new panel then moves its
    // widgets there as well.
    ui_->LeftLayout->setParent(nullptr);
    ui_->LeftLayout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("FormPanel"));
    form->setLayout(ui_->LeftLayout);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("FormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(form);
    // The width includes the vertical scroll bar even while none shows. The horizontal bar is
    // switched off, so without this room an appearing vertical bar would cut the right edge of the
    // form.
    scroll->setFixedWidth(formWidth + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    ui_->TopLayout->insertWidget(0, scroll);
    // As high as the chart with the batch under it, so that the batch showing never makes the
    // window grow.
    scroll->setMinimumHeight(ui_->ChartGroup->minimumSizeHint().height() +
                             ui_->RightLayout->spacing() +
                             ui_->BatchGroup->minimumSizeHint().height());

    connect(ui_->SpeciesCombo, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { SpeciesChange(); }); });
    // One handler serves all the fields: it reads the whole form again rather than tracking which
    // field changed, so a new field needs no more than a connection and a line in StandTexts.
    const auto input = [this] { Guarded([this] { InputChange(); }); };
    connect(ui_->VariantCombo, &QComboBox::currentIndexChanged, this, input);
    connect(ui_->AgeSpin, &QSpinBox::valueChanged, this, input);
    connect(ui_->HeightSpin, &QDoubleSpinBox::valueChanged, this, input);
    connect(ui_->BasalAreaSpin, &QDoubleSpinBox::valueChanged, this, input);
    // The two height radio buttons exclude each other, so a change of kind toggles this one too.
    // Connecting both would assess the stand twice for one click.
    connect(ui_->MeanHeightRadio, &QRadioButton::toggled, this, input);
    connect(ui_->ExtrapolateCheck, &QCheckBox::toggled, this, input);
    // A stocking comes from the basal area or is given: one of the two at a time.
    connect(ui_->BasalAreaCheck, &QCheckBox::toggled, this, [this, input](bool checked) {
        // Unticking the other box runs its own handler, which disables its spin box. That handler
        // gets checked as false and so leaves this box alone, which keeps the two from calling
        // each other in circles.
        ui_->BasalAreaSpin->setEnabled(checked);
        if (checked) ui_->StockingCheck->setChecked(false);
        input();
    });
    connect(ui_->StockingCheck, &QCheckBox::toggled, this, [this, input](bool checked) {
        ui_->StockingSpin->setEnabled(checked);
        if (checked) ui_->BasalAreaCheck->setChecked(false);
        input();
    });
    for (QDoubleSpinBox* spin : {ui_->StockingSpin, ui_->ShareSpin, ui_->AreaSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, input);
    connect(ui_->ProjectionBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { ProjectionClick(); }); });
    connect(ui_->SavePngBtn, &QPushButton::clicked, this, [this] { SavePngClick(); });
    connect(ui_->SaveSvgBtn, &QPushButton::clicked, this, [this] { SaveSvgClick(); });
    connect(ui_->BatchBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { BatchClick(); }); });
    connect(ui_->BatchCancelBtn, &QPushButton::clicked, this, &AssessmentWindow::CancelBatch);
    connect(ui_->AddTableBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { AddTableClick(); }); });
    connect(ui_->CloseBtn, &QPushButton::clicked, this, &AssessmentWindow::close);
    connect(&batch_, &BatchRunner::Progress, this, &AssessmentWindow::BatchProgressed);
    connect(&batch_, &BatchRunner::Finished, this, &AssessmentWindow::BatchFinished);

    // The settings have to be in the fields before the first assessment. SpeciesChange is then
    // called outright, because the calls made by signals during loading stopped at loading_.
    LoadSettings();
    SpeciesChange();
    ui_->SpeciesCombo->setFocus();
}

AssessmentWindow::~AssessmentWindow() {
    // The batch's task reads the reference grids that this window owns, so it is told to stop
    // before the members are destroyed.
    batch_.Cancel();
    // The program may end with the window still open; a hidden one saved as it was hidden.
    if (isVisible()) SaveSettings();
}

// The catalogue goes in first and in its own order, so that row i of the list is
// kSpeciesCatalogue[i]. MarkSpecies asks which table serves a species and therefore has to follow
// FillTables, which creates the table cache.
void AssessmentWindow::FillSpecies() {
    for (const SpeciesInfo& species : kSpeciesCatalogue)
        ui_->SpeciesCombo->addItem(Text(species.name));
    FillTables();
    MarkSpecies();
}

// Rebuilds the part of the list after the catalogue from the table folders and leaves the species
// rows in place. It sends no signal for a changed choice, so a caller that needs the results
// brought up to date calls SpeciesChange itself, as AddTableClick does.
void AssessmentWindow::FillTables() {
    QComboBox& combo = *ui_->SpeciesCombo;
    auto* model = qobject_cast<QStandardItemModel*>(combo.model());
    const QString current = combo.currentText();
    const int first = static_cast<int>(kSpeciesCatalogue.size());
    {
        // Removing and adding rows can move the current choice. Unblocked, that would start an
        // assessment while tables_ and listedTables_ do not match the list yet.
        const QSignalBlocker block(combo);
        while (combo.count() > first) combo.removeItem(first);
        // A new cache is made instead of changing the old one. A running batch holds its own
        // shared pointer to the cache it started with and goes on reading that one unchanged.
        tables_ = std::make_shared<const assessment::TableCache>(
            assessment::TableFolders(assessment::RunningProgramFolder()));
        listedTables_.clear();
        const std::vector<assessment::SpeciesTables> groups =
            assessment::TablesBySpecies(assessment::ListTables(tables_->Folders()));
        // The separator takes a row of its own. It carries no table index, so TableAt gives null
        // for it, as it does for the headings.
        if (!groups.empty()) combo.insertSeparator(first);
        // Under a heading per species that cannot be chosen, the user's own first.
        for (const assessment::SpeciesTables& group : groups) {
            // A table file may name no species. Such a group gets a general heading, so that its
            // tables do not seem to belong to the group above.
            combo.addItem(group.species.empty() ? Text(assessment::label::kNoSpeciesTables)
                                                : Text(group.species));
            QStandardItem* heading = model->item(combo.count() - 1);
            heading->setFlags(Qt::NoItemFlags);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            // Read as a heading, not as a greyed species.
            heading->setForeground(combo.palette().brush(QPalette::Active, QPalette::WindowText));
            for (const assessment::InstalledTable& table : group.tables) {
                combo.addItem(TableItemText(table));
                const int row = combo.count() - 1;
                // Stored before the table is appended, so the size of the list is the index the
                // table is about to get: 0 for the first one, 1 for the second. The two lines must
                // stay in this order.
                combo.setItemData(row, static_cast<int>(listedTables_.size()), kTableRole);
                QString tip = Text(table.title) + u'\n' + Text(table.classSystem);
                if (!table.origin.empty()) tip += u'\n' + Text(table.origin);
                combo.setItemData(row, tip, Qt::ToolTipRole);
                listedTables_.push_back(table);
            }
        }
        // The choice is found again by its text, because a table added or removed may have moved
        // its row. If the text is gone, the choice stays wherever removing the rows left it.
        const int again = combo.findText(current);
        if (again >= 0) combo.setCurrentIndex(again);
    }
    // The open list as wide as its longest entry.
    int widest = 0;
    // The open list is measured over all its entries, since the combo box itself is kept narrow
    // and would otherwise cut the long names of the tables.
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, combo.view()->fontMetrics().horizontalAdvance(combo.itemText(i)));
    combo.view()->setMinimumWidth(widest + combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                  24);
}

// Gives the listed table at a position in the species list, or null for no choice, a catalogue
// species, the separator or a heading. The pointer leads into listedTables_, which FillTables
// clears, so it must not be kept across a call of that method.
const assessment::InstalledTable* AssessmentWindow::TableAt(int position) const {
    if (position < 0) return nullptr;
    bool listed = false;
    const int index = ui_->SpeciesCombo->itemData(position, kTableRole).toInt(&listed);
    // The conversion reports false where a row holds no index. That test is needed because the
    // converted value would then be 0, which is also the index of the first table.
    if (!listed || index < 0 || index >= static_cast<int>(listedTables_.size())) return nullptr;
    return &listedTables_[static_cast<std::size_t>(index)];
}

// The table the current stand is assessed on, whether it was chosen in the list or serves the
// chosen species; null when the model computes it. It reads all the fields through Stand, so a
// caller that already has the stand asks TableOfStand directly.
assessment::TablePtr AssessmentWindow::CurrentTable() const {
    return assessment::TableOfStand(*grids_, *tables_, Stand());
}

// Asks for a file, installs it under the name taken from that file, rebuilds the list and chooses
// the new table. Cancelling, declining to replace, or a refused file leaves the list and the
// choice as they were.
void AssessmentWindow::AddTableClick() {
    const std::optional<QString> file = askTableFile(this);
    if (!file) return;
    const std::filesystem::path path = PathOf(*file);
    const std::string name = assessment::TableNameOfFile(path);
    const std::filesystem::path folder = assessment::UserTableFolder();
    // With an error code the test for the file does not throw. If it fails, the file counts as not
    // present, no question is asked, and InstallTable is told so.
    std::error_code error;
    const bool present =
        !folder.empty() && std::filesystem::exists(folder / (name + ".csv"), error);
    if (present &&
        !prompts_.Confirm(this, QString::fromStdString(assessment::label::TableAlreadyAddedText(
                                    QuotedText(name, Language::kSlovak)))))
        return;
    try {
        // The wait cursor lives inside the try block, so it is gone before a handler below opens
        // its message.
        const WaitCursor wait;
        assessment::InstallTable(path, name, folder, present);
    } catch (const assessment::TableFileError& e) {
        prompts_.ShowError(this, QString::fromStdString(assessment::label::TableNotAddedText(
                                     e.Message(Language::kSlovak))));
        return;
    } catch (const assessment::TableInstallError& e) {
        prompts_.ShowError(this, QString::fromStdString(assessment::label::TableNotAddedText(
                                     e.Message(Language::kSlovak))));
        return;
    }
    FillTables();
    MarkSpecies();
    // The table is looked up by name, because its row is decided by the grouping done in
    // FillTables and is not known here.
    for (int i = 0; i < ui_->SpeciesCombo->count(); ++i)
        if (const assessment::InstalledTable* table = TableAt(i); table && table->name == name)
            ui_->SpeciesCombo->setCurrentIndex(i);
    // Called outright because setCurrentIndex sends a signal just for a change of position.
    // Replacing the table that is already chosen would otherwise leave the results of its old
    // contents on screen.
    SpeciesChange();
}

// A species can be chosen when the model computes it or a table serves it; the others are greyed,
// with the reason in the tooltip. LoadSettings, OfferInstall and eventFilter rely on this enabled
// flag, so this has to run whenever the grids or the tables change.
void AssessmentWindow::MarkSpecies() {
    auto* model = qobject_cast<QStandardItemModel*>(ui_->SpeciesCombo->model());
    for (int i = 0; i < static_cast<int>(kSpeciesCatalogue.size()); ++i) {
        const SpeciesInfo& species = kSpeciesCatalogue[static_cast<std::size_t>(i)];
        QStandardItem* item = model->item(i);
        const assessment::SpeciesService service =
            assessment::ServiceOf(*grids_, tables_.get(), species.code);
        const bool computable = service.computable;
        const bool tabulated = service.table != nullptr;
        item->setEnabled(computable || tabulated);
        // A table is named even where the species is also computable. An empty tooltip is set in
        // the remaining computable case, to clear a text left from before the coefficients were
        // installed.
        if (tabulated)
            item->setToolTip(QString::fromStdString(assessment::label::ServedByTableText(
                assessment::label::TabulatedText(service.table->Name()))));
        else
            item->setToolTip(computable ? QString()
                                        : MissingText(species) + u'\n' +
                                              Text(assessment::label::kClickToInstall));
    }
}

// Joins the names of the tables found for the species as "a, b" and adds them under the message
// about the coefficients. Without such a table the message stands alone. The greyed row's tooltip
// and OfferInstall share this text.
QString AssessmentWindow::MissingText(const SpeciesInfo& species) const {
    QString text = CoefficientsMissingText(Text(species.name), coefficients_.installFile);
    // Where several tables name it, the user picks one of them in the list.
    std::string names;
    for (const assessment::InstalledTable& table :
         assessment::TablesOfSpecies(tables_->List(), species.code))
        names += (names.empty() ? "" : ", ") + table.name;
    if (!names.empty())
        text += u'\n' + QString::fromStdString(assessment::label::ServingTablesText(names));
    return text;
}

// Builds the grids anew from the current coefficients and assesses the stand again. The batch's
// task holds a reference to the present grids, and replacing them while it runs would leave that
// reference dangling, so the change is noted and BatchFinished calls this method again.
void AssessmentWindow::CoefficientsChanged() {
    if (batch_.Running()) {
        coefficientsChanged_ = true;
        return;
    }
    coefficientsChanged_ = false;
    // The grids come first, because MarkSpecies and SpeciesChange both read them.
    grids_ = std::make_unique<assessment::ReferenceGrids>(coefficients_.table);
    MarkSpecies();
    SpeciesChange();
}

// Gives the form as pairs of an English column name and a text, which is what ReadStandRequest
// takes. A field that is switched off or holds no value is left out, rather than sent as an empty
// text.
std::vector<std::pair<std::string, std::string>> AssessmentWindow::StandTexts() const {
    using assessment::ColumnOf;
    using assessment::StandField;
    std::vector<std::pair<std::string, std::string>> texts;
    const auto add = [&texts](StandField field, const QString& text) {
        texts.emplace_back(std::string(ColumnOf(field).english), text.toStdString());
    };
    const int position = ui_->SpeciesCombo->currentIndex();
    // By its file: the table listed, whatever another folder holds.
    if (const assessment::InstalledTable* table = TableAt(position)) {
        add(StandField::kTable, QString::fromStdString(table->path.string()));
    } else {
        // With no choice, or on a heading or the separator, neither a table nor a species is
        // added, and the reader is left to deal with the missing value.
        if (position >= 0 && position < static_cast<int>(kSpeciesCatalogue.size()))
            add(StandField::kSpecies, ui_->SpeciesCombo->currentText());
        const int level = ui_->VariantCombo->currentIndex();
        // Level 0 is the first item of the list and is not sent. A level belongs to a species
        // alone, so nothing is added for it when a table is chosen.
        if (level > 0) add(StandField::kLevel, QString::number(level));
    }
    // The spin boxes hold no wrong value; their texts still go through the reader, which
    // holds the rules.
    add(StandField::kAge, SpinText(*ui_->AgeSpin));
    // The form has one height box for both kinds. The radio button decides under which of the two
    // column names its number is sent, so the reader gets a single height.
    add(ui_->TopHeightRadio->isChecked() ? StandField::kTopHeight : StandField::kMeanHeight,
        SpinText(*ui_->HeightSpin));
    if (ui_->BasalAreaCheck->isChecked())
        add(StandField::kBasalArea, SpinText(*ui_->BasalAreaSpin));
    if (ui_->StockingCheck->isChecked()) add(StandField::kStocking, SpinText(*ui_->StockingSpin));
    add(StandField::kShare, SpinText(*ui_->ShareSpin));
    // Its least value, shown as "–", is no area.
    if (ui_->AreaSpin->value() > ui_->AreaSpin->minimum())
        add(StandField::kArea, SpinText(*ui_->AreaSpin));
    return texts;
}

namespace {

assessment::Read<assessment::StandInput> ReadTexts(
    const std::vector<std::pair<std::string, std::string>>& texts, bool extrapolate) {
    const std::vector<assessment::NamedValue> values(texts.begin(), texts.end());
    // A refused request carries a failure and no value, so the result is tested before the
    // extrapolation choice is written into it.
    assessment::Read<assessment::StandInput> read = assessment::ReadStandRequest(values);
    // A choice, not a value: nothing to check.
    if (read) read.value->extrapolate = extrapolate;
    return read;
}

}  // namespace

// Reads the fields anew at each call, so the answer fits the form even between two assessments.
// When the reader refuses them, a stand is put together from the raw fields; it has no basal area,
// stocking or area set, and CopyLead then leaves out the lines for basal area and area.
assessment::StandInput AssessmentWindow::Stand() const {
    const auto read = ReadTexts(StandTexts(), ui_->ExtrapolateCheck->isChecked());
    if (read) return *read.value;
    // Refused: what the fan, the tables and the copy still show of it, the species (or table)
    // and its tables, the height kind and the numbers as the fields hold them; never assessed.
    assessment::StandInput stand;
    // The same choice as in StandTexts, with the codes in place of the texts: a listed table goes
    // by its file, a catalogue species by its code and variant level.
    const int position = ui_->SpeciesCombo->currentIndex();
    if (const assessment::InstalledTable* table = TableAt(position)) {
        stand.table = table->path.string();
    } else if (position >= 0 && position < static_cast<int>(kSpeciesCatalogue.size())) {
        stand.species = kSpeciesCatalogue[static_cast<std::size_t>(position)].code;
        stand.variant.level = ui_->VariantCombo->currentIndex();
    }
    stand.age = ui_->AgeSpin->value();
    stand.heightKind = ui_->TopHeightRadio->isChecked() ? assessment::HeightKind::kTop
                                                        : assessment::HeightKind::kMean;
    stand.height = ui_->HeightSpin->value();
    stand.extrapolate = ui_->ExtrapolateCheck->isChecked();
    return stand;
}

// Finds the widget to mark from the column name the reader gives with its refusal. Both heights
// lead to the same box. The result is null for an unknown name and for a column without a field in
// this form, and MarkRefused accepts that.
QWidget* AssessmentWindow::FieldControl(std::string_view column) const {
    using assessment::StandField;
    const std::optional<StandField> field = assessment::FieldOfColumnName(column);
    if (!field) return nullptr;
    switch (*field) {
        case StandField::kSpecies:
        case StandField::kTable:
            return ui_->SpeciesCombo;
        case StandField::kLevel:
            return ui_->VariantCombo;
        case StandField::kAge:
            return ui_->AgeSpin;
        case StandField::kMeanHeight:
        case StandField::kTopHeight:
            return ui_->HeightSpin;
        case StandField::kBasalArea:
            return ui_->BasalAreaSpin;
        case StandField::kStocking:
            return ui_->StockingSpin;
        case StandField::kShare:
            return ui_->ShareSpin;
        case StandField::kArea:
            return ui_->AreaSpin;
        // Listed by name instead of a default case, so that a compiler can point out a new field
        // that has no widget assigned here.
        case StandField::kStand:
        case StandField::kCount:
            break;
    }
    return nullptr;
}

// Marks one field at a time; a null field just removes the last mark. The old field is restored
// before the new one's tooltip and palette are saved. Otherwise a field refused twice in a row
// would have its red tint saved as its normal look and keep it for good.
void AssessmentWindow::MarkRefused(QWidget* field, const QString& message) {
    if (refusedField_ != nullptr) {
        refusedField_->setToolTip(refusedFieldTip_);
        refusedField_->setPalette(refusedFieldPalette_);
        refusedField_ = nullptr;
    }
    if (field == nullptr) return;
    refusedField_ = field;
    refusedFieldTip_ = field->toolTip();
    refusedFieldPalette_ = field->palette();
    QPalette marked = refusedFieldPalette_;
    // The tint mixes one part of the background with two parts of a red of 220, and cuts green and
    // blue to two thirds. White (255, 255, 255) becomes (231, 170, 170), and black becomes (146,
    // 0, 0).
    const QColor base = marked.color(QPalette::Base);
    // A red tint that keeps the text readable on a light or a dark palette.
    marked.setColor(QPalette::Base,
                    QColor((base.red() + 2 * 220) / 3, base.green() * 2 / 3, base.blue() * 2 / 3));
    field->setPalette(marked);
    field->setToolTip(message);
}

// A stand can be turned down at two points. The reader refuses a single value, and its field is
// marked; AssessStand refuses a stand whose values were all readable, and then no field is marked.
// Both ways show the reason and draw the fan without the stand.
void AssessmentWindow::ShowStand(const std::vector<std::pair<std::string, std::string>>& texts) {
    const auto read = ReadTexts(texts, ui_->ExtrapolateCheck->isChecked());
    if (!read) {
        const QString message = QString::fromStdString(read.failure->error.slovak);
        MarkRefused(FieldControl(read.failure->key), message);
        ShowReason(message);
        UpdateFan(std::nullopt);
        return;
    }
    // The mark goes as soon as the texts can be read, before the assessment, because a failure
    // from here on does not belong to one field.
    MarkRefused(nullptr, {});
    const assessment::Outcome<assessment::StandResult> outcome =
        assessment::AssessStand(*grids_, tables_.get(), *read.value, Mark());
    if (outcome) {
        ShowResult(outcome.Value(), *read.value);
        UpdateFan(outcome.Value());
    } else {
        ShowReason(Text(outcome.Failure().slovak));
        UpdateFan(std::nullopt);
    }
}

// Fits the variant list to the chosen species or table and then assesses through InputChange. It
// also runs when the choice has not moved but what lies behind it has, as after new coefficients
// or a replaced table.
void AssessmentWindow::SpeciesChange() {
    const int position = ui_->SpeciesCombo->currentIndex();
    const SpeciesInfo* species =
        position >= 0 && position < static_cast<int>(kSpeciesCatalogue.size())
            ? &kSpeciesCatalogue[static_cast<std::size_t>(position)]
            : nullptr;
    const bool differentiated = species != nullptr && species->differentiatedTables;
    // A table's long name read whole where the field cuts it.
    ui_->SpeciesCombo->setToolTip(TableAt(position) != nullptr ? ui_->SpeciesCombo->currentText()
                                                               : QString());
    {
        // Resetting the variant would send its own change and assess the stand while the form is
        // half adjusted. With the signal blocked, the call of InputChange at the end does it once.
        const QSignalBlocker block(ui_->VariantCombo);
        // A variant level left from the last species would still be read by StandTexts although
        // the list is greyed, so it is put back to 0. This comes before CurrentTable, which reads
        // the form.
        if (!differentiated) ui_->VariantCombo->setCurrentIndex(0);
        ui_->VariantCombo->setEnabled(differentiated);
        // A yield table has no stocking variant to choose: the greyed choice says whose
        // tables are used.
        ui_->VariantCombo->setItemText(
            0, QString::fromStdString(CurrentTable() != nullptr
                                          ? std::string(assessment::label::kTableVariant)
                                          : assessment::label::TablesText(0)));
    }
    InputChange();
}

// Adjusts which fields make sense for the stand, then assesses it. A field changed by hand, a new
// species and new coefficients all arrive here, so the enabled state of the height kind and the
// extrapolation is decided in this one place.
void AssessmentWindow::InputChange() {
    // LoadSettings sets the fields one after another. Without this, stands mixed from old and new
    // values would be assessed on the way.
    if (loading_) return;
    const assessment::StandInput stand = Stand();
    // Of the stand just read (CurrentTable would read the fields again).
    const assessment::TablePtr table = assessment::TableOfStand(*grids_, *tables_, stand);
    // Top height only where the model, or the table, gives one.
    const bool top = assessment::OffersTopHeight(*grids_, tables_.get(), stand);
    ui_->TopHeightRadio->setEnabled(top);
    ui_->TopHeightRadio->setToolTip(top ? QString()
                                    : table != nullptr
                                        ? Text(assessment::label::kTableGivesNoTopHeight)
                                        : Text(assessment::label::kModelGivesNoTopHeight));
    // Only a yield table is extrapolated.
    ui_->ExtrapolateCheck->setEnabled(table != nullptr);
    ui_->ExtrapolateCheck->setToolTip(Text(table != nullptr
                                               ? assessment::label::kExtrapolateHint
                                               : assessment::label::kExtrapolateTablesOnly));
    if (!top && ui_->TopHeightRadio->isChecked()) {
        // The choice falls back to mean height where top height is not offered. The signal of this
        // button is the one connected to InputChange, so blocking it keeps the method from calling
        // itself.
        const QSignalBlocker block(ui_->MeanHeightRadio);
        ui_->MeanHeightRadio->setChecked(true);
    }

    // The texts are read here and not taken from the stand above, because the height kind may just
    // have changed.
    ShowStand(StandTexts());
}

// Fills the result page from an assessed stand. Every cell of the values list gets a text, a dash
// where there is no value, so nothing of the stand shown before can remain.
void AssessmentWindow::ShowResult(const assessment::StandResult& result,
                                  const assessment::StandInput& stand) {
    ui_->ResultStack->setCurrentWidget(ui_->ResultPanel);
    // A result on a yield table says so.
    ui_->ResultGroup->setTitle(
        result.Tabulated() ? kResultTitle + QStringLiteral(" – ") +
                                 Text(assessment::label::TabulatedText(result.table->Name()))
                           : kResultTitle);
    ui_->SiteIndexValue->setText(Number(result.siteIndex, 2));
    ui_->ClassValue->setText(QStringLiteral("Bonita %1").arg(ClassText(result.siteIndexClass)));
    ui_->StockingValue->setText(result.stocking ? Number(*result.stocking, 2) : kNoValue);
    // The remark depends on what was entered as well as on the resulting stocking, which is why
    // the stand is passed in beside its result.
    const std::optional<assessment::Remark> remark =
        assessment::StockingRemark(stand, result.stocking, Mark());
    ShowRemark(*ui_->StockingRemark, remark ? QString::fromStdString(remark->slovak) : QString());
    const QString extrapolated =
        QString::fromStdString(assessment::ExtrapolatedNote(result, assessment::Language::kSlovak));
    // An empty note also empties the tooltip. CopyLead tells from that tooltip whether the class
    // is extrapolated, so the text is set even when the label is then hidden.
    ShowRemark(*ui_->ExtrapolatedRemark, extrapolated);
    ui_->ExtrapolatedRemark->setVisible(!extrapolated.isEmpty());
    for (int r = 0; r < kPlanRows; ++r) {
        const assessment::PlanFigureInfo& f = assessment::kPlanFigures[static_cast<std::size_t>(r)];
        // Each entry of kPlanFigures names its figure by a pointer to a member of the plan, so the
        // rows follow the order of that list. A figure without a value shows a dash, with the
        // reason in the tooltip where one is given.
        const assessment::Figure& figure = result.plan.*f.figure;
        QTableWidgetItem& item = *ui_->ValuesTable->item(kColumnCount - 1 + r, 1);
        item.setText(figure.value ? Number(*figure.value, assessment::kPlanDecimals) : kNoValue);
        item.setToolTip(figure.missing ? QString::fromStdString(
                                             figure.missing->Text(assessment::Language::kSlovak))
                                       : QString());
    }
    // Column c belongs in row c - 1, as laid out in the constructor. Column 0 has no row.
    for (int c = 1; c < kColumnCount; ++c) {
        const std::optional<double>& value = result.values[static_cast<std::size_t>(c)];
        ui_->ValuesTable->item(c - 1, 1)->setText(
            value ? Number(*value, kFields[static_cast<std::size_t>(c)].decimals) : kNoValue);
    }
    // A projection needs a stocking and the model. On a yield table the button stays off even with
    // a stocking, and the tooltip then names the table as the reason, not the stocking.
    ui_->ProjectionBtn->setEnabled(result.stocking.has_value() && !result.Tabulated());
    ui_->ProjectionBtn->setToolTip(
        result.Tabulated() ? Text(assessment::label::kProjectionOnModelOnly)
        : result.stocking  ? QString()
                           : Text(assessment::label::kProjectionNeedsStocking));
}

// Sets the label to the text broken into lines and the tooltip to the text in one piece. Called
// again with that tooltip, as eventFilter does after a resize, it wraps the original text and not
// the lines broken for the earlier width.
void AssessmentWindow::ShowRemark(QLabel& label, const QString& text) const {
    // Wrapped here at the label's width rather than by the label, so that the form's height
    // never depends on its text: nothing below moves while typing. The whole text is kept in
    // the tooltip, for the copy too. Before the form is laid out, at the results' width.
    const QMargins margins = ui_->ResultLayout->contentsMargins();
    const int laidOut = label.contentsRect().width();
    // A width of 40 pixels or less is taken to mean that the label has not been laid out yet. The
    // width is then estimated from the result group, less its margins, the projection button and
    // 16 pixels of spacing.
    const qreal width = laidOut > 40 ? laidOut
                                     : ui_->ResultGroup->width() - margins.left() -
                                           margins.right() - ui_->ProjectionBtn->width() - 16;
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is kept at 1 or more, since the estimate may come out negative in a very
        // narrow form. The line has to get its width before its start and length are read, as
        // these follow from the wrapping.
        line.setLineWidth(std::max<qreal>(width, 1));
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    label.setText(lines.join(u'\n'));
    label.setToolTip(text);
}

// Clears everything ShowResult writes before it turns to the page with the reason. CopyLead reads
// the labels and their tooltips even while they are not visible, so hiding the page alone would
// let old numbers into a copy.
void AssessmentWindow::ShowReason(const QString& reason) {
    // No number of an earlier stand may stay on screen.
    ui_->ResultGroup->setTitle(kResultTitle);
    ui_->SiteIndexValue->clear();
    ui_->ClassValue->clear();
    ui_->StockingValue->clear();
    ShowRemark(*ui_->StockingRemark, {});
    ShowRemark(*ui_->ExtrapolatedRemark, {});
    ui_->ExtrapolatedRemark->hide();
    // Runs over all the rows, so the plan's figures are cleared together with the table values.
    for (int r = 0; r < ui_->ValuesTable->rowCount(); ++r) {
        ui_->ValuesTable->item(r, 1)->setText({});
        ui_->ValuesTable->item(r, 1)->setToolTip({});
    }
    ui_->ProjectionBtn->setEnabled(false);
    ShowRemark(*ui_->ReasonLabel, reason);
    ui_->ResultStack->setCurrentWidget(ui_->ReasonPanel);
}

// Builds the lines copied ahead of the values list: what was entered, then the site index, class
// and stocking as shown. The results are taken from the labels, so after a refusal they are empty
// rather than stale. The remarks come from the tooltips, because the labels hold them broken into
// lines.
QString AssessmentWindow::CopyLead() const {
    namespace label = assessment::label;
    const assessment::StandInput stand = Stand();
    const bool top = stand.heightKind == assessment::HeightKind::kTop;
    QString lead =
        CopyLine({Text(label::kSpecies), ui_->SpeciesCombo->currentText()}) +
        CopyLine({Text(label::kTables), TablesText()}) +
        CopyLine({Text(label::kAge) + QStringLiteral(" [roky]"), QString::number(stand.age)}) +
        CopyLine({Text(top ? label::kMeasuredTopHeight : label::kMeasuredMeanHeight) +
                      QStringLiteral(" [m]"),
                  Number(stand.height, ui_->HeightSpin->decimals())});
    if (stand.basalArea)
        lead += CopyLine({Text(label::kMeasuredBasalArea) + QStringLiteral(" [m²/ha]"),
                          Number(*stand.basalArea, ui_->BasalAreaSpin->decimals())});
    lead += CopyLine({Text(label::kShare) + QStringLiteral(" [%]"),
                      Number(stand.share, ui_->ShareSpin->decimals())});
    if (stand.area)
        lead += CopyLine({Text(label::kArea) + QStringLiteral(" [ha]"),
                          Number(*stand.area, ui_->AreaSpin->decimals())});
    // The remark on extrapolation is added as a third cell behind the class, and the line has two
    // cells when there is none. The stocking's remark below is handled in the same way.
    lead += CopyLine({Text(label::kSiteIndex), ui_->SiteIndexValue->text()}) +
            CopyLine(ui_->ExtrapolatedRemark->toolTip().isEmpty()
                         ? QStringList{Text(label::kSiteIndexClass), ui_->ClassValue->text()}
                         : QStringList{Text(label::kSiteIndexClass), ui_->ClassValue->text(),
                                       ui_->ExtrapolatedRemark->toolTip()});
    QStringList stocking{Text(label::kStocking), ui_->StockingValue->text()};
    if (!ui_->StockingRemark->toolTip().isEmpty()) stocking << ui_->StockingRemark->toolTip();
    // A blank line before the table's own header.
    return lead + CopyLine(stocking) + CopyLine({});
}

QString AssessmentWindow::TablesText() const {
    if (const assessment::TablePtr table = CurrentTable())
        return Text(assessment::label::TabulatedText(table->Name()));
    return ui_->VariantCombo->currentText();
}

// The heading goes over the chart and is also passed on with a saved picture. On a yield table it
// gives the table's name and title, otherwise the species and the chosen variant.
QString AssessmentWindow::Heading() const {
    if (const assessment::TablePtr table = CurrentTable())
        return QStringLiteral("%1, %2").arg(Text(assessment::label::TabulatedText(table->Name())),
                                            Text(table->Data().Meta("title")));
    return QStringLiteral("%1, %2").arg(ui_->SpeciesCombo->currentText(),
                                        ui_->VariantCombo->currentText());
}

// Draws the growth curves anew for the stand in the fields, with the stand's mark and projection
// when a result is given. Without one the curves still show, so the chart stays useful while a
// value is refused.
void AssessmentWindow::UpdateFan(const std::optional<assessment::StandResult>& result) {
    const assessment::StandInput stand = Stand();
    auto fan = std::make_unique<SiteIndexFan>();
    fan->heading = Heading();
    const bool top = stand.heightKind == assessment::HeightKind::kTop;
    fan->heightAxis =
        Text(top ? assessment::label::kTopHeightAxis : assessment::label::kMeanHeightAxis);
    assessment::FanCurves curves =
        assessment::StandFan(*grids_, tables_.get(), stand, result ? &*result : nullptr);
    fan->lastAge = curves.lastAge;
    // The loop variable is not const, because the curve segments are moved out of it. The class
    // label is filled in for a yield table; on the model it stays empty.
    for (assessment::FanClass& c : curves.classes)
        fan->classes.push_back({c.siteIndex, std::move(c.segments),
                                curves.table ? ClassText(c.classValue) : QString()});
    if (result) {
        FanStand mark;
        mark.age = stand.age;
        mark.height = stand.height;
        mark.label = QString::fromStdString(
            assessment::label::StandOnFanText(Number(result->siteIndex, 2).toStdString()));
        mark.ownCurve = std::move(curves.standCurve);
        // The stand's own growth on: none on a yield table.
        const auto rows = assessment::ProjectStand(*grids_, stand, *result);
        // A projection that cannot be made is no error here: the stand is still marked, just
        // without a line of further growth.
        if (rows) {
            const int column = assessment::HeightColumn(stand.heightKind);
            for (const assessment::ProjectionRow& row : rows.Value()) {
                const auto& height = row.values[static_cast<std::size_t>(column)];
                // Rows without a height are skipped, and the points around them join in one
                // segment, since a segment is started just once. With heights at ages 60, 70 and
                // 90 but none at 80, the line runs from 70 straight to 90.
                if (!height) continue;
                if (mark.projection.empty()) mark.projection.emplace_back();
                mark.projection.back().push_back({*row.values[kVEK], *height});
            }
        }
        fan->stand = std::move(mark);
    }
    // QChartView hands its old chart back to the caller when it gets a new one, so the old chart
    // must be fetched before and deleted after. fan_ is replaced last: its former data outlives
    // the chart drawn from it, and moving the pointer leaves the new data at the same address.
    QChart* old = fanView_->chart();
    fanView_->setChart(new SiteIndexFanChart(*fan));
    delete old;
    fan_ = std::move(fan);
}

void AssessmentWindow::SaveFanImage(const QString& path, ImageFormat format) const {
    // A chart of its own at a fixed size: the picture reads the same however narrow the
    // window was.
    QGraphicsScene scene;
    // The scene owns the chart once it is added and deletes it at the end of this method. The
    // chart on screen is not touched, so saving does not make the window lay itself out again.
    auto* chart = new SiteIndexFanChart(*fan_);
    scene.addItem(chart);
    const QRectF area(QPointF(0, 0), QSizeF(kFanImageSize));
    chart->LayOutAt(area.size());
    // The same rectangle is used as source and target, so the scene is painted without scaling and
    // the sizes fixed by LayOutAt reach the picture unchanged.
    SaveChartImage(path, format, kFanImageSize, fan_->heading, Qt::white, logicalDpiX(),
                   [&](QPainter& painter) { scene.render(&painter, area, area); });
}

void AssessmentWindow::SavePngClick() {
    SaveImageClick(ImageFormat::kPng);
}

void AssessmentWindow::SaveSvgClick() {
    SaveImageClick(ImageFormat::kSvg);
}

void AssessmentWindow::SaveImageClick(ImageFormat format) {
    // Both picture formats share this path. Leaving the handler early, after a cancelled question
    // or a refusal to overwrite, writes nothing.
    Guarded([&] {
        const std::optional<SaveFileAnswer> answer = prompts_.AskReportFileName(
            this,
            ChartImageQuestion(
                format, QStringLiteral("Bonitácia %1").arg(ui_->SpeciesCombo->currentText())));
        if (!answer) return;
        if (QFileInfo::exists(answer->path) &&
            !prompts_.Confirm(this, Text(assessment::label::kFileExists)))
            return;
        // Shown after the questions are answered, so that the user does not meet a wait cursor
        // over a dialog.
        const WaitCursor wait;
        SaveFanImage(answer->path, format);
    });
}

// Passes three gates in turn: the texts must be readable, the stand must be assessed, and its
// growth must be projected. A failure at any of them shows a warning and gives null. The table
// opens without blocking this window.
StandGrowthTable* AssessmentWindow::OpenStandGrowthTable() {
    // A refused stand is not assessed: its message, as beside the fields.
    const auto read = ReadTexts(StandTexts(), ui_->ExtrapolateCheck->isChecked());
    if (!read) {
        prompts_.ShowWarning(this, QString::fromStdString(read.failure->error.slovak));
        return nullptr;
    }
    const assessment::StandInput& stand = *read.value;
    const auto outcome = assessment::AssessStand(*grids_, tables_.get(), stand, Mark());
    if (!outcome) {
        prompts_.ShowWarning(this, Text(outcome.Failure().slovak));
        return nullptr;
    }
    const auto rows = assessment::ProjectStand(*grids_, stand, outcome.Value());
    if (!rows) {
        prompts_.ShowWarning(this, Text(rows.Failure().slovak));
        return nullptr;
    }
    // Both functions reach the prompts through this window, so the window has to outlive the
    // table. The first one treats a refusal to overwrite like a cancelled question, so the table
    // gets one kind of answer for both.
    ReportPrompts reports{
        [this](QWidget* parent, const SaveFileQuestion& question) -> std::optional<SaveFileAnswer> {
            std::optional<SaveFileAnswer> answer = prompts_.AskReportFileName(parent, question);
            if (answer && QFileInfo::exists(answer->path) &&
                !prompts_.Confirm(parent, Text(assessment::label::kFileExists)))
                return std::nullopt;
            return answer;
        },
        [this](QWidget* parent, const QString& message) { prompts_.ShowError(parent, message); }};
    auto* table =
        new StandGrowthTable(stand, outcome.Value(), rows.Value(), std::move(reports), this);
    // The table deletes itself when the user closes it, so the pointer returned here must not be
    // kept beyond that.
    table->setAttribute(Qt::WA_DeleteOnClose);
    table->setWindowTitle(QStringLiteral("%1 – %2").arg(Text(assessment::label::kStandGrowthTable),
                                                        ui_->SpeciesCombo->currentText()));
    table->show();
    return table;
}

void AssessmentWindow::ProjectionClick() {
    OpenStandGrowthTable();
}

// The position must be that of a catalogue species, since it is used as an index without a test;
// eventFilter makes sure of that. Where no installCoefficients function is set, the user just gets
// the message.
void AssessmentWindow::OfferInstall(int position) {
    const SpeciesInfo& species = kSpeciesCatalogue[static_cast<std::size_t>(position)];
    const QString text = MissingText(species);
    if (!installCoefficients) {
        prompts_.ShowWarning(this, text);
        return;
    }
    // The test stops at the first refusal, so the installation starts only after the user has
    // agreed to it, and the species is not chosen unless the installation reports success.
    if (!prompts_.OfferInstall(this, text) || !installCoefficients(this)) return;
    auto* model = qobject_cast<QStandardItemModel*>(ui_->SpeciesCombo->model());
    // Chosen once it computes; a running batch brings the list up to date when it ends.
    if (model->item(position)->isEnabled()) ui_->SpeciesCombo->setCurrentIndex(position);
}

// Handles the resizing of the labels and boxes that wrap their own text, and clicks on greyed
// species. The resize events still go on to the base class; the click is the one event that is
// swallowed.
bool AssessmentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->BatchFileLabel && event->type() == QEvent::Resize) ShowBatchFiles();
    if (watched == ui_->BatchSummaryText && event->type() == QEvent::Resize) FitBatchSummary();
    // The tooltip holds the text before it was broken into lines, so it can be wrapped again for
    // the new width.
    for (QLabel* remark : {ui_->StockingRemark, ui_->ExtrapolatedRemark, ui_->ReasonLabel})
        if (watched == remark && event->type() == QEvent::Resize)
            ShowRemark(*remark, remark->toolTip());
    QAbstractItemView* list = ui_->SpeciesCombo->view();
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index =
            list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A greyed species offers its coefficients; a heading of the tables offers nothing.
        if (index.isValid() && !index.flags().testFlag(Qt::ItemIsEnabled) &&
            index.row() < static_cast<int>(kSpeciesCatalogue.size())) {
            ui_->SpeciesCombo->hidePopup();
            // After the list has closed, not inside its own mouse handling.
            QTimer::singleShot(0, this, [this, row = index.row()] {
                // The row was copied as a number, because the model index need not stay valid once
                // the list has closed. With the window as its context, the timer call is dropped
                // if the window is gone by then.
                Guarded([this, row] { OfferInstall(row); });
            });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Collects all the answers before anything starts: the input, the output and, for a file that
// names its stands, an optional file of totals. Cancelling at any file question ends the whole
// request and leaves no batch half set up.
void AssessmentWindow::BatchClick() {
    if (batch_.Running()) return;
    const std::optional<QString> input = askInputFile(this);
    if (!input) return;
    SaveFileQuestion question;
    question.caption = QStringLiteral("Uložiť výsledky bonitácie");
    question.filters = {QStringLiteral("Súbor CSV (*.csv)")};
    question.suffix = QStringLiteral("csv");
    question.suggestedName = QFileInfo(*input).completeBaseName() + QStringLiteral(" bonitácia");
    // Beside its input, named after it.
    question.folder = QFileInfo(*input).absolutePath();
    const std::optional<SaveFileAnswer> output = prompts_.AskReportFileName(this, question);
    if (!output) return;
    // Tested before the question about overwriting, because the input file exists and the user
    // could otherwise agree to replace it with the results.
    if (SameFile(*input, output->path)) {
        prompts_.ShowWarning(this, Text(assessment::label::kOutputIsInput));
        return;
    }
    if (QFileInfo::exists(output->path) &&
        !prompts_.Confirm(this, Text(assessment::label::kFileExists)))
        return;
    // A file that names its stands may also be summed by stand.
    QString totals;
    if (assessment::NamesStands(PathOf(*input)) &&
        prompts_.Confirm(this, Text(assessment::label::kSaveStandTotals))) {
        // The questions differ in caption, name and folder, while the filter and suffix are taken
        // over. The totals are offered next to the chosen output, which need not be the folder of
        // the input.
        SaveFileQuestion sums;
        sums.caption = QStringLiteral("Uložiť súčty za porasty");
        sums.filters = question.filters;
        sums.suffix = question.suffix;
        sums.suggestedName = QFileInfo(*input).completeBaseName() + QStringLiteral(" súčty");
        sums.folder = QFileInfo(output->path).absolutePath();
        const std::optional<SaveFileAnswer> answer = prompts_.AskReportFileName(this, sums);
        if (!answer) return;
        // The totals must differ from both other files. SameFile gives false for files that do not
        // exist yet, as output and totals may be, so their absolute paths are compared as well.
        if (SameFile(*input, answer->path) || SameFile(output->path, answer->path) ||
            QFileInfo(output->path).absoluteFilePath() ==
                QFileInfo(answer->path).absoluteFilePath()) {
            prompts_.ShowWarning(this, Text(assessment::label::kTotalsOverwrite));
            return;
        }
        if (QFileInfo::exists(answer->path) &&
            !prompts_.Confirm(this, Text(assessment::label::kFileExists)))
            return;
        totals = answer->path;
    }
    StartBatch(*input, output->path, totals);
}

// Prepares the progress display and hands the work to batch_. It tests for a running batch itself,
// so a direct call cannot start a second one. An empty name for the totals means that none are
// written.
void AssessmentWindow::StartBatch(const QString& input, const QString& output,
                                  const QString& totals) {
    if (batch_.Running()) return;
    ui_->BatchGroup->show();
    batchFiles_ = QStringList{QDir::toNativeSeparators(input), QDir::toNativeSeparators(output)};
    if (!totals.isEmpty()) batchFiles_ << QDir::toNativeSeparators(totals);
    ui_->BatchFileLabel->setToolTip(batchFiles_.join(QStringLiteral("\n→ ")));
    ShowBatchFiles();
    ui_->BatchProgress->setRange(0, kProgressSteps);
    ui_->BatchProgress->setValue(0);
    ui_->BatchRateLabel->setText(QStringLiteral("0 porastov"));
    ui_->BatchSummaryText->setPlainText(QStringLiteral("Prebieha spracovanie ..."));
    ui_->BatchCancelBtn->setEnabled(true);
    ui_->BatchBtn->setEnabled(false);
    // The task gets the grids by reference and everything else by value. CoefficientsChanged
    // leaves the grids alone while a batch runs, and the shared pointer keeps the table cache
    // alive even if FillTables replaces it meanwhile. The task touches no widget; it speaks to the
    // window through the sink and its report.
    const assessment::ReferenceGrids& grids = *grids_;
    batch_.Start([&grids, tables = tables_, in = PathOf(input), out = PathOf(output),
                  sums = totals.isEmpty() ? std::filesystem::path() : PathOf(totals)](
                     const BatchProgressSink& sink, const std::atomic<bool>& cancel) {
        const auto progress = [&sink](const assessment::BatchProgress& p) {
            // The fraction is that of the bytes read: 250 of 1000 bytes give 0.25. With an unknown
            // or zero size it is -1, which BatchProgressed takes as a sign to leave the bar where
            // it is.
            sink.report(p.rowsDone, p.totalBytes > 0 ? static_cast<double>(p.bytesDone) /
                                                           static_cast<double>(p.totalBytes)
                                                     : -1);
        };
        assessment::BatchSummary summary;
        try {
            // The command line's options with --language sk, so that the file is the one it
            // writes then.
            assessment::BatchOptions options;
            options.language = assessment::Language::kSlovak;
            options.tables = tables.get();
            summary = assessment::RunBatch(grids, in, out, options, progress, &cancel, sums);
        } catch (const assessment::BatchError& e) {
            // The error is thrown again as a standard exception with its Slovak text, since the
            // language is chosen here and the batch's own type offers several.
            throw std::runtime_error(e.Message(assessment::Language::kSlovak));
        }
        // The summary is turned into Qt's types here, inside the task, so BatchFinished just has
        // to show the finished text.
        BatchReport report;
        report.read = summary.rowsRead;
        report.assessed = summary.assessed;
        report.withErrors = summary.withErrors;
        for (const assessment::RowError& error : summary.firstErrors)
            report.firstErrors.push_back({error.line, QString::fromStdString(error.slovak)});
        report.seconds = summary.time.count();
        report.cancelled = summary.cancelled;
        report.text =
            QString::fromStdString(assessment::SummaryText(summary, assessment::Language::kSlovak))
                .trimmed();
        return report;
    });
    ui_->BatchCancelBtn->setFocus();
}

// Runs when a batch starts and again whenever the label is resized, each time from the full paths
// in batchFiles_. Shortening the text already shown would lose a part that a wider window has room
// for.
void AssessmentWindow::ShowBatchFiles() {
    // A line a file, the input first; a path is cut in the middle only where it is wider than
    // the window, and the tooltip has it whole.
    QLabel& label = *ui_->BatchFileLabel;
    QStringList lines;
    for (const QString& file : batchFiles_) {
        const QString line = lines.isEmpty() ? file : QStringLiteral("→ ") + file;
        lines << label.fontMetrics().elidedText(line, Qt::ElideMiddle,
                                                label.contentsRect().width());
    }
    label.setText(lines.join(u'\n'));
}

// Counts the lines by laying the text out on its own, and sets the height of the box from that. It
// runs when the text changes and when the box is resized, as both can change the number of lines.
void AssessmentWindow::FitBatchSummary() {
    // As high as its lines wrapped at its width, up to a number of lines that still fits a
    // small screen; it scrolls beyond.
    constexpr int kMostLines = 12;
    QPlainTextEdit& box = *ui_->BatchSummaryText;
    const QFontMetrics metrics(box.font());
    const qreal margin = box.document()->documentMargin();
    // Matches the room the box itself gives its text, which is the viewport without the document's
    // margins. The floor of 1 keeps the width usable before the box has been laid out.
    const qreal width = std::max<qreal>(box.viewport()->width() - 2 * margin, 1);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), box.font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    const int frame = 2 * box.frameWidth() + static_cast<int>(std::ceil(2 * margin)) + 2;
    // With a line spacing of 16 and a frame of 12, twenty lines are limited to 12, so the maximum
    // height is 204 and the minimum, counted for three lines, is 60. A single line gives 28 for
    // both.
    const int wanted = std::clamp(lines, 1, kMostLines) * metrics.lineSpacing() + frame;
    box.setMinimumHeight(std::min(wanted, 3 * metrics.lineSpacing() + frame));
    box.setMaximumHeight(wanted);
}

// Only asks the batch to stop; it may run on for a while. The button is disabled against a second
// request, and BatchFinished replaces the interim text once the batch has ended.
void AssessmentWindow::CancelBatch() {
    if (!batch_.Running()) return;
    batch_.Cancel();
    ui_->BatchCancelBtn->setEnabled(false);
    ui_->BatchSummaryText->setPlainText(QStringLiteral("Spracovanie sa prerušuje ..."));
}

void AssessmentWindow::BatchProgressed(std::uint64_t stands, double fraction,
                                       double standsPerSecond) {
    // A negative fraction means that the size of the input is not known. The number of stands and
    // their rate are still brought up to date then.
    if (fraction >= 0)
        ui_->BatchProgress->setValue(static_cast<int>(std::lround(fraction * kProgressSteps)));
    QLocale locale;
    ui_->BatchRateLabel->setText(QStringLiteral("%1 porastov, %2 porastov/s")
                                     .arg(locale.toString(static_cast<qulonglong>(stands)),
                                          locale.toString(std::round(standsPerSecond), 'f', 0)));
}

// Enables the controls again and shows how the batch ended. The bar goes to its end for a
// completed batch, while a cancelled or failed one leaves it where it stopped.
void AssessmentWindow::BatchFinished() {
    // Coefficients that arrived during the batch are taken over now. CoefficientsChanged tests the
    // runner again, so this counts on the batch no longer being reported as running when the
    // signal arrives.
    if (coefficientsChanged_) CoefficientsChanged();
    ui_->BatchCancelBtn->setEnabled(false);
    ui_->BatchBtn->setEnabled(true);
    switch (batch_.LastOutcome()) {
        case BatchRunner::Outcome::kDone:
            ui_->BatchProgress->setValue(kProgressSteps);
            ui_->BatchSummaryText->setPlainText(batch_.Report().text);
            break;
        case BatchRunner::Outcome::kCancelled:
            ui_->BatchSummaryText->setPlainText(QStringLiteral(
                "Spracovanie bolo prerušené; výstupný súbor sa nezapísal ani nezmenil."));
            break;
        case BatchRunner::Outcome::kFailed:
            ui_->BatchSummaryText->setPlainText(
                QStringLiteral("Súbor sa nespracoval: %1").arg(batch_.FailureMessage()));
            // Shown after the controls and the text have been set, so that the window behind the
            // message already shows the final state.
            prompts_.ShowError(this, batch_.FailureMessage());
            break;
        case BatchRunner::Outcome::kNone:
            break;
    }
    ui_->BatchBtn->setFocus();
}

// Qt comes here for the Escape key and, through the close event of a dialog, for closing the
// window as well. While a batch runs, the first attempt cancels it and the window stays open; it
// can be closed once the batch has ended.
void AssessmentWindow::reject() {
    if (batch_.Running()) {
        CancelBatch();
        return;
    }
    QDialog::reject();
}

// Saving on hiding covers the ways a dialog can be closed, and a window kept for later use too.
// The destructor sees to a window that is still visible at the end.
void AssessmentWindow::hideEvent(QHideEvent* event) {
    SaveSettings();
    QDialog::hideEvent(event);
}

// Puts the stored values into the fields, or the defaults where nothing is stored. loading_ is set
// around all of it, so the caller has to run SpeciesChange afterwards to adjust the form and
// assess the stand.
void AssessmentWindow::LoadSettings() {
    loading_ = true;
    // Without a chosen store the window starts from its defaults.
    const std::unique_ptr<QSettings> settings = OpenSettings();
    // Without a store this gives the fallback, so the lines below need no second path. The keys
    // must match those written by SaveSettings.
    const auto stored = [&settings](const char* key, const QVariant& fallback = {}) {
        return settings ? settings->value(QStringLiteral("%1/%2").arg(QLatin1String(kSettingsGroup),
                                                                      QLatin1String(key)),
                                          fallback)
                        : fallback;
    };
    const int species = ui_->SpeciesCombo->findText(stored("species").toString());
    auto* model = qobject_cast<QStandardItemModel*>(ui_->SpeciesCombo->model());
    // A species whose coefficients are gone since cannot be chosen: the first one that can.
    int chosen = species >= 0 && model->item(species)->isEnabled() ? species : -1;
    // The search also covers the rows of the tables, so a table is chosen if no catalogue species
    // can be. Headings are disabled and are passed over. If nothing can be chosen, the position
    // stays -1, which the other methods allow for.
    for (int i = 0; chosen < 0 && i < ui_->SpeciesCombo->count(); ++i)
        if (model->item(i)->isEnabled()) chosen = i;
    ui_->SpeciesCombo->setCurrentIndex(chosen);
    // The species comes first, because a change of it may put the variant back to 0. The clamp
    // keeps a stored number within the positions 0 to 3, so that a 7 becomes 3.
    ui_->VariantCombo->setCurrentIndex(std::clamp(stored("variant", 0).toInt(), 0, 3));
    ui_->AgeSpin->setValue(stored("age", 60).toInt());
    const bool top = stored("height_kind").toString() == u"top";
    (top ? ui_->TopHeightRadio : ui_->MeanHeightRadio)->setChecked(true);
    ui_->HeightSpin->setValue(stored("height", 20.0).toDouble());
    ui_->BasalAreaCheck->setChecked(stored("basal_area_given", false).toBool());
    ui_->BasalAreaSpin->setValue(stored("basal_area", 30.0).toDouble());
    // Set outright, because ticking a box sends a signal just when its state changes. A box that
    // stays unticked would leave its spin box in whatever state it had.
    ui_->BasalAreaSpin->setEnabled(ui_->BasalAreaCheck->isChecked());
    // If both were stored as given, the basal area wins, which keeps the rule that one of the two
    // is in use at a time.
    ui_->StockingCheck->setChecked(!ui_->BasalAreaCheck->isChecked() &&
                                   stored("stocking_given", false).toBool());
    ui_->StockingSpin->setValue(stored("stocking", 0.8).toDouble());
    ui_->StockingSpin->setEnabled(ui_->StockingCheck->isChecked());
    ui_->ShareSpin->setValue(stored("share", 100.0).toDouble());
    ui_->AreaSpin->setValue(stored("area", 0.0).toDouble());
    ui_->ExtrapolateCheck->setChecked(stored("extrapolate", false).toBool());
    RestoreWindowPlace(QString::fromLatin1(kSettingsGroup), *this, size());
    loading_ = false;
}

// Does nothing without a store. It is called when the window is hidden and when it is destroyed
// while visible, so the last state of the fields is the one that is kept.
void AssessmentWindow::SaveSettings() const {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings) return;
    settings->beginGroup(QString::fromLatin1(kSettingsGroup));
    // The species or table is stored by its text and not by its position, because the rows of the
    // tables move when tables are added or removed.
    settings->setValue(QStringLiteral("species"), ui_->SpeciesCombo->currentText());
    settings->setValue(QStringLiteral("variant"), ui_->VariantCombo->currentIndex());
    settings->setValue(QStringLiteral("age"), ui_->AgeSpin->value());
    settings->setValue(QStringLiteral("height_kind"), ui_->TopHeightRadio->isChecked()
                                                          ? QStringLiteral("top")
                                                          : QStringLiteral("mean"));
    settings->setValue(QStringLiteral("height"), ui_->HeightSpin->value());
    settings->setValue(QStringLiteral("basal_area_given"), ui_->BasalAreaCheck->isChecked());
    settings->setValue(QStringLiteral("basal_area"), ui_->BasalAreaSpin->value());
    settings->setValue(QStringLiteral("stocking_given"), ui_->StockingCheck->isChecked());
    settings->setValue(QStringLiteral("stocking"), ui_->StockingSpin->value());
    settings->setValue(QStringLiteral("share"), ui_->ShareSpin->value());
    settings->setValue(QStringLiteral("area"), ui_->AreaSpin->value());
    settings->setValue(QStringLiteral("extrapolate"), ui_->ExtrapolateCheck->isChecked());
    settings->endGroup();
    SaveWindowPlace(QString::fromLatin1(kSettingsGroup), *this);
}

// Qt does not support an exception passing from a handler into its event loop. The handlers that
// assess, install, draw or write files are therefore run through this one place.
void AssessmentWindow::Guarded(const std::function<void()>& handler) {
    RunGuarded(prompts_, this, handler);
}

}  // namespace vovazed::ui
