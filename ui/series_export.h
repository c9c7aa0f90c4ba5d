// "Export ...": the visible columns of the series into a CSV file for spreadsheets.
#pragma once

#include <QString>

#include "series/number_format.h"
#include "series/series.h"
#include "ui/report_prompts.h"

class QWidget;

namespace vovazed::ui {

// The two conventions the file dialog offers, the locale's one preselected.
QStringList CsvFilters();
int CsvFilterOf(DecimalMark mark);
DecimalMark DecimalMarkOfCsvFilter(int filter);

// Writes the CSV of the series. Throws ReportFileError naming the file; an existing file is
// then left as it was.
void WriteSeriesCsv(const QString& path, const RunRequest& request, const SeriesGrid& grid,
                    DecimalMark mark);

// Asks for the file and its convention and writes it; a failure is shown in the error box.
void ExportSeriesCsv(QWidget* parent, const ReportPrompts& prompts, const RunRequest& request,
                     const SeriesGrid& grid, DecimalMark localeMark);

}  // namespace vovazed::ui
