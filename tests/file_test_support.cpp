/*
 * Backs tests that write files: two guard classes set up a directory or an environment variable
 * and undo that on destruction, while free functions inspect the results. Two of those get their
 * answer from another process: a forked child reporting through a pipe, and a Python script whose
 * printed text is parsed. A bad exit status of either is recorded as a gtest failure, so they
 * belong inside a running test.
 */
#include "file_test_support.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vovazed::test {

ScratchDir::ScratchDir() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and is
    // copied to path_ only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vovazed-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch directory");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Give write access back first, in case a test took it away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> DirectoryEntries(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int OpenDescriptorCount() {
    // The descriptor opened here is counted too; it cancels out when two counts are subtracted.
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
    return count;
}

ChildResult WithFileSizeLimit(off_t limit, const std::function<void()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {"cannot create a pipe", 0};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        // The default action of SIGXFSZ would kill the child before it could report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        std::string report = "cannot set the file size limit";
        if (::setrlimit(RLIMIT_FSIZE, &rl) == 0) {
            const int before = OpenDescriptorCount();
            try {
                body();
                report = "no error";
            } catch (const std::exception& e) {
                report = e.what();
            }
            // The count goes before the first newline, so the message may hold newlines itself.
            // Without a limit set there is no count line, and the parent leaves leakedDescriptors
            // at 0.
            report = std::to_string(OpenDescriptorCount() - before) + "\n" + report;
        }
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // Read to the end before waiting: a child with a report larger than the pipe's buffer would
    // block in write and never exit. The end comes only once the parent's own write end is closed.
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ChildResult result{report, 0};
    const std::size_t newline = report.find('\n');
    if (newline != std::string::npos) {
        result.leakedDescriptors = std::stoi(report.substr(0, newline));
        result.message = report.substr(newline + 1);
    }
    return result;
}

DbfContents ReadWithDbfread(const std::filesystem::path& path) {
    DbfContents contents;
    const std::string command = std::string("'") + VOVAZED_PYTHON + "' '" + VOVAZED_TEST_SOURCE +
                                "/read_dbf.py' '" + path.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return contents;
    }
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << command << " failed:\n" << output;
        return contents;
    }
    std::istringstream lines(output);
    std::string line;
    // The script's output is the date, then a line of field descriptions, then one line per
    // record.
    std::getline(lines, line);
    std::sscanf(line.c_str(), "%d-%d-%d", &contents.year, &contents.month, &contents.day);
    std::getline(lines, line);
    std::istringstream fieldList(line);
    std::string field;
    while (fieldList >> field) {
        DbfContents::FieldInfo f{};
        // For "HS:N:6:2" the colons are at a=2, b=4 and c=6, giving name HS, type N, length 6 and
        // decimals 2.
        const std::size_t a = field.find(':'), b = field.find(':', a + 1),
                          c = field.find(':', b + 1);
        f.name = field.substr(0, a);
        f.type = field[a + 1];
        f.length = std::stoi(field.substr(b + 1, c - b - 1));
        f.decimals = std::stoi(field.substr(c + 1));
        contents.fields.push_back(f);
    }
    while (std::getline(lines, line)) {
        std::istringstream values(line);
        std::vector<std::optional<double>> record;
        std::string value;
        while (values >> value) {
            double v = 0;
            // A number counts only if the whole word was consumed, so "12x" fails the test and
            // adds nothing to the record.
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (value == "None")
                record.emplace_back();
            else if (ec == std::errc() && ptr == value.data() + value.size())
                record.emplace_back(v);
            else
                ADD_FAILURE() << "unexpected value from dbfread: " << value;
        }
        contents.records.push_back(record);
    }
    return contents;
}

unsigned LittleEndian(const std::string& bytes, std::size_t at, int count) {
    unsigned value = 0;
    // Starts at the highest byte: 34 12 (hex) gives 0x12, then 0x1234. The cast keeps bytes from
    // 0x80 up from being sign-extended, and at() throws past the end.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied because the change below may invalidate the pointer from getenv. The
    // name is kept as a pointer only, so it must outlive the object.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

}  // namespace vovazed::test
