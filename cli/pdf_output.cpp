#include "cli/pdf_output.h"

#include <cstdlib>
#include <stdexcept>

#include "cli/helper_process.h"
#include "series/atomic_file.h"

#ifndef VOVAZED_HELPER_FROM_BINDIR
#define VOVAZED_HELPER_FROM_BINDIR "../libexec/vovazed-ider"
#endif

namespace vovazed::cli {

namespace {

std::filesystem::path PdfHelper() {
    if (const char* named = std::getenv("VOVAZED_IDER_PDF_HELPER"); named && *named) return named;
    std::filesystem::path helper = FindHelper(kPdfHelperName, VOVAZED_HELPER_FROM_BINDIR);
    if (helper.empty())
        throw std::runtime_error(std::string("the PDF helper ") + kPdfHelperName +
                                 " is not installed beside the program");
    return helper;
}

// The helper's reason is its last line (Qt may print notes before it).
std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of("\r\n ");
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end + 1 - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

std::string DrawPdf(const PdfJob& job) {
    const std::filesystem::path helper = PdfHelper();
    HelperResult result = RunHelper(helper, EncodePdfJob(job));
    if (result.exitStatus == 0 && result.output.starts_with("%PDF-"))
        return std::move(result.output);
    std::string reason = LastLine(result.errors);
    if (reason.empty())
        reason = result.signal != 0 ? "ended by signal " + std::to_string(result.signal)
                                    : "exit status " + std::to_string(result.exitStatus);
    throw std::runtime_error("the PDF helper " + helper.string() + " failed: " + reason);
}

namespace {

void WritePdf(const std::string& path, const PdfJob& job) {
    const std::string pdf = DrawPdf(job);
    try {
        io::WriteFileAtomically(path, pdf);
    } catch (const io::FileWriteError& e) {
        throw std::runtime_error(e.Reason());  // the caller names the file
    }
}

}  // namespace

void WriteBookPdfFile(const std::string& path, const std::vector<PdfSeries>& series,
                      DecimalMark mark) {
    WritePdf(path, PdfJob{PdfJob::Kind::kBook, mark, series});
}

}  // namespace vovazed::cli
