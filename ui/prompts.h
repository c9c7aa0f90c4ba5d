// Message boxes and the file-save dialog behind one interface, so that every question the
// program asks can be answered in advance by a test instead of blocking it.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "ui/report_prompts.h"

class QFileDialog;
class QMessageBox;
class QWidget;

namespace vovazed::ui {

// Caption of every message box; the application title.
inline constexpr const char* kAppTitle = "Vovazed ider";

class Prompter {
  public:
    virtual ~Prompter() = default;

    // The standard error box: message (see ErrorBoxText), error icon, OK.
    virtual void ShowError(QWidget* parent, const QString& message) = 0;
    // The program's own warning: warning icon, OK.
    virtual void ShowWarning(QWidget* parent, const QString& text) = 0;
    // The program's own question with Yes and No; true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // The file-save dialog of the result table; nothing when the user cancels it.
    virtual std::optional<QString> AskSaveFileName(QWidget* parent) = 0;
    // The file-save dialog of a report (chart picture, export); nothing when cancelled.
    virtual std::optional<SaveFileAnswer> AskReportFileName(QWidget* parent,
                                                            const SaveFileQuestion& question) = 0;
    // The warning for missing coefficients with a second button, "Nainštalovať koeficienty
    // ..."; true when the user chose it. Without that button: the warning alone.
    virtual bool OfferInstall(QWidget* parent, const QString& text) {
        ShowWarning(parent, text);
        return false;
    }
    // The file-open dialog of a coefficient file; nothing when the user cancels it.
    virtual std::optional<QString> AskCoefficientFile(QWidget* parent) {
        (void)parent;
        return std::nullopt;
    }
};

// The boxes and the dialog of the desktop, fully set up but not shown.
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message);
std::unique_ptr<QMessageBox> MakeWarningBox(QWidget* parent, const QString& text);
std::unique_ptr<QMessageBox> MakeConfirmBox(QWidget* parent, const QString& text);
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent);
std::unique_ptr<QMessageBox> MakeOfferInstallBox(QWidget* parent, const QString& text);
std::unique_ptr<QFileDialog> MakeCoefficientFileDialog(QWidget* parent);

// Caption of the install button of the missing-coefficients warning.
inline constexpr const char* kInstallCaption = "Nainštalovať koeficienty ...";

// The save dialog of a report, starting in the question's folder, else in the folder of the
// file saved or chosen last, else in the working folder; the program asks its own overwrite
// question here too.
std::unique_ptr<QFileDialog> MakeReportSaveDialog(QWidget* parent,
                                                  const SaveFileQuestion& question);
// The file and the filter a report dialog that was accepted returns.
SaveFileAnswer AcceptedReportFile(const QFileDialog& dialog, const SaveFileQuestion& question);

// The name a save dialog that was accepted returns: the first selected file, with the
// default suffix already added by the dialog.
QString AcceptedFileName(const QFileDialog& dialog);

// The error box's text: the message with "." added when its last character sorts after ".".
QString ErrorBoxText(const QString& message);

// Shows the boxes above modally.
class DesktopPrompter : public Prompter {
  public:
    void ShowError(QWidget* parent, const QString& message) override;
    void ShowWarning(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    std::optional<QString> AskSaveFileName(QWidget* parent) override;
    std::optional<SaveFileAnswer> AskReportFileName(QWidget* parent,
                                                    const SaveFileQuestion& question) override;
    bool OfferInstall(QWidget* parent, const QString& text) override;
    std::optional<QString> AskCoefficientFile(QWidget* parent) override;
};

// Runs an event handler; a failure it raises is shown in the error box and the program
// goes on, so no exception ever reaches the event loop.
void RunGuarded(Prompter& prompts, QWidget* parent, const std::function<void()>& handler);

}  // namespace vovazed::ui
