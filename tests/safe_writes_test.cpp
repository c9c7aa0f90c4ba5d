// Files written whole by one writer at a time: the table file under concurrent runs, the lock
// on an existing target, temporary files of killed writers, and tables whose header does not
// agree with the file.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "file_test_support.h"
#include "series/atomic_file.h"
#include "series/result_table.h"

namespace vovazed {
namespace {

using test::ScratchDir;
using ::testing::HasSubstr;

SeriesGrid Series(SiteIndex siteIndex) {
    RunRequest request;
    request.species = 1;
    request.siteIndex = siteIndex;
    request.periodCount = kMaxPeriods;
    request.stockingLevel = RunStockingLevel(1, false, 0);
    return ComputeSeries(GrowthModel(), request);
}

// Whether `path` can be locked right now by another open file description.
bool Lockable(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

pid_t Fork(const std::function<void()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            child();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    return pid;
}

// Whether the child is still running; it is left to ExitStatus to collect.
bool Running(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two processes rewrite the same table over and over with different series while a reader
// looks at it: every look finds one of the two tables whole, never a mix, a torn file or
// records left over from a longer one.
TEST(SafeWrites, ConcurrentRunsNeverLeaveAMixedOrTornTable) {
    ScratchDir dir;
    const auto target = dir / "S.dbf";
    const SeriesGrid a = Series(30), b = Series(20);
    const std::string tableA = ResultTableBytes(a, 35), tableB = ResultTableBytes(b, 3);
    // The header's date of last change may differ over midnight; compare the rest.
    const auto body = [](const std::string& bytes) {
        return bytes.size() < 4 ? bytes : bytes.substr(4);
    };
    WriteResultTableFile(target, a, 35);
    const pid_t first = Fork([&] {
        for (int i = 0; i < 60; ++i) WriteResultTableFile(target, a, 35);
    });
    const pid_t second = Fork([&] {
        for (int i = 0; i < 60; ++i) WriteResultTableFile(target, b, 3);
    });
    int looks = 0;
    while (Running(first) || Running(second) || looks < 50) {
        const std::string seen = body(test::ReadFile(target));
        ASSERT_TRUE(seen == body(tableA) || seen == body(tableB))
            << "a table of " << seen.size() + 4 << " bytes is neither run's";
        ++looks;
        if (looks > 100000) break;
    }
    EXPECT_EQ(ExitStatus(first), 0);
    EXPECT_EQ(ExitStatus(second), 0);
    const std::string last = body(test::ReadFile(target));
    EXPECT_TRUE(last == body(tableA) || last == body(tableB));
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{"S.dbf"});
}

TEST(SafeWrites, AWriterHoldsAnExistingTargetLockedUntilItCommits) {
    ScratchDir dir;
    const auto target = dir / "S.dbf";
    test::WriteFile(target, "old");
    ASSERT_TRUE(Lockable(target));
    {
        io::AtomicFile file(target);
        file.Write("new");
        EXPECT_FALSE(Lockable(target));
        // A second writer of the same file gives up after its wait, naming the reason.
        try {
            io::AtomicFile second(target, std::chrono::milliseconds(100));
            FAIL() << "two writers at once";
        } catch (const io::FileWriteError& e) {
            EXPECT_EQ(e.Error(), io::kFileBusy);
            EXPECT_THAT(e.what(), HasSubstr("another program is writing this file"));
        }
        file.Commit();
        EXPECT_TRUE(Lockable(target));
    }
    EXPECT_EQ(test::ReadFile(target), "new");
}

// A second writer waits for the first and then writes over the file the first put in place.
TEST(SafeWrites, AWaitingWriterFollowsTheReplacedFile) {
    ScratchDir dir;
    const auto target = dir / "S.dbf";
    test::WriteFile(target, "old");
    std::atomic<bool> firstCommitted{false};
    bool secondSawCommit = false;
    std::optional<io::AtomicFile> first(std::in_place, target);
    first->Write("first");
    std::thread second([&] {
        io::AtomicFile file(target);
        secondSawCommit = firstCommitted.load();
        EXPECT_FALSE(Lockable(target));  // the lock is on the file the first one renamed
        file.Write("second");
        file.Commit();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(test::ReadFile(target), "old");
    firstCommitted = true;
    first->Commit();
    first.reset();
    second.join();
    EXPECT_TRUE(secondSawCommit);
    EXPECT_EQ(test::ReadFile(target), "second");
}

// A writer killed half-way leaves its temporary file; the next write to that folder that
// succeeds removes it, but never a temporary file of a live writer.
TEST(SafeWrites, NextWriteRemovesTemporaryFilesOfKilledWriters) {
    ScratchDir dir;
    const auto target = dir / "kopia.dbf";
    const pid_t killed = Fork([&] {
        io::AtomicFile file(target);
        file.Write(std::string(100000, 'x'));
        ::raise(SIGKILL);
    });
    EXPECT_EQ(ExitStatus(killed), 128 + SIGKILL);
    const std::vector<std::string> left = test::DirectoryEntries(dir.Path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_THAT(left[0], ::testing::StartsWith(".vovazed-ider-" + std::to_string(killed) + "-"));

    io::AtomicFile live(dir / "other.csv");
    live.Write("pending");
    io::WriteFileAtomically(target, "new");
    const std::string liveName = live.TemporaryPath().filename().string();
    EXPECT_EQ(test::DirectoryEntries(dir.Path()),
              (std::vector<std::string>{liveName, "kopia.dbf"}));
    // Names of other programs stay whatever they look like.
    test::WriteFile(dir / ".vovazed-ider-notes.tmp", "mine");
    test::WriteFile(dir / ".vovazed-ider-999999999-x.tmp", "mine");
    io::WriteFileAtomically(target, "newer");
    EXPECT_TRUE(std::filesystem::exists(dir / ".vovazed-ider-notes.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / ".vovazed-ider-999999999-x.tmp"));
}

// A run killed by the file-size limit mid-way (SIGXFSZ, as a full disk would stop it) leaves
// the old table as it was.
TEST(SafeWrites, ARunKilledByTheFileSizeLimitKeepsTheOldTable) {
    ScratchDir dir;
    const auto target = dir / "old.dbf";
    WriteResultTableFile(target, Series(30), 35);
    const std::string old = test::ReadFile(target);
    const pid_t run = Fork([&] {
        const rlimit limit{3 * 1024, 3 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        WriteResultTableFile(target, Series(20), 35);
    });
    EXPECT_EQ(ExitStatus(run), 128 + SIGXFSZ);
    EXPECT_EQ(test::ReadFile(target), old);
}

// Tables whose header does not agree with the file or with the result table's layout are
// refused before any record is read.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* reason;
};

class DamagedTable : public ::testing::TestWithParam<Damage> {};

void SetCount(std::string& bytes, std::uint32_t count) {
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(count >> (8 * i));
}

TEST_P(DamagedTable, IsRefusedAsDamaged) {
    ScratchDir dir;
    WorkingDirectory working(dir.Path());
    std::string bytes = ResultTableBytes(Series(30), 5);
    GetParam().apply(bytes);
    test::WriteFile(working.WorkingFile(), bytes);
    dbf::Table table;
    table.SetReadOnly(true);
    try {
        OpenResultTable(table, working);
        FAIL() << "opened";
    } catch (const dbf::TableError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().reason));
        EXPECT_THAT(e.what(), HasSubstr(working.WorkingFile().string()));
    }
    EXPECT_FALSE(table.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTable,
    ::testing::Values(
        Damage{"CutInARecord", [](std::string& b) { b.resize(900); }, "fewer records"},
        Damage{"Empty", [](std::string& b) { b.clear(); }, "not a dBase III table"},
        Damage{"StaleRecordsAfterTheEnd", [](std::string& b) { b += std::string(300, ' '); },
               "more data than its header says"},
        Damage{"RecordCountBeyondASeries",
               [](std::string& b) {
                   SetCount(b, 36);
                   b.resize(801 + 36 * 100 + 1, ' ');
                   b.back() = '\x1A';
               },
               "claims 36 records"},
        Damage{"RecordLength", [](std::string& b) { b[10] = 99; }, "damaged field descriptors"},
        Damage{"HeaderLength", [](std::string& b) { b[8] = 0x41; }, "damaged"},
        Damage{"FieldDecimals", [](std::string& b) { b[32 + 32 * 1 + 17] = 2; }, "fields differ"},
        Damage{"FieldName", [](std::string& b) { b[32 + 32 * 2] = 'X'; }, "fields differ"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sparse file whose size agrees with a header claiming a million records is refused at
// once rather than read record by record.
TEST(SafeWrites, SparseTableClaimingAMillionRecordsIsRefused) {
    ScratchDir dir;
    WorkingDirectory working(dir.Path());
    std::string bytes = ResultTableBytes(Series(30), 0);
    SetCount(bytes, 1000000);
    test::WriteFile(working.WorkingFile(), bytes.substr(0, 801));
    ASSERT_EQ(::truncate(working.WorkingFile().c_str(), 801 + 100000000), 0);
    dbf::Table table;
    table.SetReadOnly(true);
    try {
        OpenResultTable(table, working);
        FAIL() << "opened";
    } catch (const dbf::TableError& e) {
        EXPECT_THAT(e.what(), HasSubstr("claims 1000000 records"));
    }
}

// Refresh applies the same checks: a table damaged on disk after it was opened is refused and
// shows no records rather than what the header now claims.
TEST(SafeWrites, RefreshOfATableDamagedMeanwhileIsRefused) {
    ScratchDir dir;
    WorkingDirectory working(dir.Path());
    WriteResultTableFile(working.WorkingFile(), Series(30), 5);
    dbf::Table table;
    table.SetReadOnly(true);
    OpenResultTable(table, working);
    ASSERT_EQ(table.RecordCount(), 5);
    ASSERT_EQ(::truncate(working.WorkingFile().c_str(), 500), 0);
    EXPECT_THROW(table.Refresh(), dbf::TableError);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Fields().empty());
}

// The table a run wrote stays readable through the descriptor it kept, whatever replaces the
// name afterwards.
TEST(SafeWrites, KeptDescriptorReadsTheTableThatWasWritten) {
    ScratchDir dir;
    const auto target = dir / "RAST_RAD.DBF";
    ResultTableWriter writer(target, Series(30), 7);
    io::FileHandle kept = writer.OpenForReading();
    writer.Commit();
    WriteResultTableFile(target, Series(20), 2);
    dbf::Table table;
    OpenResultTable(table, std::move(kept), target);
    EXPECT_EQ(table.RecordCount(), 7);
    EXPECT_EQ(table.FieldValue(0, kVEK), 5);
}

}  // namespace
}  // namespace vovazed
