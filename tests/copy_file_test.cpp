// The save-as copy: byte-for-byte, all or nothing, never onto the working file itself.
#include "series/copy_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "file_test_support.h"

namespace vovazed {
namespace {

using test::ScratchDir;

// Gives each test a scratch directory holding one valid working file, and remembers the bytes of
// that file so that any later change to it can be noticed.
class CopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SeriesGrid grid;
        InitialiseGrid(grid, 5);
        // Every row gets a different value (1.5, 2.5, 3.5 and so on), so records that were swapped
        // or repeated in a copy would show.
        for (int r = 0; r < kMaxPeriods; ++r) grid(r, kHH_ZP) = 1.5 + r;
        WriteResultTableFile(source_, grid, kMaxPeriods);
        contents_ = test::ReadFile(source_);
        // A fatal failure in SetUp skips the test body, so no test runs with a file of unexpected
        // size. The size also matters to the size-limit test at the end, which needs a source of
        // more than 1000 bytes.
        ASSERT_EQ(contents_.size(), 4302u);
    }
    // Expects CopyFileLz to fail with the message, leaving the source as it was.
    void ExpectCopyFails(const std::filesystem::path& source, const std::filesystem::path& target,
                         const char* message) {
        // Counted before and after the call, so a descriptor left open on the error path is
        // noticed.
        const int descriptors = test::OpenDescriptorCount();
        try {
            CopyFileLz(source, target);
            ADD_FAILURE() << "copied to " << target;
        } catch (const InOutError& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
        // Checks the fixture's own source_ and not the source parameter, which may be a missing
        // file or a folder.
        EXPECT_EQ(test::ReadFile(source_), contents_);
    }

    // Must stay declared before source_, whose initialiser uses it; members are initialised in the
    // order of declaration.
    ScratchDir dir_;
    // The name comes from WorkingDirectory and not from a literal here. The directory listings
    // below expect it to be RAST_RAD.DBF.
    std::filesystem::path source_ = WorkingDirectory(dir_.Path()).WorkingFile();
    std::string contents_;
};

TEST_F(CopyTest, NewFileIsAByteForByteCopy) {
    CopyFileLz(source_, dir_ / "kopia.dbf");
    EXPECT_EQ(test::ReadFile(dir_ / "kopia.dbf"), contents_);
    // The full listing is compared, so a temporary file left behind would appear as an extra
    // entry.
    EXPECT_EQ(test::DirectoryEntries(dir_.Path()),
              (std::vector<std::string>{"RAST_RAD.DBF", "kopia.dbf"}));
}

TEST_F(CopyTest, ReplacesAnExistingFileKeepingItsPermissions) {
    // The old contents are shorter than the new and the mode is set explicitly, so the result does
    // not depend on the umask.
    test::WriteFile(dir_ / "kopia.dbf", "old");
    ::chmod((dir_ / "kopia.dbf").c_str(), 0640);
    CopyFileLz(source_, dir_ / "kopia.dbf");
    EXPECT_EQ(test::ReadFile(dir_ / "kopia.dbf"), contents_);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "kopia.dbf").c_str(), &st), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits. A new file
    // put in place with default permissions would not have 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(CopyTest, ThroughASymbolicLinkReplacesTheFileAndKeepsTheLink) {
    std::filesystem::create_directory(dir_ / "data");
    test::WriteFile(dir_ / "data" / "real.dbf", "old");
    std::filesystem::create_symlink(dir_ / "data" / "real.dbf", dir_ / "link.dbf");
    CopyFileLz(source_, dir_ / "link.dbf");
    // Both halves are needed: replacing the link itself would also make the copy readable under
    // link.dbf, but would leave the old data in real.dbf.
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.dbf"));
    EXPECT_EQ(test::ReadFile(dir_ / "data" / "real.dbf"), contents_);
}

// The name is used as given, never shortened: a name within the system's limit works even
// when longer than 255 characters of path, and one beyond it is an open error.
TEST_F(CopyTest, LongNamesAreNeverCut) {
    // 250 + 4 = 254 characters, just within the usual limit of 255 for one name. The name of 300 +
    // 4 characters tried below is over it.
    const std::string longName = std::string(250, 'k') + ".dbf";
    CopyFileLz(source_, dir_ / longName);
    EXPECT_EQ(test::ReadFile(dir_ / longName), contents_);
    ExpectCopyFails(source_, dir_ / (std::string(300, 'k') + ".dbf"), kTargetOpenError);
    // Checked after the failed copy, so a file created under a shortened name would be found.
    EXPECT_EQ(test::DirectoryEntries(dir_.Path()),
              (std::vector<std::string>{"RAST_RAD.DBF", longName}));
}

TEST_F(CopyTest, MissingSourceIsASourceError) {
    ExpectCopyFails(dir_ / "missing.dbf", dir_ / "kopia.dbf", kSourceOpenError);
    // A folder can be opened for reading on POSIX systems, so a successful open alone does not
    // prove that the source is usable.
    ExpectCopyFails(dir_.Path(), dir_ / "kopia.dbf", kSourceOpenError);  // a folder
    EXPECT_FALSE(std::filesystem::exists(dir_ / "kopia.dbf"));
}

// Targets that cannot be written; the copy changes nothing and leaves no file behind.
struct TargetCase {
    const char* name;
    // Prepares the obstacle in the scratch directory and returns the path to copy to.
    std::function<std::filesystem::path(const ScratchDir&)> setUp;
    // Null when the case can run on this machine; otherwise the text shown for the skipped test.
    const char* skipReason;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TargetCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds GetParam to an existing fixture. TestWithParam would bring in a second
// ::testing::Test base.
class CopyTargetRefused : public CopyTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CopyTargetRefused, WithTheTargetOpenError) {
    // Comes before setUp, so a skipped case creates nothing.
    if (GetParam().skipReason) GTEST_SKIP() << GetParam().skipReason;
    const std::filesystem::path target = GetParam().setUp(dir_);
    // Taken after setUp, so the obstacle itself belongs to the expected listing.
    const std::vector<std::string> before = test::DirectoryEntries(dir_.Path());
    // Only a regular file is read. Reading the pipe case here would block, as nothing writes to
    // it.
    const std::string old = std::filesystem::is_regular_file(target) ? test::ReadFile(target) : "";
    ExpectCopyFails(source_, target, kTargetOpenError);
    EXPECT_EQ(test::DirectoryEntries(dir_.Path()), before);
    // Stays empty when no regular file was there before; the read-only file is the case that has
    // old contents to keep.
    if (!old.empty()) {
        EXPECT_EQ(test::ReadFile(target), old);
    }
}

// Returns a skipReason: null lets the case run. It is evaluated when the parameters are built, not
// inside the test.
const char* UnlessSys() {
    return std::filesystem::exists("/sys") ? nullptr : "there is no /sys on this machine";
}

// The conditions on geteuid are needed because root may write regardless of permission bits, so
// those cases would see the copy succeed. The case without a file name appends an empty component,
// which leaves a path ending in a slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTargetRefused,
    ::testing::Values(
        TargetCase{"MissingFolder", [](const ScratchDir& d) { return d / "missing" / "k.dbf"; },
                   nullptr},
        TargetCase{"FolderIsARegularFile",
                   [](const ScratchDir& d) { return d / "RAST_RAD.DBF" / "k.dbf"; }, nullptr},
        TargetCase{"ReadOnlySystemFolder",
                   [](const ScratchDir&) { return std::filesystem::path("/sys/k.dbf"); },
                   UnlessSys()},
        TargetCase{"FolderWithoutWritePermission",
                   [](const ScratchDir& d) {
                       // Mode 0555 still allows listing and passing through the folder, so only
                       // creating an entry in it fails.
                       std::filesystem::create_directory(d / "locked");
                       ::chmod((d / "locked").c_str(), 0555);
                       return d / "locked" / "k.dbf";
                   },
                   ::geteuid() == 0 ? "permission bits do not stop root; the read-only system "
                                      "folder case shows the same error"
                                    : nullptr},
        TargetCase{"ReadOnlyFile",
                   [](const ScratchDir& d) {
                       // Renaming a new file over this one would need write permission on the
                       // folder alone, so a read-only target has to be refused by looking at the
                       // file itself.
                       test::WriteFile(d / "k.dbf", "old");
                       ::chmod((d / "k.dbf").c_str(), 0444);
                       return d / "k.dbf";
                   },
                   ::geteuid() == 0 ? "permission bits do not stop root" : nullptr},
        TargetCase{"NoFileName", [](const ScratchDir& d) { return d.Path() / ""; }, nullptr},
        TargetCase{"TargetIsAFolder",
                   [](const ScratchDir& d) {
                       std::filesystem::create_directory(d / "k.dbf");
                       return d / "k.dbf";
                   },
                   nullptr},
        TargetCase{"TargetIsAPipe",
                   [](const ScratchDir& d) {
                       ::mkfifo((d / "k.dbf").c_str(), 0666);
                       // Opening a pipe for writing blocks until there is a reader, and here there
                       // is none.
                       return d / "k.dbf";
                   },
                   nullptr},
        TargetCase{"TargetIsADevice",
                   [](const ScratchDir&) { return std::filesystem::path("/dev/null"); }, nullptr},
        TargetCase{"TargetIsADanglingLink",
                   [](const ScratchDir& d) {
                       // An ordinary creating open would follow the link and create the file
                       // "nowhere"; the comparison of listings would reveal it.
                       std::filesystem::create_symlink(d / "nowhere", d / "k.dbf");
                       return d / "k.dbf";
                   },
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The working file under another spelling is recognised as the same file and never copied
// onto itself.
struct Spelling {
    const char* name;
    // Receives the path of the working file and returns another path to it, creating a link first
    // where one is needed.
    std::function<std::filesystem::path(const std::filesystem::path& working)> make;
};
void PrintTo(const Spelling& c, std::ostream* os) {
    *os << c.name;
}

class CopyOntoItself : public CopyTest, public ::testing::WithParamInterface<Spelling> {};

TEST_P(CopyOntoItself, IsRecognisedAndRefused) {
    const std::filesystem::path other = GetParam().make(source_);
    // Checked separately from the copy, so a failure shows whether the recognition or the refusal
    // went wrong.
    EXPECT_TRUE(IsSameFile(source_, other));
    // This also verifies that the working file still has its contents; opening it as a target with
    // truncation would have emptied it.
    ExpectCopyFails(source_, other, kTargetOpenError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyOntoItself,
    ::testing::Values(Spelling{"SameText", [](const auto& w) { return w; }},
                      Spelling{"RelativePath",
                               [](const auto& w) { return std::filesystem::relative(w); }},
                      Spelling{"RedundantPath",
                               [](const auto& w) {
                                   // Turns /a/b/RAST_RAD.DBF into /a/b/./../b/RAST_RAD.DBF, the
                                   // same file with a different text.
                                   return w.parent_path() / "." / ".." /
                                          w.parent_path().filename() / w.filename();
                               }},
                      Spelling{"SymbolicLink",
                               [](const auto& w) {
                                   std::filesystem::create_symlink(w, w.parent_path() / "link.dbf");
                                   return w.parent_path() / "link.dbf";
                               }},
                      Spelling{"HardLink",
                               [](const auto& w) {
                                   // Both names are equal entries for one file, so resolving links
                                   // and dots cannot reveal it; the identity of the file itself
                                   // has to be compared.
                                   std::filesystem::create_hard_link(w,
                                                                     w.parent_path() / "hard.dbf");
                                   return w.parent_path() / "hard.dbf";
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyTest, DifferentOrMissingFilesAreNotTheSame) {
    // Equal contents do not make two files the same.
    test::WriteFile(dir_ / "other.dbf", contents_);
    EXPECT_FALSE(IsSameFile(source_, dir_ / "other.dbf"));
    EXPECT_FALSE(IsSameFile(source_, dir_ / "missing.dbf"));
    // A missing file is not the same as anything, even when both paths are spelled alike.
    EXPECT_FALSE(IsSameFile(dir_ / "missing.dbf", dir_ / "missing.dbf"));
}

// A copy that fails part-way (here the file cannot grow, as on a full disk) leaves the old
// target as it was and no partial file behind.
TEST_F(CopyTest, FailedReplacementKeepsTheOldTarget) {
    const std::string old(300, 'o');
    // The old file has 300 bytes and the source 4302, so a limit of 1000 lets the old file exist
    // and stops the new one part-way.
    test::WriteFile(dir_ / "kopia.dbf", old);
    const std::vector<std::string> before = test::DirectoryEntries(dir_.Path());
    const test::ChildResult result =
        test::WithFileSizeLimit(1000, [&] { CopyFileLz(source_, dir_ / "kopia.dbf"); });
    // The copy error and not the target open error: the target could be opened, and writing is
    // what failed.
    EXPECT_EQ(result.message, kCopyError);
    EXPECT_EQ(result.leakedDescriptors, 0);
    EXPECT_EQ(test::ReadFile(dir_ / "kopia.dbf"), old);
    EXPECT_EQ(test::DirectoryEntries(dir_.Path()), before);
}

}  // namespace
}  // namespace vovazed
