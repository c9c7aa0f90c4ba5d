#include "ui/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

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

void SaveWindowSize(const QString& key, const QWidget& window) {
    if (auto settings = OpenSettings()) {
        // A maximised window is remembered at its normal size.
        const QSize size = window.isMaximized() || window.isFullScreen()
                               ? window.normalGeometry().size()
                               : window.size();
        if (size.isValid()) settings->setValue(QStringLiteral("windows/%1/size").arg(key), size);
    }
}

std::optional<QSize> SavedWindowSize(const QString& key) {
    if (auto settings = OpenSettings()) {
        const QSize size = settings->value(QStringLiteral("windows/%1/size").arg(key)).toSize();
        if (size.isValid() && !size.isEmpty()) return size;
    }
    return std::nullopt;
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
