// --pdf and the book's PDF: drawn by the helper program vovazed-ider-pdf, the only part of the
// command line that loads Qt, and only when a PDF is written.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "cli/pdf_job.h"
#include "series/number_format.h"
#include "series/series.h"

namespace vovazed::cli {

// Whether this build writes PDF files (--pdf): only with the helper, which needs Qt.
bool CanWritePdf();

// The helper's file name. It is looked for beside the running program, then in the
// installation's library folder; the environment variable VOVAZED_IDER_PDF_HELPER names
// another one (for tests run from elsewhere).
inline constexpr const char* kPdfHelperName = "vovazed-ider-pdf";

// The PDF bytes the helper draws for a job: complete (its end-of-file mark present), within a
// deadline that grows with the job's series, of at most 128 MiB. Throws std::runtime_error
// naming the helper and its reason when it is missing, fails or passes a limit (it is ended
// then), and Interrupted when `cancel` is raised.
std::string DrawPdf(const PdfJob& job, const std::atomic<bool>* cancel = nullptr);

}  // namespace vovazed::cli
