#include "cli/pdf_output.h"

#include <QGuiApplication>

#include <memory>
#include <stdexcept>

#include "ui/report_files.h"
#include "ui/series_document.h"

namespace vovazed::cli {

void WriteSeriesPdfFile(const std::string& path, const RunRequest& request,
                        const SeriesGrid& grid, DecimalMark mark) {
    // The application parses (and shortens) its arguments, which must outlive it.
    char program[] = "vovazed-ider-cli";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, platformOption, platform, nullptr};
    int argc = 3;
    std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance() == nullptr)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw std::runtime_error("PDF output needs a graphical Qt application");

    const QString file = QString::fromStdString(path);
    try {
        ui::WriteSeriesPdf(file, ui::SeriesDocument(request, grid, QDate::currentDate(), mark));
    } catch (const ui::ReportFileError& e) {
        throw std::runtime_error("cannot write " + path + ": " + e.Reason().toStdString());
    }
}

}  // namespace vovazed::cli
