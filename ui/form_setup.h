// What the three forms share beyond their .ui files: fixed size and place, drop-down
// height, the toolkit's button captions and glyphs.
#pragma once

class QColor;
class QComboBox;
class QDialog;
class QPushButton;

namespace vovazed::ui {

// Opens the dialog at its designed client size, which is also its least, lets it be resized
// and maximised, and centres it on the screen it will appear on.
void SetUpResizableDialog(QDialog& dialog);

// A colour of the forms made readable on `background`: on a dark background the same hue,
// lightened; on a light one the colour as it is.
QColor ReadableOn(const QColor& colour, const QColor& background);

// Centres the dialog on the screen it will appear on.
void CentreOnScreen(QDialog& dialog);

// Freezes the designed client size (a fixed dialog border) and centres the dialog on the
// screen it will appear on.
void SetUpFixedDialog(QDialog& dialog);

// The drop-down list shows `rows` items when dropped down. Styles such as Fusion otherwise
// open a popup with every item, ignoring the count.
void SetDropDownCount(QComboBox& combo, int rows);

// The toolkit's OK caption (translated) and the OK and cancel glyphs.
void MakeOkButton(QPushButton& button);
void MakeCancelButton(QPushButton& button);

}  // namespace vovazed::ui
