/*
 * Shows an assessed stand's growth table in a dialog and exports it as CSV. The constructor keeps
 * its own copies of the stand, the assessment and the rows, and fills the heading, note and grid
 * from them once. Copying and exporting start again from these kept values and not from the grid's
 * cells. The grid and the copied heading use the locale's decimal mark, while the exported file
 * uses the mark of the filter chosen in the save question.
 */
#include "ui/stand_growth_table.h"

#include <QHeaderView>
#include <QLocale>

#include "report/report_files.h"
#include "request/projection_text.h"
#include "series/series_report.h"
#include "ui/result_grid.h"
#include "ui/series_export.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"
#include "ui_stand_growth_table.h"
#include "words/labels.h"

namespace vovazed::ui {

namespace {}  // namespace

// The body reads rows_ and prompts_, since the parameters of those names have been moved from by
// then.
StandGrowthTable::StandGrowthTable(const assessment::StandInput& stand,
                                   const assessment::StandResult& assessment,
                                   std::vector<assessment::ProjectionRow> rows,
                                   ReportPrompts prompts, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::StandGrowthTable>()),
      stand_(stand),
      assessment_(assessment),
      rows_(std::move(rows)),
      prompts_(std::move(prompts)) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const DecimalMark mark = DecimalMarkOf(QLocale());
    QStringList heading;
    for (const HeadingItem& item : assessment::ProjectionHeading(stand_, assessment_, mark))
        heading << Text(item.label) + u' ' + Text(item.value);
    ui_->HeadingLabel->setText(heading.join(QStringLiteral("   ")));
    ui_->NoteLabel->setText(Text(assessment::ProjectionNote(assessment_, mark)));

    QTableWidget& grid = *ui_->Grid;
    grid.setColumnCount(kColumnCount);
    grid.setRowCount(static_cast<int>(rows_.size()));
    QStringList titles;
    for (int c = 0; c < kColumnCount; ++c)
        titles << Text(kFields[static_cast<std::size_t>(c)].name);
    grid.setHorizontalHeaderLabels(titles);
    for (int c = 0; c < kColumnCount; ++c)
        grid.horizontalHeaderItem(c)->setToolTip(Text(ColumnTitle(c)));
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c) {
            // The column index c means the same field here as in kFields and ColumnTitle, so
            // titles, tooltips and cells must all run over 0 to kColumnCount - 1.
            const std::string cell =
                assessment::ProjectionCell(rows_[static_cast<std::size_t>(r)], c, mark);
            // An empty cell text is shown as a dash. The grid takes ownership of the item in
            // setItem.
            auto* item = new QTableWidgetItem(cell.empty() ? QStringLiteral("–") : Text(cell));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid.setItem(r, c, item);
        }
    grid.verticalHeader()->hide();
    // Rows as close as the assessment window's list.
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font 16 pixels high gives rows of 22.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    grid.resizeColumnsToContents();
    // The mark is captured by value, so a copied heading keeps the convention the grid was filled
    // with even if the default locale changes later.
    SetUpResultGrid(grid, [this, mark] {
        QString lead;
        for (const HeadingItem& item : assessment::ProjectionHeading(stand_, assessment_, mark))
            lead += CopyLine({Text(item.label), Text(item.value)});
        return lead + CopyLine({Text(assessment::ProjectionNote(assessment_, mark))}) +
               CopyLine({});
    });
    connect(ui_->ExportBtn, &QPushButton::clicked, this, &StandGrowthTable::ExportClick);
    connect(ui_->CloseBtn, &QPushButton::clicked, this, &StandGrowthTable::close);
}

// Defined here because the header only forward-declares Ui::StandGrowthTable, and unique_ptr needs
// the complete type to delete it.
StandGrowthTable::~StandGrowthTable() = default;

QTableWidget& StandGrowthTable::Grid() const {
    return *ui_->Grid;
}

void StandGrowthTable::ExportClick() {
    RunReportAction(prompts_, this, [&] {
        SaveFileQuestion question;
        question.caption = QStringLiteral("Export do súboru CSV");
        question.filters = CsvFilters();
        question.selectedFilter = CsvFilterOf(DecimalMarkOf(QLocale()));
        question.suffix = QStringLiteral("csv");
        const SpeciesInfo* species = FindSpecies(stand_.species);
        question.suggestedName = QStringLiteral("Rastová tabuľka porastu %1")
                                     .arg(species ? Text(species->name) : QString());
        const std::optional<SaveFileAnswer> answer = prompts_.askSaveFile(this, question);
        // No answer means nothing is written.
        if (!answer) return;
        // Set only after the question has been answered, and restored when the lambda is left,
        // also by an exception.
        const WaitCursor wait;
        // The whole text is made before the file is touched.
        const std::string csv = assessment::ProjectionCsv(stand_, assessment_, rows_,
                                                          DecimalMarkOfCsvFilter(answer->filter));
        WriteFileSafely(answer->path, [&](QIODevice& file) -> QString {
            // Counted in bytes, not characters. A short write returns the device's error text, a
            // complete one an empty string.
            const qint64 size = static_cast<qint64>(csv.size());
            return file.write(csv.data(), size) == size ? QString() : file.errorString();
        });
    });
}

}  // namespace vovazed::ui
