// "Tlačiť ...": the series document on a printer or into a PDF file.
#pragma once

#include <QString>

#include "report/series_document.h"
#include "ui/report_prompts.h"

class QPrinter;
class QWidget;

namespace vovazed::ui {

// A4 with the document's margins and orientation. Where no printer is installed the output
// goes to a PDF file, `pdfPath`, which the print dialog lets the user change.
void SetUpPrinter(QPrinter& printer, const SeriesDocument& document, const QString& pdfPath);

// Prints on the printer as the print dialog left it; output to a PDF file is written so that
// a failure leaves an existing file as it was. Throws std::runtime_error or ReportFileError.
void PrintDocument(QPrinter& printer, const SeriesDocument& document);

// Shows the print dialog and prints; a failure is shown in the error box.
void PrintSeries(QWidget* parent, const ReportPrompts& prompts, const RunRequest& request,
                 const SeriesGrid& grid);

}  // namespace vovazed::ui
