#include "ui/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vovazed::ui {

namespace {

enum class Store { kNone, kUser, kFile };
Store store = Store::kNone;
QString storeFile;

}  // namespace

void UseUserSettings() {
    store = Store::kUser;
    storeFile.clear();
}

void UseSettingsFile(const QString& path) {
    store = path.isEmpty() ? Store::kNone : Store::kFile;
    storeFile = path;
}

std::unique_ptr<QSettings> OpenSettings() {
    switch (store) {
        case Store::kUser:
            return std::make_unique<QSettings>(QStringLiteral("vovazed-ider"),
                                               QStringLiteral("vovazed-ider"));
        case Store::kFile:
            return std::make_unique<QSettings>(storeFile, QSettings::IniFormat);
        case Store::kNone:
            break;
    }
    return nullptr;
}

namespace {

QString WindowKey(const QString& key, const char* what) {
    return QStringLiteral("windows/%1/%2").arg(key, QLatin1String(what));
}

// Where the frame's corner lies along one side of the area: inside when it fits, else at
// the area's start.
int FitAlong(int position, int length, int start, int room) {
    return std::max(start, std::min(position, start + room - length));
}

}  // namespace

void SaveWindowPlace(const QString& key, const QWidget& window) {
    const auto settings = OpenSettings();
    if (!settings) return;
    // A maximised window is remembered at its normal size and place.
    const bool normal = !window.isMaximized() && !window.isFullScreen();
    const QSize size = normal ? window.size() : window.normalGeometry().size();
    if (!size.isValid() || size.isEmpty()) return;
    settings->setValue(WindowKey(key, "size"), size);
    const QMargins frame = FrameMargins(window);
    const QPoint corner =
        normal ? window.pos()
               : window.normalGeometry().topLeft() - QPoint(frame.left(), frame.top());
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved))
        settings->setValue(WindowKey(key, "position"), corner);
}

std::optional<WindowPlace> SavedWindowPlace(const QString& key) {
    const auto settings = OpenSettings();
    if (!settings) return std::nullopt;
    const QSize size = settings->value(WindowKey(key, "size")).toSize();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    WindowPlace place{size, std::nullopt};
    const QVariant position = settings->value(WindowKey(key, "position"));
    if (position.isValid()) place.position = position.toPoint();
    return place;
}

QMargins FrameMargins(const QWidget& window) {
    // Known once the window was shown, and still after it was hidden again.
    if (const QWindow* handle = window.window()->windowHandle()) {
        const QMargins real = handle->frameMargins();
        if (!real.isNull()) return real;
    }
    // A usual title bar and border.
    return QMargins(4, 30, 4, 4);
}

QRect FitIntoArea(const QRect& frame, const QSize& minimum, const QRect& available) {
    const QSize size = frame.size().boundedTo(available.size()).expandedTo(minimum);
    return QRect(QPoint(FitAlong(frame.x(), size.width(), available.x(), available.width()),
                        FitAlong(frame.y(), size.height(), available.y(), available.height())),
                 size);
}

SideBySide BesideArea(const QRect& anchor, const QSize& size, const QSize& minimum,
                      const QRect& available) {
    constexpr int kGap = 8;
    const int rightRoom = available.right() - anchor.right() - kGap;
    const int leftRoom = anchor.left() - available.left() - kGap;
    const QRect fitted = FitIntoArea(QRect(anchor.topLeft(), size), minimum, available);
    const int least = std::max(minimum.width(), 1);
    const int wanted = std::max(fitted.width(), least);
    // At its full width on a side that has the room.
    for (const bool right : {true, false}) {
        const int room = right ? rightRoom : leftRoom;
        if (room < wanted) continue;
        const int left = right ? anchor.right() + 1 + kGap : anchor.left() - kGap - wanted;
        return {anchor, QRect(left, fitted.top(), wanted, fitted.height())};
    }
    // Else the anchor moves towards the farther edge, just as far as the window needs, and the
    // window is made narrower only where the area is narrower than both side by side.
    const bool right = rightRoom >= leftRoom;
    const int pairRoom = available.width() - anchor.width() - kGap;
    if (pairRoom >= least) {
        const int width = std::min(wanted, pairRoom);
        QRect moved = anchor;
        QRect window(0, fitted.top(), width, fitted.height());
        if (right) {
            moved.moveLeft(available.right() + 1 - width - kGap - anchor.width());
            window.moveLeft(moved.right() + 1 + kGap);
        } else {
            moved.moveLeft(available.left() + width + kGap);
            window.moveLeft(available.left());
        }
        return {moved, window};
    }
    // Too little room even so: at its least, as far to the roomier side as the area allows.
    const QSize smallest(std::min(fitted.width(), least), fitted.height());
    const int left = right ? available.right() + 1 - smallest.width() : available.left();
    return {anchor, FitIntoArea(QRect(QPoint(left, fitted.top()), smallest), minimum, available)};
}

QRect AvailableArea(const QWidget& window, std::optional<QPoint> point) {
    const QScreen* screen = point ? QGuiApplication::screenAt(*point) : nullptr;
    if (screen == nullptr && window.parentWidget() != nullptr)
        screen = window.parentWidget()->screen();
    if (screen == nullptr) screen = window.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

namespace {

// The least size the window allows; its layout sets that once it is activated, unless the
// window set one of its own.
QSize LeastSize(QWidget& window) {
    if (QLayout* layout = window.layout()) layout->activate();
    return window.minimumSize();
}

void SetFrameGeometry(QWidget& window, const QRect& frame, const QMargins& margins) {
    window.resize(frame.size().shrunkBy(margins).expandedTo(window.minimumSize()));
    window.move(frame.topLeft());
}

}  // namespace

void PlaceBeside(QWidget& window, QWidget& anchor) {
    // The same desktop draws both frames.
    const QMargins margins = FrameMargins(anchor);
    const SideBySide places = BesideArea(anchor.frameGeometry(), window.size().grownBy(margins),
                                         LeastSize(window).grownBy(margins), AvailableArea(anchor));
    if (places.anchor != anchor.frameGeometry()) anchor.move(places.anchor.topLeft());
    SetFrameGeometry(window, places.window, margins);
}

void RestoreWindowPlace(const QString& key, QWidget& window, const QSize& size,
                        std::optional<QRect> available) {
    const std::optional<WindowPlace> saved = SavedWindowPlace(key);
    const QMargins margins = FrameMargins(window);
    // A window of fixed size keeps it.
    const QSize client = (saved ? saved->size : size).boundedTo(window.maximumSize());
    QRect frame(QPoint(), client.grownBy(margins));
    const std::optional<QPoint> position = saved ? saved->position : std::nullopt;
    // The screen that holds the middle of the title bar, where one is still there.
    if (!available)
        available = AvailableArea(
            window, position ? std::optional<QPoint>(*position + QPoint(frame.width() / 2, 8))
                             : std::nullopt);
    if (position)
        frame.moveTopLeft(*position);
    else
        frame.moveCenter(available->center());
    SetFrameGeometry(window, FitIntoArea(frame, LeastSize(window).grownBy(margins), *available),
                     margins);
}

void SaveFolder(const QString& key, const QString& filePath) {
    if (auto settings = OpenSettings())
        settings->setValue(QStringLiteral("folders/%1").arg(key),
                           QFileInfo(filePath).absolutePath());
}

QString SavedFolder(const QString& key) {
    if (auto settings = OpenSettings()) {
        const QString folder = settings->value(QStringLiteral("folders/%1").arg(key)).toString();
        if (!folder.isEmpty() && QDir(folder).exists()) return folder;
    }
    return {};
}

}  // namespace vovazed::ui
