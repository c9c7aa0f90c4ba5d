// What the dialog tests share: a prompter answered in advance, a test main prepared like the
// program, a scratch current directory, modal-dialog driving and the text-fit check.
#pragma once

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/application.h"
#include "ui/prompts.h"
#include "user_folders.h"

class QFileDialog;

namespace vovazed::ui::test {

// Records every box and answers the questions from queues filled in advance. A question
// without an answer left is answered No / Cancel and recorded as unexpected.
class ScriptedPrompter : public Prompter {
  public:
    enum Kind { kError, kWarning, kConfirm, kSave, kSaveReport, kOpenCoefficients };
    struct Shown {
        Kind kind;
        QString text;
        bool waitCursor;  // whether the hourglass was still shown
    };

    void ShowError(QWidget* parent, const QString& message) override;
    void ShowWarning(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    std::optional<QString> AskSaveFileName(QWidget* parent) override;
    std::optional<SaveFileAnswer> AskReportFileName(QWidget* parent,
                                                    const SaveFileQuestion& question) override;
    // Recorded as a warning; answered from installAnswers, else OK.
    bool OfferInstall(QWidget* parent, const QString& text) override;
    std::optional<QString> AskCoefficientFile(QWidget* parent) override;

    // Whether the user chooses "Nainštalovať koeficienty ..." in the missing-coefficients
    // warning.
    std::deque<bool> installAnswers;
    // A coefficient file picked in the open dialog, or nothing for Cancel.
    std::deque<std::optional<QString>> pickedCoefficientFiles;
    // Answers of the overwrite question.
    std::deque<bool> confirmAnswers;
    // A name typed into the real save dialog and accepted, or nothing for Cancel.
    std::deque<std::optional<QString>> typedFileNames;
    // A name typed into a report's save dialog with the filter chosen, or nothing for Cancel.
    std::deque<std::optional<SaveFileAnswer>> typedReportFiles;
    // The report questions asked, in order.
    std::vector<SaveFileQuestion> reportQuestions;

    std::vector<Shown> shown;
    int unexpected = 0;

    int Count(Kind kind) const;
    // The texts of one kind of box, in order.
    QStringList Texts(Kind kind) const;

  private:
    void Record(Kind kind, const QString& text);
    // The next answer typed in advance; nothing, counted as unexpected, when none is left.
    template <class T>
    std::optional<T> NextTyped(std::deque<std::optional<T>>& typed);
    static bool Accept(QFileDialog& dialog);
};

// A fresh directory made the current one for the life of the object.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// Restores the default locale when the test ends.
class LocaleScope {
  public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

  private:
    QLocale previous_;
};

// The program's settings in a file of the test's own for the life of the object; nothing is
// remembered before or after.
class SettingsScope {
  public:
    SettingsScope();
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;
    QString File() const { return dir_.filePath(QStringLiteral("vovazed-ider.ini")); }

  private:
    QTemporaryDir dir_;
};

// Runs `act` once on the modal dialog of type T as soon as it is shown, from inside its
// exec(). `act` must close the dialog; it should only collect what the test checks later.
template <class T>
class WhenModalShown {
  public:
    explicit WhenModalShown(std::function<void(T&)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    WhenModalShown(const WhenModalShown&) = delete;
    WhenModalShown& operator=(const WhenModalShown&) = delete;
    bool Ran() const { return ran_; }

  private:
    void Poll() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        timer_.stop();
        ran_ = true;
        act_(*dialog);
    }
    std::function<void(T&)> act_;
    QTimer timer_;
    bool ran_ = false;
};

// The control of a form by its name; the test ends if there is none.
template <class T>
T& Child(const QWidget& form, const QString& name) {
    T* child = form.findChild<T*>(name);
    if (child == nullptr) qFatal("no control %s", qPrintable(name));
    return *child;
}

// Every label, button, radio button, group title and drop-down item of a form is shown
// whole in its control. Returns the texts that are cut, with the room they lack.
QStringList CutTexts(const QWidget& form);

// Mnemonics of a form that two controls share, each as "Alt+E: V&ek:, &Export ...": buttons,
// check and radio boxes, labels and group titles, shown or not.
QStringList MnemonicClashes(const QWidget& form);

// The file's bytes.
QByteArray ReadAll(const QString& path);

}  // namespace vovazed::ui::test

// A Qt Test main with the application prepared as the program prepares it.
#define VOVAZED_UI_TEST_MAIN(TestClass)          \
    int main(int argc, char* argv[]) {           \
        vovazed::ui::test::IsolateUserFolders(); \
        QApplication app(argc, argv);            \
        vovazed::ui::PrepareApplication(app);    \
        TestClass test;                          \
        return QTest::qExec(&test, argc, argv);  \
    }
