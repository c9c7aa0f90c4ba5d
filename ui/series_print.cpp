/*
 * Sends a series document to a printer or into a PDF file. PrintSeries builds the document,
 * prepares the printer, shows the print dialog on it and then prints. The QPrinter carries the
 * settings from step to step, so SetUpPrinter has to come before the dialog and PrintDocument
 * after it.
 */
#include "ui/series_print.h"

#include <QDir>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <stdexcept>

#include "report/report_files.h"
#include "ui/wait_cursor.h"

namespace vovazed::ui {

void SetUpPrinter(QPrinter& printer, const SeriesDocument& document, const QString& pdfPath) {
    printer.setDocName(document.Heading());
    printer.setCreator(QStringLiteral("Vovazed ider"));
    document.SetUpPage(printer);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
}

void PrintDocument(QPrinter& printer, const SeriesDocument& document) {
    // For a named PDF only the file name is taken from the printer; WriteSeriesPdf gets the
    // document itself, and its errors pass on without the printer's name added below.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        WriteSeriesPdf(printer.outputFileName(), document);
        return;
    }
    try {
        document.Paint(printer);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(QStringLiteral("Tlač na tlačiarni „%1“ sa nepodarila: %2")
                                     .arg(printer.printerName(), QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

void PrintSeries(QWidget* parent, const ReportPrompts& prompts, const RunRequest& request,
                 const SeriesGrid& grid) {
    RunReportAction(prompts, parent, [&] {
        const SeriesDocument document(request, grid, QDate::currentDate(),
                                      DecimalMarkOf(QLocale()));
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The documents folder may be unknown or not exist; the suggested PDF path then starts
        // from the home folder.
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        QPrinter printer(QPrinter::HighResolution);
        SetUpPrinter(printer, document,
                     QDir(folder).filePath(SuggestedFileName(request) + QStringLiteral(".pdf")));
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Tlačiť"));
        if (dialog.exec() != QDialog::Accepted) return;
        // Made after the dialog has closed, so the wait cursor covers only the printing.
        const WaitCursor wait;
        PrintDocument(printer, document);
    });
}

}  // namespace vovazed::ui
