// A spin edit that changes only by its arrows (buttons, arrow keys, wheel): no typing.
#pragma once

#include <QSpinBox>

namespace vovazed::ui {

class ArrowSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    explicit ArrowSpinBox(QWidget* parent = nullptr);
};

}  // namespace vovazed::ui
