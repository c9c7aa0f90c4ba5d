// The questions the report actions ask: a file to save under and the error box, behind
// functions so that the window that runs them decides how they are asked.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "series/series.h"

class QWidget;

namespace vovazed::ui {

struct SaveFileQuestion {
    QString caption;
    QStringList filters;     // "Obrázok PNG (*.png)", ...
    int selectedFilter = 0;  // preselected
    QString suffix;          // added when the name has none
    QString suggestedName;   // without suffix
    // Where the dialog starts (the folder of the file the output belongs to); empty or gone:
    // the folder of the file the user saved or chose last, else the working folder.
    QString folder;
};

struct SaveFileAnswer {
    QString path;
    int filter = 0;  // index of the filter chosen
};

struct ReportPrompts {
    // The file to write, once the user may replace it; nothing when cancelled or declined.
    std::function<std::optional<SaveFileAnswer>(QWidget*, const SaveFileQuestion&)> askSaveFile;
    // The standard error box.
    std::function<void(QWidget*, const QString&)> showError;
};

// "Smrek bonita 30", a name for files of the series.
QString SuggestedFileName(const RunRequest& request);

// Runs an action of a report window; a failure it throws is shown by prompts.showError.
void RunReportAction(const ReportPrompts& prompts, QWidget* parent,
                     const std::function<void()>& action);

}  // namespace vovazed::ui
