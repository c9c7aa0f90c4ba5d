// The floor of a batch run: only reading the input and writing as many bytes as the batch's
// output through the atomic file writer, in the blocks the batch reads.
//   batch_floor INPUT OUTPUT [BYTES]   (BYTES: how much to write; default the input's size)
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "series/atomic_file.h"
#include "series/file_io.h"

int main(int argc, char** argv) {
    using namespace vovazed::io;
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: batch_floor INPUT OUTPUT [BYTES]\n";
        return 2;
    }
    int error = 0;
    const FileHandle in(OpenRegularFile(argv[1], O_RDONLY, error));
    if (!in.IsOpen()) {
        std::cerr << argv[1] << ": " << ErrorText(error) << '\n';
        return 1;
    }
    struct stat st {};
    ::fstat(in.Get(), &st);
    const double size = std::max<double>(1, static_cast<double>(st.st_size));
    const double total = argc == 4 ? std::stod(argv[3]) : size;
    try {
        AtomicFile out(argv[2]);
        std::string block(256 * 1024, '\0');
        double read = 0, written = 0;
        for (off_t offset = 0;;) {
            std::size_t got = 0;
            if (const int e = ReadAt(in.Get(), block.data(), block.size(), offset, got)) {
                std::cerr << argv[1] << ": " << ErrorText(e) << '\n';
                return 1;
            }
            if (got == 0) break;
            offset += static_cast<off_t>(got);
            read += static_cast<double>(got);
            // The share of the output that this much input stands for.
            while (written < total * read / size) {
                const auto n = static_cast<std::size_t>(
                    std::min<double>(static_cast<double>(got), total * read / size - written + 1));
                out.Write(std::string_view(block.data(), n));
                written += static_cast<double>(n);
            }
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
