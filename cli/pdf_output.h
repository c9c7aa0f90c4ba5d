// --pdf and the book's PDF: drawn by the helper program vovazed-ider-pdf, the only part of the
// command line that loads Qt, and only when a PDF is written.
#pragma once

#include <string>
#include <vector>

#include "cli/pdf_job.h"
#include "series/number_format.h"
#include "series/series.h"

namespace vovazed::cli {

// The helper's file name. It is looked for beside the running program, then in the
// installation's library folder; the environment variable VOVAZED_IDER_PDF_HELPER names
// another one (for tests run from elsewhere).
inline constexpr const char* kPdfHelperName = "vovazed-ider-pdf";

// Writes the book of several series: a contents page with a line per series, then the pages of
// each series titled as its printout. Throws std::runtime_error with the reason of a failure;
// an existing file is then left as it was.
void WriteBookPdfFile(const std::string& path, const std::vector<PdfSeries>& series,
                      DecimalMark mark);

// The PDF bytes the helper draws for a job. Throws std::runtime_error naming the helper and
// its reason when it is missing or fails.
std::string DrawPdf(const PdfJob& job);

}  // namespace vovazed::cli
