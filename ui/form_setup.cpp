#include "ui/form_setup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace vovazed::ui {

void SetUpFixedDialog(QDialog& dialog) {
    dialog.setFixedSize(dialog.size());
    dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    const QWidget* parent = dialog.parentWidget();
    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame(QPoint(), dialog.size());
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
}

void SetDropDownCount(QComboBox& combo, int rows) {
    combo.setMaxVisibleItems(rows);
    combo.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

void MakeOkButton(QPushButton& button) {
    button.setText(QCoreApplication::translate("QPlatformTheme", "OK"));
    button.setIcon(button.style()->standardIcon(QStyle::SP_DialogOkButton));
}

void MakeCancelButton(QPushButton& button) {
    button.setIcon(button.style()->standardIcon(QStyle::SP_DialogCancelButton));
}

}  // namespace vovazed::ui
