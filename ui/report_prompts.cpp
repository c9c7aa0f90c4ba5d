#include "ui/report_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include <exception>

namespace vovazed::ui {

namespace {

std::optional<SaveFileAnswer> AskWithFileDialog(QWidget* parent, const SaveFileQuestion& q) {
    QFileDialog dialog(parent, q.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(q.filters);
    if (q.selectedFilter >= 0 && q.selectedFilter < q.filters.size())
        dialog.selectNameFilter(q.filters[q.selectedFilter]);
    dialog.setDefaultSuffix(q.suffix);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    dialog.setDirectory(folder);
    dialog.selectFile(q.suggestedName + u'.' + q.suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return SaveFileAnswer{dialog.selectedFiles().constFirst(),
                          std::max<int>(0, q.filters.indexOf(dialog.selectedNameFilter()))};
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back() > u'.') text += u'.';
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vovazed ider"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

}  // namespace

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

ReportPrompts ReportPrompts::Desktop() {
    return {AskWithFileDialog, ShowErrorBox};
}

QString SuggestedFileName(const RunRequest& request) {
    return QStringLiteral("%1 bonita %2")
        .arg(QString::fromStdString(request.speciesName))
        .arg(request.siteIndex);
}

void RunReportAction(const ReportPrompts& prompts, QWidget* parent,
                     const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        prompts.showError(parent, QString::fromUtf8(e.what()));
    }
}

}  // namespace vovazed::ui
