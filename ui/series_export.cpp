/*
 * Turns a computed series into CSV text and writes it to disk. ExportSeriesCsv asks for a path
 * inside RunReportAction and hands the answer to WriteSeriesCsv. The decimal mark passes through
 * the file dialog as a filter position, converted on the way in and back on the way out.
 */
#include "ui/series_export.h"

#include <QIODevice>

#include "report/report_files.h"
#include "series/csv_export.h"
#include "ui/wait_cursor.h"

namespace vovazed::ui {

// The order counts: CsvFilterOf and DecimalMarkOfCsvFilter take position 0 as the point and 1 as
// the comma.
QStringList CsvFilters() {
    return {QStringLiteral("CSV, desatinná bodka, oddeľovač čiarka (*.csv)"),
            QStringLiteral("CSV, desatinná čiarka, oddeľovač bodkočiarka (*.csv)")};
}

int CsvFilterOf(DecimalMark mark) {
    return mark == DecimalMark::kComma ? 1 : 0;
}

DecimalMark DecimalMarkOfCsvFilter(int filter) {
    return filter == 1 ? DecimalMark::kComma : DecimalMark::kPoint;
}

void WriteSeriesCsv(const QString& path, const RunRequest& request, const SeriesGrid& grid,
                    DecimalMark mark) {
    const std::string csv = SeriesCsv(request, grid, mark);
    WriteFileSafely(path, [&](QIODevice& file) -> QString {
        const qint64 size = static_cast<qint64>(csv.size());
        // A short write is a failure too; an empty string reports success.
        return file.write(csv.data(), size) == size ? QString() : file.errorString();
    });
}

void ExportSeriesCsv(QWidget* parent, const ReportPrompts& prompts, const RunRequest& request,
                     const SeriesGrid& grid, DecimalMark localeMark) {
    RunReportAction(prompts, parent, [&] {
        SaveFileQuestion question;
        question.caption = QStringLiteral("Export do súboru CSV");
        question.filters = CsvFilters();
        question.selectedFilter = CsvFilterOf(localeMark);
        question.suffix = QStringLiteral("csv");
        question.suggestedName = SuggestedFileName(request);
        const std::optional<SaveFileAnswer> answer = prompts.askSaveFile(parent, question);
        if (!answer) return;
        const WaitCursor wait;
        // The filter picked in the dialog decides the mark; localeMark only preselects one.
        WriteSeriesCsv(answer->path, request, grid, DecimalMarkOfCsvFilter(answer->filter));
    });
}

}  // namespace vovazed::ui
