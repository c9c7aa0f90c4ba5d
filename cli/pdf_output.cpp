#include "cli/pdf_output.h"

#include <cstdlib>
#include <stdexcept>

#include "cli/helper_process.h"
#include "cli/interrupt.h"
#include "model/message_text.h"
#include "series/atomic_file.h"

#ifndef VOVAZED_HELPER_FROM_BINDIR
#define VOVAZED_HELPER_FROM_BINDIR "../libexec/vovazed-ider"
#endif

namespace vovazed::cli {

bool CanWritePdf() {
#ifdef VOVAZED_CLI_PDF
    return true;
#else
    return false;
#endif
}

namespace {

std::filesystem::path PdfHelper() {
    if (const char* named = std::getenv("VOVAZED_IDER_PDF_HELPER"); named && *named) {
        CheckHelper(named);
        return named;
    }
    return FindHelper(kPdfHelperName, VOVAZED_HELPER_FROM_BINDIR);
}

// The helper's reason is its last line (Qt may print notes before it), shown as text.
std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of("\r\n ");
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return EscapedText(std::string_view(text).substr(from, end + 1 - from), 200);
}

// A PDF ends with its end-of-file mark, perhaps followed by a line end; anything else after
// it is not the helper's drawing.
bool CompletePdf(const std::string& bytes) {
    if (!bytes.starts_with("%PDF-")) return false;
    const std::size_t end = bytes.find_last_not_of("\r\n");
    constexpr std::string_view kEnd = "%%EOF";
    return end != std::string::npos && end + 1 >= kEnd.size() &&
           std::string_view(bytes).substr(end + 1 - kEnd.size(), kEnd.size()) == kEnd;
}

}  // namespace

std::string DrawPdf(const PdfJob& job, const std::atomic<bool>* cancel) {
    const std::filesystem::path helper = PdfHelper();
    HelperLimits limits;
    // Drawing a series takes well under a second; a slow machine gets plenty more.
    limits.deadline = std::chrono::seconds(30 + 5 * static_cast<int>(job.series.size()));
    std::string reason;
    try {
        HelperResult result = RunHelper(helper, EncodePdfJob(job), limits, cancel);
        if (result.exitStatus == 0 && CompletePdf(result.output)) return std::move(result.output);
        reason = LastLine(result.errors);
        if (reason.empty())
            reason = result.signal != 0 ? "ended by signal " + std::to_string(result.signal)
                     : result.exitStatus != 0
                         ? "exit status " + std::to_string(result.exitStatus)
                         : "its output is no complete PDF (its end is missing)";
    } catch (const Interrupted&) {
        throw;
    } catch (const std::runtime_error& e) {
        reason = e.what();
    }
    throw std::runtime_error("the PDF helper " + PathText(helper.string()) + " failed: " + reason);
}

}  // namespace vovazed::cli
