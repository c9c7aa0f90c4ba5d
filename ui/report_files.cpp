/*
 * Replaces a file only once its new content is complete, and reports failures as ReportFileError
 * with path and reason.
 */
#include "ui/report_files.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>

namespace vovazed::ui {

QString CannotWriteText(const QString& path, const QString& reason) {
    // Both values are inserted in one call, so a "%2" inside the path is not replaced.
    return QStringLiteral("Súbor „%1“ sa nedá zapísať: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

void WriteFileSafely(const QString& path, const std::function<QString(QIODevice&)>& write) {
    // The content goes to a temporary file; the target stays untouched until commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw ReportFileError(path, file.errorString());
    const QString reason = write(file);
    if (!reason.isEmpty()) {
        file.cancelWriting();
        throw ReportFileError(path, reason);
    }
    if (!file.commit()) throw ReportFileError(path, file.errorString());
}

DecimalMark DecimalMarkOf(const QLocale& locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? DecimalMark::kComma : DecimalMark::kPoint;
}

}  // namespace vovazed::ui
