/*
 * Answers the program's prompts from a script and checks forms for unreadable texts and clashing
 * keys. Each prompt is first recorded in a shared list, then answered from the front of the queue
 * for its kind, so a test fills the queues before acting and inspects the record afterwards. File
 * questions go on to drive the real dialogs with the scripted name. Two scope objects redirect the
 * current directory and the settings file, which are shared by the whole process, for as long as
 * they live. The form checks return lists of problems, empty when there are none.
 */
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include "ui/settings.h"

namespace vovazed::ui::test {

// The override cursor is noted at the moment of the prompt, so a test can tell whether a box came
// up while a wait cursor was still set.
void ScriptedPrompter::Record(Kind kind, const QString& text) {
    shown.push_back({kind, text, QApplication::overrideCursor() != nullptr});
}

void ScriptedPrompter::ShowError(QWidget*, const QString& message) {
    // Records the text after ErrorBoxText has processed it, not the bare message.
    Record(kError, ErrorBoxText(message));
}

void ScriptedPrompter::ShowWarning(QWidget*, const QString& text) {
    Record(kWarning, text);
}

// A question the script didn't foresee is declined and counted in unexpected, so the run continues
// and the test can still detect it.
bool ScriptedPrompter::Confirm(QWidget*, const QString& text) {
    Record(kConfirm, text);
    if (confirmAnswers.empty()) {
        ++unexpected;
        return false;
    }
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

// An empty result has two sources: a scripted nullopt, which plays a user cancelling, and an
// exhausted queue, which also raises unexpected. Callers treat both as a cancel.
template <class T>
std::optional<T> ScriptedPrompter::NextTyped(std::deque<std::optional<T>>& typed) {
    if (typed.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    const std::optional<T> next = typed.front();
    typed.pop_front();
    return next;
}

// The real dialog, typed into and accepted, so that its options take effect.
bool ScriptedPrompter::Accept(QFileDialog& dialog) {
    // QFileDialog::accept is protected, but QDialog::accept is public and virtual, so the call
    // through the base still reaches the override. That override may refuse the name and leave the
    // dialog open, hence the look at the result.
    static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as the Save button
    return dialog.result() == QDialog::Accepted;
}

std::optional<QString> ScriptedPrompter::AskSaveFileName(QWidget* parent) {
    Record(kSave, {});
    // The script is consulted before a dialog is built, so a cancel never creates one.
    const std::optional<QString> typed = NextTyped(typedFileNames);
    if (!typed) return std::nullopt;
    const auto dialog = MakeSaveDialog(parent);
    dialog->selectFile(*typed);
    if (!Accept(*dialog)) return std::nullopt;
    return AcceptedFileName(*dialog);
}

std::optional<SaveFileAnswer> ScriptedPrompter::AskReportFileName(
    QWidget* parent, const SaveFileQuestion& question) {
    Record(kSaveReport, question.caption);
    // The whole question is kept as well, since the record holds only its caption.
    reportQuestions.push_back(question);
    const std::optional<SaveFileAnswer> typed = NextTyped(typedReportFiles);
    if (!typed) return std::nullopt;
    const auto dialog = MakeReportSaveDialog(parent, question);
    // The scripted filter is an index into the question's filters; value() yields an empty string
    // for an index out of range instead of failing.
    dialog->selectNameFilter(question.filters.value(typed->filter));
    dialog->selectFile(typed->path);
    if (!Accept(*dialog)) return std::nullopt;
    return AcceptedReportFile(*dialog, question);
}

// The box is built and searched for the install button but never run. A missing button counts as
// unexpected. The prompt is recorded as a warning, so it appears in the warning counts. Unlike
// Confirm, an empty answer queue simply declines without being counted.
bool ScriptedPrompter::OfferInstall(QWidget* parent, const QString& text) {
    // The box as the desktop shows it, with the install button.
    const auto box = MakeOfferInstallBox(parent, text);
    bool offered = false;
    for (QAbstractButton* button : box->buttons())
        offered |= button->text() == QString::fromUtf8(kInstallCaption);
    if (!offered) ++unexpected;
    Record(kWarning, text);
    if (installAnswers.empty()) return false;
    const bool install = installAnswers.front();
    installAnswers.pop_front();
    return install;
}

std::optional<QString> ScriptedPrompter::AskCoefficientFile(QWidget* parent) {
    Record(kOpenCoefficients, QString());
    const std::optional<QString> picked = NextTyped(pickedCoefficientFiles);
    if (!picked) return std::nullopt;
    const auto dialog = MakeCoefficientFileDialog(parent);
    dialog->selectFile(*picked);
    if (!Accept(*dialog)) return std::nullopt;
    // value(0) gives an empty name rather than failing if the dialog reports no file.
    return dialog->selectedFiles().value(0);
}

int ScriptedPrompter::Count(Kind kind) const {
    return static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                          [kind](const Shown& s) { return s.kind == kind; }));
}

QStringList ScriptedPrompter::Texts(Kind kind) const {
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == kind) texts << s.text;
    return texts;
}

// The old directory is read in the initialiser list, before the body changes it.
ScratchDirectory::ScratchDirectory() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}

ScratchDirectory::~ScratchDirectory() {
    // The destructor body runs before the members are destroyed, so dir_ is no longer the current
    // directory when it goes.
    QDir::setCurrent(previous_);
}

SettingsScope::SettingsScope() {
    UseSettingsFile(File());
}

SettingsScope::~SettingsScope() {
    UseSettingsFile(QString());
}

// Compares the pixels each text needs with the room its widget gives it, and reports the texts
// that don't fit. Hidden children are measured too. Sizes are final only after layout, so show the
// form first.
QStringList CutTexts(const QWidget& form) {
    QStringList cut;
    // An exact fit passes. A report reads like: OKBtn "OK": needs 30, has 25.
    const auto check = [&cut](const QWidget& widget, const QString& text, int need, int room) {
        if (need > room)
            cut << QStringLiteral("%1 \"%2\": needs %3, has %4")
                       .arg(widget.objectName(), text)
                       .arg(need)
                       .arg(room);
    };
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        // A wrapping label needs the height of its lines at its width.
        if (label->wordWrap()) {
            // Width can't be exceeded by wrapping lines, so only the height is checked.
            check(*label, label->text() + QStringLiteral(" (lines)"),
                  label->heightForWidth(label->width()), label->height());
            continue;
        }
        // Line by line where it has several.
        const QStringList lines = label->text().split(u'\n');
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        check(*label, label->text(), widest, room.width());
        // The first line takes the font height and each further one the line spacing: three lines
        // at 13 and 14 pixels need 13 + 2 * 14 = 41.
        check(*label, label->text() + QStringLiteral(" (height)"),
              metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing(),
              room.height());
    }
    for (const QPushButton* button : form.findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // The style is asked for the contents area, so borders and padding are not counted as
        // room.
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int need = button->fontMetrics().horizontalAdvance(button->text());
        // A 60 pixel text with a 16 pixel icon needs 60 + 16 + 4 = 80.
        if (!button->icon().isNull()) need += button->iconSize().width() + 4;
        check(*button, button->text(), need, room.width());
    }
    for (const QRadioButton* radio : form.findChildren<QRadioButton*>()) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect room =
            radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        check(*radio, radio->text(), radio->fontMetrics().horizontalAdvance(radio->text()),
              room.width());
    }
    for (const QGroupBox* group : form.findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect room = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxLabel, group);
        // The style's label rectangle may reach past the box, so the room is also limited by the
        // group's right edge: at most 92 pixels for a width of 100 and a left offset of 8.
        check(*group, group->title(), group->fontMetrics().horizontalAdvance(group->title()),
              std::min(room.width(), group->width() - room.left()));
    }
    for (const QComboBox* combo : form.findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        // The chosen item is read in the closed field, the others in the open list, which may
        // be made wider than the field.
        const int list = std::max(room.width(), combo->view()->minimumWidth() - 8);
        // With no current item the index is -1, and every item is measured against the open list.
        for (int i = 0; i < combo->count(); ++i)
            check(*combo, combo->itemText(i),
                  combo->fontMetrics().horizontalAdvance(combo->itemText(i)),
                  i == combo->currentIndex() ? room.width() : list);
    }
    for (const QListWidget* list : form.findChildren<QListWidget*>()) {
        for (int i = 0; i < list->count(); ++i) {
            const QRect item = list->visualItemRect(list->item(i));
            check(*list, list->item(i)->text(),
                  list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                  list->viewport()->width() - 6);  // the item's text margins
            check(*list, list->item(i)->text() + QStringLiteral(" (height)"),
                  list->fontMetrics().height(), item.height());
        }
    }
    return cut;
}

// Groups captions by their Alt key and reports keys claimed more than once, in the form "Alt+B:
// first, second". QMap keeps the keys sorted, so the report order is stable.
QStringList MnemonicClashes(const QWidget& form) {
    QMap<QString, QStringList> byKey;
    const auto add = [&byKey](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        // A text without a mnemonic gives an empty sequence; without this test all such texts
        // would be reported as one clash.
        if (!key.isEmpty()) byKey[key.toString()] << text;
    };
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) add(button->text());
    for (const QLabel* label : form.findChildren<QLabel*>()) add(label->text());
    for (const QGroupBox* group : form.findChildren<QGroupBox*>()) add(group->title());
    QStringList clashes;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it.value().size() > 1)
            clashes << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    return clashes;
}

// A file that can't be opened reads as empty, so the result alone doesn't tell a missing file from
// an empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace vovazed::ui::test
