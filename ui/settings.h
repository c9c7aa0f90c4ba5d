// What the program remembers between runs: the last inputs, the folders last saved into and
// window sizes. Nothing is read or written until a store is chosen, so that windows made
// elsewhere (the dialog tests) start from their forms as designed.
#pragma once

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

// A window's size under `key`, and the size kept there, if any.
void SaveWindowSize(const QString& key, const QWidget& window);
std::optional<QSize> SavedWindowSize(const QString& key);

// A folder saved into last under `key`: "" when none is kept or it no longer exists.
void SaveFolder(const QString& key, const QString& filePath);
QString SavedFolder(const QString& key);

}  // namespace vovazed::ui
