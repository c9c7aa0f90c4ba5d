// Helpers for the tests of the table file and the copy: a scratch directory, file contents,
// descriptor counts, a child process whose files cannot grow, and an independent dBase reader.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vovazed::test {

// A fresh directory, removed with everything in it when the object goes.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Sets an environment variable for the life of the object (each test runs in a process of
// its own under CTest; the old value comes back for runs of the whole program).
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A scratch home for yield tables: the user's in data/, the system's in sys/.
struct TableHome {
    ScratchDir dir;
    ScopedEnv data{"XDG_DATA_HOME", (dir / "data").string()};
    ScopedEnv dirs{"XDG_DATA_DIRS", (dir / "sys").string()};
    std::filesystem::path User() const { return dir / "data/vovazed-ider/tables"; }
    std::filesystem::path System() const { return dir / "sys/vovazed-ider/tables"; }
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Names in a directory, sorted.
std::vector<std::string> DirectoryEntries(const std::filesystem::path& directory);

// Number of file descriptors the process has open.
int OpenDescriptorCount();

// What a body run in a child process reported.
struct ChildResult {
    std::string message;    // the text of the exception it threw, or "no error"
    int leakedDescriptors;  // descriptors open after the body that were not open before
};

// Runs body in a forked child whose files cannot grow beyond `limit` bytes (SIGXFSZ ignored,
// so a write past it fails with EFBIG as it does for a full disk); works as root too.
ChildResult WithFileSizeLimit(off_t limit, const std::function<void()>& body);

// A dBase file as python3-dbfread reads it.
struct DbfContents {
    struct FieldInfo {
        std::string name;
        char type;
        int length;
        int decimals;
    };
    std::vector<FieldInfo> fields;
    int year = 0, month = 0, day = 0;                         // date of last change
    std::vector<std::vector<std::optional<double>>> records;  // nothing for a blank field
};

// Runs the Debian dBase reader on the file; fails the current test when it cannot.
DbfContents ReadWithDbfread(const std::filesystem::path& path);

// The little-endian unsigned number of `count` bytes at `at`.
unsigned LittleEndian(const std::string& bytes, std::size_t at, int count);

}  // namespace vovazed::test
