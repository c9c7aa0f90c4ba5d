#include "cli/pdf_output.h"

#include <QGuiApplication>

#include <memory>
#include <stdexcept>

#include "ui/report_files.h"
#include "ui/series_document.h"

namespace vovazed::cli {

namespace {

// Qt's own notes (a missing runtime directory, fonts) would only clutter the tool's output;
// its critical messages still go through.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) qt_message_output(type, context, message);
}

}  // namespace

void WriteSeriesPdfFile(const std::string& path, const RunRequest& request, const SeriesGrid& grid,
                        DecimalMark mark) {
    // The application parses (and shortens) its arguments, which must outlive it.
    char program[] = "vovazed-ider-cli";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, platformOption, platform, nullptr};
    int argc = 3;
    const QtMessageHandler previousHandler = qInstallMessageHandler(QuietMessages);
    struct RestoreHandler {
        QtMessageHandler handler;
        ~RestoreHandler() { qInstallMessageHandler(handler); }
    } restore{previousHandler};
    std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance() == nullptr)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw std::runtime_error("PDF output needs a graphical Qt application");

    const QString file = QString::fromStdString(path);
    try {
        ui::WriteSeriesPdf(file, ui::SeriesDocument(request, grid, QDate::currentDate(), mark));
    } catch (const ui::ReportFileError& e) {
        throw std::runtime_error(e.Reason().toStdString());
    }
}

}  // namespace vovazed::cli
