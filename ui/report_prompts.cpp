/*
 * Suggests file names for a series and shows exceptions thrown by report actions in the caller's
 * error box.
 */
#include "ui/report_prompts.h"

#include <exception>

namespace vovazed::ui {

QString SuggestedFileName(const RunRequest& request) {
    return QStringLiteral("%1 bonita %2")
        .arg(QString::fromStdString(request.speciesName))
        .arg(request.siteIndex);
}

void RunReportAction(const ReportPrompts& prompts, QWidget* parent,
                     const std::function<void()>& action) {
    // Only the action is covered: an exception from showError itself passes to the caller.
    try {
        action();
    } catch (const std::exception& e) {
        prompts.showError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        prompts.showError(parent, QStringLiteral("Neznáma chyba"));
    }
}

}  // namespace vovazed::ui
