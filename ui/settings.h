// What the program remembers between runs: the last inputs, the folders last saved into and
// the windows' sizes and places; and where windows open, always within the screen. Nothing is
// read or written until a store is chosen, so that windows made elsewhere (the dialog tests)
// start from their forms as designed.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QSettings;
class QWidget;

namespace vovazed::ui {

// The user's settings of the program (vovazed-ider/vovazed-ider.conf in the configuration
// folder on Linux).
void UseUserSettings();
// An INI file of its own; an empty path stops all remembering.
void UseSettingsFile(const QString& path);

// The chosen store, or nothing when none is chosen.
std::unique_ptr<QSettings> OpenSettings();

// A window's size and place under `key` (its normal ones when it is maximised), and what is
// kept there: the size, and the frame's top left corner when one was kept.
struct WindowPlace {
    QSize size;
    std::optional<QPoint> position;
};
void SaveWindowPlace(const QString& key, const QWidget& window);
std::optional<WindowPlace> SavedWindowPlace(const QString& key);

// The room a window's frame (title bar and borders) takes around its client area: the real one
// once the window is shown, else a usual one.
QMargins FrameMargins(const QWidget& window);

// A window's frame `frame` fitted into `available` (a screen's available area): no larger than
// the area, though never smaller than `minimum`, and moved so that it lies inside; along a
// side where it is larger even at its least, it starts where the area starts, so that its
// title bar stays in reach.
QRect FitIntoArea(const QRect& frame, const QSize& minimum, const QRect& available);

// The frames of a window of size `size` placed beside `anchor`'s frame within `available`: at
// its full width to its right, else to its left; where neither side has that room, `anchor`
// moves towards the farther edge just enough for it; only where the area is narrower than both
// side by side is the window made narrower (down to `minimum`), `anchor` then at the edge; where
// even that fails, the window goes at its least to the side with more room, covering as little
// of `anchor` as it can. Tops are aligned where the area allows.
struct SideBySide {
    QRect anchor;
    QRect window;
};
SideBySide BesideArea(const QRect& anchor, const QSize& size, const QSize& minimum,
                      const QRect& available);

// The available area of the screen at `point`, else of the screen of `window`'s parent (or of
// `window` itself), else of the primary screen.
QRect AvailableArea(const QWidget& window, std::optional<QPoint> point = std::nullopt);

// Places `window` (not yet shown) as it was kept under `key`, or at `size` centred when nothing
// was kept, fitted into `available` (by default the available area of its screen). Every
// window that remembers its place opens through here.
void RestoreWindowPlace(const QString& key, QWidget& window, const QSize& size,
                        std::optional<QRect> available = std::nullopt);

// Places `window` (not yet shown) beside `anchor` as BesideArea says, from its present size,
// within the available area of `anchor`'s screen; `anchor` may move aside.
void PlaceBeside(QWidget& window, QWidget& anchor);

// A folder saved into last under `key`: "" when none is kept or it no longer exists.
void SaveFolder(const QString& key, const QString& filePath);
QString SavedFolder(const QString& key);

}  // namespace vovazed::ui
