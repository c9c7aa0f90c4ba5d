// Writing report files so that a failure loses nothing: the new content replaces the file only
// once it was written completely; until then an existing file stays as it was.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

#include "series/number_format.h"

class QIODevice;
class QLocale;

namespace vovazed::ui {

// "Súbor „path“ sa nedá zapísať: reason"
QString CannotWriteText(const QString& path, const QString& reason);

// A report file that could not be written; the message names the file and the reason.
class ReportFileError : public std::runtime_error {
  public:
    ReportFileError(const QString& path, const QString& reason)
        : std::runtime_error(CannotWriteText(path, reason).toStdString()),
          path_(path),
          reason_(reason) {}
    const QString& Path() const { return path_; }
    const QString& Reason() const { return reason_; }

  private:
    QString path_;
    QString reason_;
};

// Lets `write` fill the new content and puts it in place through io::AtomicFile: written,
// flushed and synced in a temporary file beside `path`, then renamed over it; a link, folder,
// pipe or device at `path` is refused. `write` reports its own failure by returning a reason
// (empty when all went well). Throws ReportFileError.
void WriteFileSafely(const QString& path, const std::function<QString(QIODevice&)>& write);

// The reason of a failed write (an errno, io::kNotRegularFile or io::kFileBusy) for a message.
QString WriteFailureReason(int error);

// The decimal mark of a locale: a comma where its decimal point is ",".
DecimalMark DecimalMarkOf(const QLocale& locale);

}  // namespace vovazed::ui
