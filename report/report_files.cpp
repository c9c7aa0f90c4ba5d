#include "report/report_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>

#include "series/atomic_file.h"

namespace vovazed::ui {

QString CannotWriteText(const QString& path, const QString& reason) {
    return QStringLiteral("Súbor „%1“ sa nedá zapísať: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString WriteFailureReason(int error) {
    switch (error) {
        case io::kNotRegularFile:
            return QStringLiteral(
                "nie je to obyčajný súbor (je to odkaz, priečinok, rúra alebo "
                "zariadenie)");
        case io::kFileBusy:
            return QStringLiteral("súbor práve zapisuje iný program, skúste to znova");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("na disku nie je miesto");
        case EFBIG:
            return QStringLiteral("súbor by bol väčší, ako je dovolené");
        case ENAMETOOLONG:
            return QStringLiteral("názov súboru je príliš dlhý");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("priečinok neexistuje");
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("prístup zamietnutý");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Qt's own save file buffers and reports a failed write only on commit, and on some versions
// not at all; so the content is made in memory and written by the program's one file writer,
// which checks every step before it renames the file into place.
void WriteFileSafely(const QString& path, const std::function<QString(QIODevice&)>& write) {
    QByteArray content;
    {
        QBuffer buffer(&content);
        buffer.open(QIODevice::WriteOnly);
        const QString reason = write(buffer);
        if (!reason.isEmpty()) throw ReportFileError(path, reason);
    }
    try {
        io::WriteFileAtomically(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                std::string_view(content.constData(), content.size()));
    } catch (const io::FileWriteError& e) {
        throw ReportFileError(path, e.Error() != 0 ? WriteFailureReason(e.Error())
                                                   : QString::fromStdString(e.Reason()));
    }
}

DecimalMark DecimalMarkOf(const QLocale& locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? DecimalMark::kComma : DecimalMark::kPoint;
}

}  // namespace vovazed::ui
