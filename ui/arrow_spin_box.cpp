#include "ui/arrow_spin_box.h"

#include <QLineEdit>

namespace vovazed::ui {

ArrowSpinBox::ArrowSpinBox(QWidget* parent) : QSpinBox(parent) {
    // Only the text is read-only: a read-only spin box would disable its arrows as well.
    lineEdit()->setReadOnly(true);
}

}  // namespace vovazed::ui
