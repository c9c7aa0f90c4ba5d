/*
 * Computes one growth series, writes it as a table to disk and shows it in a grid, from which it
 * can be browsed, saved, charted, exported and printed. The constructor connects the widgets first
 * and then runs the calculation through FormCreate, so the outcome is settled before the dialog
 * appears. Two forms of the result are kept: grid_, the computed series the reports use, and
 * table_, the open file behind the grid and the saved copy. succeeded_ is set at the end of
 * Calculate and gates saving and the reports, while Guarded turns failures of the button handlers
 * into error boxes.
 */
#include "ui/result_dialog.h"

#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QStyle>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "report/report_files.h"
#include "series/copy_file.h"
#include "ui/dbf_table_model.h"
#include "ui/form_setup.h"
#include "ui/glyphs.h"
#include "ui/growth_chart.h"
#include "ui/prompts.h"
#include "ui/result_grid.h"
#include "ui/series_export.h"
#include "ui/series_print.h"
#include "ui/settings.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"
#include "ui_result_dialog.h"
#include "words/labels.h"

namespace vovazed::ui {

namespace {

// Room on either side of the widest text of a grid column.
constexpr int kColumnPadding = 8;

std::filesystem::path PathOf(const QString& fileName) {
    // encodeName gives the bytes Qt itself uses for a file name, so the path refers to the same
    // file the dialog returned.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

QString StockingLevelText(double level) {
    // Up to seven significant digits without trailing zeros. QString::number writes a point in any
    // locale, so it is replaced afterwards: 0.8 shows as "0,8" where the decimal mark is a comma.
    return QString::number(level, 'g', 7).replace(u'.', QLocale().decimalPoint());
}

TResultRRDialog::TResultRRDialog(const RunRequest& request, Prompter& prompts,
                                 const CoefficientTable& coefficients, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::ResultRRDialog>()),
      prompts_(prompts),
      coefficients_(coefficients),
      request_(request),
      source_(std::make_unique<DbfTableModel>(table_)) {
    ui_->setupUi(this);
    // Size and geometries are taken right after setupUi, before anything can resize the window;
    // resizeEvent and ColumnsSize measure from them.
    designedSize_ = size();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui_->Bevel1, ui_->DBGrid1, ui_->BitBtn2, ui_->CancelBtn,
                                         ui_->BitBtn3, ui_->BitBtn4, ui_->BitBtn5})
        designed_.emplace_back(widget, widget->geometry());
    SetUpResizableDialog(*this);
    MakeCancelButton(*ui_->CancelBtn);
    ui_->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

    QTableView& grid = *ui_->DBGrid1;
    grid.setModel(source_.get());
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    QFont titleFont = grid.font();
    titleFont.setBold(true);
    grid.horizontalHeader()->setFont(titleFont);
    SetUpResultGrid(grid);
    frozen_ = new FrozenColumn(grid);
    // The designed colours are kept before ApplyColours overwrites the palettes. Each later
    // adaptation starts from them, so switching to a dark palette and back does not shift the
    // colours.
    for (QLabel* label :
         {ui_->Drevina, ui_->Label1, ui_->Bonita, ui_->Label2, ui_->ZU, ui_->Label3})
        labelColours_.emplace_back(label, label->palette().color(QPalette::WindowText));
    ApplyColours();
    // "ZU" is a forester's abbreviation; the tooltip says what it stands for.
    for (QLabel* label : {ui_->ZU, ui_->Label3})
        label->setToolTip(Text(assessment::label::kStockingLevelHint));

    connect(source_.get(), &DbfTableModel::currentRecordChanged, this,
            &TResultRRDialog::ShowCurrentRecord);
    // Qt calls slots in the order they were connected. The view connected its own in setModel
    // above, so it has handled the reset by the time the columns are measured here.
    connect(source_.get(), &QAbstractItemModel::modelReset, this, [this] {
        QTableView& view = *ui_->DBGrid1;
        view.resizeColumnsToContents();
        for (int c = 0; c < source_->columnCount(); ++c)
            view.setColumnWidth(c, view.columnWidth(c) + kColumnPadding);
        frozen_->SetColumn(table_.IsOpen() ? table_.FieldIndex(kFields[kVEK].name) : -1);
    });
    // The selection model exists only after setModel. Selecting a row moves the model's record,
    // which comes back through ShowCurrentRecord; that method sets the index only when the row
    // differs, so the two do not chase each other.
    connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) Guarded([&] { source_->MoveTo(current.row()); });
            });
    connect(
        ui_->DBNavigator1, &RecordNavigator::clicked, this,
        [this](RecordNavigator::Button button) { Guarded([&] { DBNavigator1Click(button); }); });
    connect(ui_->BitBtn2, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn2Click(); }); });
    connect(ui_->BitBtn3, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn3Click(); }); });
    connect(ui_->BitBtn4, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn4Click(); }); });
    connect(ui_->BitBtn5, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn5Click(); }); });
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Must follow the connections above, so that signals sent while the table is loaded reach the
    // slots that size the columns and update the controls.
    FormCreate();
    // Placed once the columns are known: as wide as they need, within the screen.
    RestoreWindowPlace(QStringLiteral("result"), *this, ColumnsSize());
}

// The width the grid needs is its visible columns plus frame and vertical scroll bar. As the grid
// grows one to one with the window, only the difference is added: a need of 520 against a designed
// 400 widens the dialog by 120, while a need of 300 leaves the designed size. The height is not
// changed.
QSize TResultRRDialog::ColumnsSize() const {
    const QTableView& grid = *ui_->DBGrid1;
    int width = 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    for (int c = 0; c < source_->columnCount(); ++c)
        if (!grid.isColumnHidden(c)) width += grid.columnWidth(c);
    QRect designedGrid;
    for (const auto& [widget, designed] : designed_)
        if (widget == ui_->DBGrid1) designedGrid = designed;
    return designedSize_ + QSize(std::max(0, width - designedGrid.width()), 0);
}

// Defined here because destroying ui_ needs the complete Ui::ResultRRDialog type.
TResultRRDialog::~TResultRRDialog() = default;

void TResultRRDialog::FormCreate() {
    // Not shown yet: errors appear over the window that asked for the calculation.
    RunGuarded(prompts_, parentWidget(), [this] { Calculate(); });
    // Runs after a failed calculation too, and then leaves saving, reports and navigation
    // disabled.
    UpdateControls();
}

// The table is written whole beside the working file and renamed into place; the dialog keeps
// the file it wrote open, so it shows, refreshes and saves this calculation's table even when
// another run replaces RAST_RAD.DBF meanwhile.
void TResultRRDialog::Calculate() {
    // Kept for MayReplace, which compares a chosen target with the file of this calculation.
    workingDirectory_ = WorkingDirectory::Current();
    {
        WaitCursor wait;
        ShowRequest();
        grid_ = ComputeSeries(GrowthModel(coefficients_), request_);
        const std::filesystem::path working = workingDirectory_->WorkingFile();
        io::FileHandle written;
        try {
            ResultTableWriter writer(working, grid_, request_.periodCount);
            // Opened before the commit, so the handle belongs to the file just written. Opening it
            // by name afterwards could find the table of another run.
            written = writer.OpenForReading();
            writer.Commit();
        } catch (const io::FileWriteError& e) {
            // A busy file gets its own message; any other error code is translated to text, and
            // code 0, which has no such text, falls back to the writer's reason.
            if (e.Error() == io::kFileBusy)
                throw InOutError(QStringLiteral("Súbor %1 práve zapisuje iný program")
                                     .arg(QString::fromUtf8(kResultTableName))
                                     .toStdString());
            throw InOutError(e.Error() != 0 ? InOutErrorText(e.Error()) : e.Reason());
        }
        // The model is reloaded only after table_ has taken over the handle, since it reads its
        // rows from that table.
        OpenResultTable(table_, std::move(written), working);
        source_->Reload();
    }
    ApplyColumnVisibility();
    // Set last: an exception in any step above leaves it false.
    succeeded_ = true;
}

void TResultRRDialog::ShowRequest() {
    ui_->Label1->setText(QString::fromStdString(request_.speciesName));
    ui_->Label1->adjustSize();
    ui_->Label2->setText(QString::number(request_.siteIndex));
    ui_->Label2->adjustSize();
    // A stocking level of 0 means the tables used have none; the value is then emptied and its
    // caption hidden.
    const bool levelApplies = request_.stockingLevel != 0;
    ui_->Label3->setText(levelApplies ? StockingLevelText(request_.stockingLevel) : QString());
    ui_->Label3->adjustSize();
    ui_->ZU->setVisible(levelApplies);
}

void TResultRRDialog::ApplyColumnVisibility() {
    if (!table_.IsOpen()) return;
    QTableView& grid = *ui_->DBGrid1;
    const int age = table_.FieldIndex(kFields[kVEK].name);
    // Everything but the age is hidden first, then the requested characteristics are shown again,
    // so the result does not depend on what was visible before. A label without a column, or a
    // column the table lacks, is skipped.
    for (int f = 0; f < source_->columnCount(); ++f) grid.setColumnHidden(f, f != age);
    for (const std::string& label : request_.characteristics) {
        const std::optional<int> column = ColumnOfLabel(label);
        if (!column) continue;
        const int field = table_.FieldIndex(kFields[static_cast<std::size_t>(*column)].name);
        if (field >= 0) grid.setColumnHidden(field, false);
    }
    frozen_->Update();
}

void TResultRRDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The form is laid out for its designed size: the frame and the grid grow with the
    // window, the buttons below keep to the bottom edge, "Uložiť ako ..." to the right one.
    const QSize grow = size() - designedSize_;
    // Each geometry is worked out from the designed one, not from the current one, so repeated
    // resizing adds up no rounding errors.
    for (const auto& [widget, designed] : designed_) {
        if (widget == ui_->Bevel1 || widget == ui_->DBGrid1)
            widget->setGeometry(designed.adjusted(0, 0, grow.width(), grow.height()));
        else if (widget == ui_->BitBtn2)
            widget->setGeometry(designed.translated(grow.width(), 0));
        else if (widget == ui_->CancelBtn)
            widget->setGeometry(designed.translated(grow.width() / 2, grow.height()));
        else
            widget->setGeometry(designed.translated(0, grow.height()));
    }
}

void TResultRRDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ApplyColours changes the palettes of the labels and the header, not the dialog's own, so it
    // does not trigger itself here.
    if (event->type() == QEvent::PaletteChange) ApplyColours();
}

void TResultRRDialog::ApplyColours() {
    ui_->BitBtn3->setIcon(GlyphIcon(DrawChartGlyph, palette()));
    ui_->BitBtn4->setIcon(GlyphIcon(DrawExportGlyph, palette()));
    ui_->BitBtn5->setIcon(GlyphIcon(DrawPrintGlyph, palette()));
    const QColor background = palette().color(QPalette::Window);
    for (const auto& [label, designed] : labelColours_) {
        QPalette colours = label->palette();
        // Set for all three groups, so the text keeps its colour when the window loses focus.
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            colours.setColor(group, QPalette::WindowText, ReadableOn(designed, background));
        label->setPalette(colours);
    }
    // The column titles in black, lightened where the header is dark.
    QHeaderView& header = *ui_->DBGrid1->horizontalHeader();
    QPalette titles = header.palette();
    titles.setColor(QPalette::ButtonText, ReadableOn(Qt::black, palette().color(QPalette::Button)));
    header.setPalette(titles);
    if (frozen_ != nullptr) frozen_->Update();
}

void TResultRRDialog::done(int result) {
    // accept, reject and closing the window all end in done, so the place is saved whichever way
    // the dialog is left.
    SaveWindowPlace(QStringLiteral("result"), *this);
    QDialog::done(result);
}

// Copies the table this dialog's calculation wrote, from the file it keeps open: never what
// RAST_RAD.DBF names now, and never a table whose header no longer agrees with the file.
void TResultRRDialog::BitBtn2Click() {
    if (!succeeded_ || !workingDirectory_ || !table_.IsOpen()) return;
    const std::optional<QString> chosen = prompts_.AskSaveFileName(this);
    if (!chosen) return;
    const std::filesystem::path target = PathOf(*chosen);
    if (!MayReplace(this, target)) return;

    // The failure is stored instead of shown at once, so that the wait cursor is gone and the
    // columns and buttons match the refreshed table before the error box opens.
    std::exception_ptr failure;
    {
        WaitCursor wait;
        try {
            // If the refresh throws, the copy is not started.
            source_->Refresh();
            CopyFileLz(table_.Descriptor(), target);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    ApplyColumnVisibility();
    UpdateControls();
    // Rethrowing inside RunGuarded is how the stored exception gets back to the code that reads
    // its message.
    if (failure) RunGuarded(prompts_, this, [&] { std::rethrow_exception(failure); });
}

void TResultRRDialog::BitBtn3Click() {
    if (!succeeded_) return;
    // Runs modally from the stack, so the chart cannot outlive the grid_ and request_ it is given.
    GrowthChartDialog chart(request_, grid_, Reports(), this);
    chart.exec();
}

void TResultRRDialog::BitBtn4Click() {
    if (!succeeded_) return;
    // The locale is read at each export, so the decimal mark follows the default locale of that
    // moment.
    ExportSeriesCsv(this, Reports(), request_, grid_, DecimalMarkOf(QLocale()));
}

void TResultRRDialog::BitBtn5Click() {
    if (!succeeded_) return;
    PrintSeries(this, Reports(), request_, grid_);
}

// Decides whether a chosen file may be written: a new name passes without a question, the working
// file is refused with a warning, and any other existing file needs the user's consent.
// workingDirectory_ must be set, which the callers ensure by checking succeeded_ first.
bool TResultRRDialog::MayReplace(QWidget* parent, const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::exists(target, error)) return true;
    // The text comparison alone misses another spelling of the same file (a link, "..").
    const std::filesystem::path working = workingDirectory_->WorkingFile();
    if (target == working || IsSameFile(target, working)) {
        prompts_.ShowWarning(parent, QStringLiteral("Súbor nemôže prepísať sám seba !"));
        return false;
    }
    return prompts_.Confirm(parent, Text(assessment::label::kFileExists));
}

// Both functions capture this, so the returned object must not be used after the dialog is
// destroyed.
ReportPrompts TResultRRDialog::Reports() {
    return {
        [this](QWidget* parent, const SaveFileQuestion& question) -> std::optional<SaveFileAnswer> {
            std::optional<SaveFileAnswer> answer = prompts_.AskReportFileName(parent, question);
            // A refused replacement looks the same to the report as a cancelled dialog.
            if (!answer || !MayReplace(parent, PathOf(answer->path))) return std::nullopt;
            return answer;
        },
        [this](QWidget* parent, const QString& message) { prompts_.ShowError(parent, message); }};
}

void TResultRRDialog::DBNavigator1Click(RecordNavigator::Button button) {
    switch (button) {
        case RecordNavigator::kFirst:
            source_->First();
            break;
        case RecordNavigator::kPrior:
            source_->Prior();
            break;
        case RecordNavigator::kNext:
            source_->Next();
            break;
        case RecordNavigator::kLast:
            source_->Last();
            break;
        case RecordNavigator::kRefresh:
            source_->Refresh();
            ApplyColumnVisibility();
            break;
        default:
            break;  // the table is read-only
    }
}

void TResultRRDialog::UpdateControls() {
    // A table left from an earlier run, or half written, must never pass for this result.
    const bool usable = succeeded_ && table_.IsOpen() && source_->columnCount() > 0;
    ui_->BitBtn2->setEnabled(usable);
    // The reports need the whole computed series, not the table.
    for (QPushButton* report : {ui_->BitBtn3, ui_->BitBtn4, ui_->BitBtn5})
        report->setEnabled(succeeded_);
    // When the table is not usable the navigator disables all its buttons, whatever the record and
    // row count say.
    ui_->DBNavigator1->UpdateButtons(usable, source_->CurrentRecord(), source_->rowCount());
}

void TResultRRDialog::ShowCurrentRecord(int record) {
    QTableView& grid = *ui_->DBGrid1;
    if (record >= 0 && record < source_->rowCount() && grid.currentIndex().row() != record) {
        // Moving by the navigator keeps the column the user was in. Without a current cell it
        // takes the "VEK" column, or column 0 if FieldIndex gives -1.
        const int column =
            grid.currentIndex().isValid() ? grid.currentIndex().column() : table_.FieldIndex("VEK");
        grid.setCurrentIndex(source_->index(record, std::max(column, 0)));
    }
    UpdateControls();
}

void TResultRRDialog::Guarded(const std::function<void()>& handler) {
    RunGuarded(prompts_, this, handler);
}

}  // namespace vovazed::ui
