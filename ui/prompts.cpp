/*
 * Builds the message boxes and file dialogs of the desktop, runs them modally and turns what the
 * user did into plain values. A Make function returns a box or dialog that is set up but not
 * shown; the matching DesktopPrompter method executes it, and a cancelled dialog or an empty file
 * name becomes nullopt. Accepted file names go to SaveFolder under the keys "tables", "reports"
 * and "coefficients", which the Make functions read back through SavedFolder to pick the starting
 * folder. RunGuarded stands apart: it runs a handler and turns an exception into an error box.
 */
#include "ui/prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <exception>

#include "ui/settings.h"

namespace vovazed::ui {

namespace {

std::unique_ptr<QMessageBox> MakeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons) {
    auto box =
        std::make_unique<QMessageBox>(icon, QString::fromUtf8(kAppTitle), text, buttons, parent);
    // By default Qt guesses whether a text is rich text; as plain text, a message that holds "<"
    // or "&" from a file name or an exception is shown literally.
    box->setTextFormat(Qt::PlainText);
    return box;
}

}  // namespace

QString ErrorBoxText(const QString& message) {
    // The empty test comes first because back() needs at least one character. Letters and digits
    // sort after ".", so "Chyba 5" becomes "Chyba 5.", while a text ending in "." or "!" is left
    // alone.
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message) {
    auto box = MakeBox(parent, QMessageBox::Critical, ErrorBoxText(message), QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> MakeWarningBox(QWidget* parent, const QString& text) {
    auto box = MakeBox(parent, QMessageBox::Warning, text, QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> MakeConfirmBox(QWidget* parent, const QString& text) {
    auto box = MakeBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
    // Enter answers Yes at once.
    box->setDefaultButton(QMessageBox::Yes);
    return box;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    // Qt's own dialog, so that the options below hold on every desktop; the program asks
    // its own overwrite question.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // A name typed as "smrek" is returned as "smrek.dbf", so the caller's check for an existing
    // file looks at the final name.
    dialog->setDefaultSuffix(QStringLiteral("dbf"));
    dialog->setNameFilter(QStringLiteral("Databázový súbor (*.dbf)"));
    const QString folder = SavedFolder(QStringLiteral("tables"));
    if (!folder.isEmpty()) dialog->setDirectory(folder);
    return dialog;
}

std::unique_ptr<QMessageBox> MakeOfferInstallBox(QWidget* parent, const QString& text) {
    auto box = MakeBox(parent, QMessageBox::Warning, text, QMessageBox::Ok);
    // A button with its own caption has no StandardButton value to compare with; its ActionRole,
    // which OK does not have, is what OfferInstall recognises it by.
    box->addButton(QString::fromUtf8(kInstallCaption), QMessageBox::ActionRole);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QFileDialog> MakeCoefficientFileDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Nainštalovať koeficienty"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(
        {QStringLiteral("Súbor koeficientov CSV (*.csv)"), QStringLiteral("Všetky súbory (*)")});
    QString folder = SavedFolder(QStringLiteral("coefficients"));
    // With no remembered folder the search starts in the home folder, not in the working folder as
    // for reports.
    if (folder.isEmpty()) folder = QDir::homePath();
    dialog->setDirectory(folder);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeReportSaveDialog(QWidget* parent,
                                                  const SaveFileQuestion& question) {
    auto dialog = std::make_unique<QFileDialog>(parent, question.caption);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(question.filters);
    // value() gives an empty string for an index outside the list, where operator[] would assert.
    dialog->selectNameFilter(question.filters.value(question.selectedFilter));
    dialog->setDefaultSuffix(question.suffix);
    // Where the work is: beside the file the output belongs to, else where the user saved or
    // chose a file last, else the working folder, where RAST_RAD.DBF is written.
    QString folder = question.folder;
    if (folder.isEmpty() || !QDir(folder).exists()) folder = SavedFolder(QStringLiteral("reports"));
    if (folder.isEmpty()) folder = QDir::currentPath();
    dialog->setDirectory(folder);
    dialog->selectFile(question.suggestedName + u'.' + question.suffix);
    return dialog;
}

SaveFileAnswer AcceptedReportFile(const QFileDialog& dialog, const SaveFileQuestion& question) {
    // The filter is returned as its position in the question's list. indexOf gives -1 for a filter
    // that is not in it, and max turns that into 0, the first filter.
    return {
        dialog.selectedFiles().value(0),
        std::max<int>(0, static_cast<int>(question.filters.indexOf(dialog.selectedNameFilter())))};
}

QString AcceptedFileName(const QFileDialog& dialog) {
    // An empty selection yields an empty string, which AskSaveFileName treats like a cancelled
    // dialog.
    return dialog.selectedFiles().value(0);
}

void DesktopPrompter::ShowError(QWidget* parent, const QString& message) {
    MakeErrorBox(parent, message)->exec();
}

void DesktopPrompter::ShowWarning(QWidget* parent, const QString& text) {
    MakeWarningBox(parent, text)->exec();
}

bool DesktopPrompter::Confirm(QWidget* parent, const QString& text) {
    // Escape and the window's close button count as No, since No is the one button with a refusing
    // role.
    return MakeConfirmBox(parent, text)->exec() == QMessageBox::Yes;
}

std::optional<QString> DesktopPrompter::AskSaveFileName(QWidget* parent) {
    const auto dialog = MakeSaveDialog(parent);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QString name = AcceptedFileName(*dialog);
    if (name.isEmpty()) return std::nullopt;
    // The folder is remembered as soon as the name is accepted, before the caller asks about
    // overwriting or writes anything.
    SaveFolder(QStringLiteral("tables"), name);
    // Saving a table also moves the starting folder of the report dialogs; saving a report leaves
    // that of the table dialog as it was.
    SaveFolder(QStringLiteral("reports"), name);
    return name;
}

std::optional<SaveFileAnswer> DesktopPrompter::AskReportFileName(QWidget* parent,
                                                                 const SaveFileQuestion& question) {
    const auto dialog = MakeReportSaveDialog(parent, question);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    SaveFileAnswer answer = AcceptedReportFile(*dialog, question);
    if (answer.path.isEmpty()) return std::nullopt;
    SaveFolder(QStringLiteral("reports"), answer.path);
    return answer;
}

bool DesktopPrompter::OfferInstall(QWidget* parent, const QString& text) {
    const auto box = MakeOfferInstallBox(parent, text);
    box->exec();
    return box->buttonRole(box->clickedButton()) == QMessageBox::ActionRole;
}

std::optional<QString> DesktopPrompter::AskCoefficientFile(QWidget* parent) {
    const auto dialog = MakeCoefficientFileDialog(parent);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QString name = dialog->selectedFiles().value(0);
    if (name.isEmpty()) return std::nullopt;
    SaveFolder(QStringLiteral("coefficients"), name);
    return name;
}

// The message is only collected in the first try block and shown in the second, so an exception
// thrown while the box is shown is caught as well. Successful handlers return before reaching it.
void RunGuarded(Prompter& prompts, QWidget* parent, const std::function<void()>& handler) {
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        // what() is decoded as UTF-8, so exception texts with accented letters must be stored in
        // that encoding.
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Neznáma chyba");
    }
    try {
        prompts.ShowError(parent, message);
    } catch (...) {
        // Nothing is left to report with; the event loop must not see it either.
    }
}

}  // namespace vovazed::ui
