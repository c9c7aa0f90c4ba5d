// The hourglass cursor for the life of a scope, restored however the scope is left.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace vovazed::ui {

class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vovazed::ui
