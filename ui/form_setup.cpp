/*
 * Adjusts dialogs and widgets that already exist and keeps no state of its own. Both dialog
 * set-ups take the size at the moment of the call as the designed one, so they must run after the
 * form is loaded, and both end by centring.
 */
#include "ui/form_setup.h"

#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace vovazed::ui {

void CentreOnScreen(QDialog& dialog) {
    const QWidget* parent = dialog.parentWidget();
    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen the dialog stays where it is.
    if (screen == nullptr) return;
    QRect frame(QPoint(), dialog.size());
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
}

void SetUpFixedDialog(QDialog& dialog) {
    dialog.setFixedSize(dialog.size());
    dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    CentreOnScreen(dialog);
}

void SetUpResizableDialog(QDialog& dialog) {
    dialog.setMinimumSize(dialog.size());
    dialog.setWindowFlag(Qt::WindowMaximizeButtonHint);
    dialog.setSizeGripEnabled(true);
    CentreOnScreen(dialog);
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
    if (background.lightnessF() >= 0.5) return colour;
    const QColor hsl = colour.toHsl();
    // Lightness 0.3 is raised to 0.8, while 0.9 stays; alpha is kept.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                            std::max<float>(hsl.lightnessF(), 0.8f), hsl.alphaF());
}

void SetDropDownCount(QComboBox& combo, int rows) {
    combo.setMaxVisibleItems(rows);
    // Turns off the popup style that ignores the row count; replaces any style sheet set on the
    // combo before.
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
