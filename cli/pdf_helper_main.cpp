// vovazed-ider-pdf: the command line's PDF drawing, a program of its own so that only a run
// that writes a PDF loads Qt. Reads a job (cli/pdf_job.h) on its standard input and writes
// the PDF to its standard output; a failure is a line on its error output and status 1.
#include <QGuiApplication>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/pdf_document.h"
#include "cli/pdf_job.h"
#include "model/message_text.h"

namespace {

// Qt's own notes (a missing runtime directory, fonts) would only clutter the caller's errors;
// its critical messages still go through.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) qt_message_output(type, context, message);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::cerr << "vovazed-ider-pdf: takes no arguments; it reads its job on standard input\n";
        return 2;
    }
    // The whole job first: the caller writes it before it reads anything back.
    const std::string input{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
    try {
        const vovazed::cli::PdfJob job = vovazed::cli::DecodePdfJob(input);
        qInstallMessageHandler(QuietMessages);
        char program[] = "vovazed-ider-pdf";
        char platformOption[] = "-platform";
        char platform[] = "offscreen";
        char* qtArgv[] = {program, platformOption, platform, nullptr};
        int qtArgc = 3;
        const QGuiApplication app(qtArgc, qtArgv);
        const QByteArray pdf = vovazed::cli::DrawPdfJob(job);
        if (!WriteAll(STDOUT_FILENO, pdf.constData(), static_cast<std::size_t>(pdf.size()))) {
            std::cerr << "vovazed-ider-pdf: cannot write the PDF: "
                      << vovazed::SystemErrorText(errno) << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "vovazed-ider-pdf: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
