#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>

#include "cli/subcommands.h"

int main(int argc, char** argv) {
    // A closed standard stream would hand its number to the next file opened, and the
    // printed series would land in the table file: hold each one with /dev/null instead,
    // and report the closed standard output as the failure it is.
    bool outputClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == 1) outputClosed = true;
        const int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (held != fd) return 1;
    }
    // Past a file-size limit a write fails with EFBIG, which is reported, and the temporary
    // file goes, instead of the signal ending the program silently halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = vovazed::cli::Run(args, std::cout, std::cerr);
    if (outputClosed && status == 0) {
        std::cerr << "vovazed-ider-cli: cannot write the standard output: it is closed\n";
        return 1;
    }
    return status;
}
