// The floor of a batch run: only reading a file and writing the same bytes to another through
// the atomic file writer, in the blocks the batch reads.
//   batch_floor INPUT OUTPUT
#include <fcntl.h>

#include <iostream>
#include <string>

#include "series/atomic_file.h"
#include "series/file_io.h"

int main(int argc, char** argv) {
    using namespace vovazed::io;
    if (argc != 3) {
        std::cerr << "usage: batch_floor INPUT OUTPUT\n";
        return 2;
    }
    int error = 0;
    const FileHandle in(OpenRegularFile(argv[1], O_RDONLY, error));
    if (!in.IsOpen()) {
        std::cerr << argv[1] << ": " << ErrorText(error) << '\n';
        return 1;
    }
    try {
        AtomicFile out(argv[2]);
        std::string block(256 * 1024, '\0');
        for (off_t offset = 0;;) {
            std::size_t got = 0;
            if (const int e = ReadAt(in.Get(), block.data(), block.size(), offset, got)) {
                std::cerr << argv[1] << ": " << ErrorText(e) << '\n';
                return 1;
            }
            if (got == 0) break;
            out.Write(std::string_view(block.data(), got));
            offset += static_cast<off_t>(got);
        }
        out.Commit();
    } catch (const FileWriteError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
