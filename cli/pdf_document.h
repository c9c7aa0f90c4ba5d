// The helper's drawing: the PDF of a job, as the printout draws a series.
#pragma once

#include <QByteArray>

#include "cli/pdf_job.h"

namespace vovazed::cli {

// The PDF of one series, or of a book: a contents page with a line per series ("Bonita: 24"
// and its first page), then each series' pages, numbered through the book. Needs a
// QGuiApplication; throws std::runtime_error when painting fails.
QByteArray DrawPdfJob(const PdfJob& job);

}  // namespace vovazed::cli
