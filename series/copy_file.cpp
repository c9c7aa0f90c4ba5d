#include "series/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

#include "series/atomic_file.h"
#include "series/file_io.h"

namespace vovazed {

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

[[noreturn]] void Fail(const char* message) {
    throw InOutError(message);
}

// Where the copy goes: through a symbolic link to the file it names, so the link is kept.
std::filesystem::path ResolveTarget(const std::filesystem::path& destination) {
    struct stat st {};
    if (::lstat(destination.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return destination;
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(destination, ec);
    if (ec) Fail(kTargetOpenError);  // a dangling or looping link
    return resolved;
}

}  // namespace

// Unlike an in-place copy, the destination is never opened for writing: the data goes to a
// temporary file beside it that replaces it only when complete. A path is never shortened; an
// over-long one fails like any other unusable destination. The copy refuses to replace the
// source itself, whatever the spelling of the two paths.
void CopyFileLz(const std::filesystem::path& source, const std::filesystem::path& destination) {
    int error = 0;
    io::FileHandle in(io::OpenRegularFile(source, O_RDONLY, error));
    if (!in.IsOpen()) Fail(kSourceOpenError);
    CopyFileLz(in.Get(), destination);
}

void CopyFileLz(int source, const std::filesystem::path& destination) {
    struct stat sourceStat {};
    if (::fstat(source, &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode)) Fail(kSourceOpenError);
    if (!destination.has_filename()) Fail(kTargetOpenError);
    const std::filesystem::path target = ResolveTarget(destination);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) Fail(kTargetOpenError);  // too long, no access, ...
    // A file that could not be opened for writing in place is not replaced either.
    if (exists && (!S_ISREG(st.st_mode) ||
                   (st.st_dev == sourceStat.st_dev && st.st_ino == sourceStat.st_ino) ||
                   ::access(target.c_str(), W_OK) != 0))
        Fail(kTargetOpenError);

    std::optional<io::AtomicFile> out;
    try {
        out.emplace(target);
    } catch (const io::FileWriteError&) {
        Fail(kTargetOpenError);
    }

    std::array<char, 64 * 1024> buffer;
    try {
        for (off_t offset = 0;;) {
            const ssize_t n = ::pread(source, buffer.data(), buffer.size(), offset);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail(kCopyError);
            if (n == 0) break;
            out->Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            offset += n;
        }
        out->Commit();
    } catch (const io::FileWriteError&) {
        Fail(kCopyError);
    }
}

}  // namespace vovazed
