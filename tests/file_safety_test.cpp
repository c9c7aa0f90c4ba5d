// What a run reads stays as it was, and what it reads is what the user gave it: outputs are
// never inputs (yield tables, an import's files), an import writes inside its folder only,
// installs of one name do not race, a row reads no file outside the input's folder, and the
// tables of a run take bounded memory however its rows spell them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "file_test_support.h"
#include "tables/table_cache.h"
#include "tables/table_import.h"
#include "tables/table_registry.h"
#include "tables/yield_table.h"
#include "words/csv_cells.h"

namespace vovazed {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

const std::string kFir =
    "# title: Made up fir\n# class: made-up classes [m]\n# species: Jedľa\n"
    "BONITA,VEK,HS_HP,G_HP\n10,20,6,20\n10,30,10,25\n12,20,9,20\n12,30,15,25\n";

// Runs a shell command; its exit status.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// ---- outputs are never inputs ---------------------------------------------------------------

// Every way an output can name a table the run reads: the table given, a table a row names
// (by another spelling, a hard link, a symbolic link), an installed table by its name. Each is
// refused with exit status 2, the table unchanged and nothing written.
TEST(OutputsNeverInputs, AnOutputThatIsATableTheRunReadsIsRefused) {
    test::TableHome home;
    const fs::path dir = home.dir.Path();
    const fs::path table = dir / "fir.csv";
    test::WriteFile(table, kFir);
    fs::create_hard_link(table, dir / "hard.csv");
    fs::create_symlink(table, dir / "soft.csv");
    fs::create_directories(home.User());
    test::WriteFile(home.User() / "jedla.csv", kFir);
    const std::string rows = "porast;tabulka;vek;stredna_vyska\nA;./fir.csv;25;8,5\n";
    test::WriteFile(dir / "rows.csv", rows);
    const std::string species = "drevina;vek;stredna_vyska;porast\nSmrek;60;24;A\n";
    test::WriteFile(dir / "species.csv", species);
    const std::string t = table.string(), in = (dir / "rows.csv").string(),
                      sp = (dir / "species.csv").string();
    struct Case {
        std::vector<std::string> args;
        fs::path kept;  // the table that must stay as it was
        std::string reason;
        int status = 2;
    };
    const Case cases[] = {
        {{"--input", sp, "--table", t, "--output", t}, table, "is the same file as --table"},
        {{"--input", sp, "--table", (dir / "." / "fir.csv").string(), "--totals", t},
         table,
         "is the same file as --table"},
        {{"--input", sp, "--table", "jedla", "--output", (home.User() / "jedla.csv").string()},
         home.User() / "jedla.csv",
         "is the same file as --table"},
        {{"--input", in, "--output", t}, table, "is a yield table this run read"},
        {{"--input", in, "--output", (dir / "hard.csv").string()},
         table,
         "is a yield table this run read"},
        // A link is never replaced by any output, a table or not.
        {{"--input", in, "--output", (dir / "soft.csv").string()}, table, "not a regular file", 1},
        {{"--input", in, "--output", (dir / "out.csv").string(), "--totals", t},
         table,
         "is a yield table this run read"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"assess"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Cli(args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args[3] << ": " << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.reason));
        EXPECT_EQ(test::ReadFile(c.kept), kFir);
    }
    EXPECT_FALSE(fs::exists(dir / "out.csv"));
    EXPECT_TRUE(fs::is_symlink(dir / "soft.csv"));
    for (const fs::path& folder : {dir, home.User()})
        for (const std::string& name : test::DirectoryEntries(folder))
            EXPECT_THAT(name, Not(HasSubstr(".tmp")));
}

// The collection's data file, its metadata or its licence under a name the import converts
// to: refused before anything is written.
TEST(OutputsNeverInputs, AnImportNeverWritesOverItsInputs) {
    test::ScratchDir dir;
    const std::string data =
        "id;yield_class;age;average_height\n1;1;20;5\n1;2;20;7\n1;1;30;9\n1;2;30;12\n";
    const std::string meta = "id;title;type\n1;Fichte Bayern;relative\n";
    struct Case {
        std::string dataName, metaName, licenceName;
    };
    for (const Case& c : {Case{"fichte-bayern.csv", "meta.csv", "LICENSE"},
                          Case{"data.csv", "fichte-bayern.csv", "LICENSE"},
                          Case{"data.csv", "meta.csv", "fichte-bayern.csv"}}) {
        const fs::path folder =
            dir / c.dataName.substr(0, 4) / c.metaName.substr(0, 4) / c.licenceName.substr(0, 4);
        fs::create_directories(folder);
        test::WriteFile(folder / c.dataName, data);
        test::WriteFile(folder / c.metaName, meta);
        test::WriteFile(folder / c.licenceName, "the licence");
        const Result r =
            Cli({"tables", "import", (folder / c.dataName).string(), (folder / c.metaName).string(),
                 "--licence", (folder / c.licenceName).string(), "--output", folder.string()});
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_THAT(r.err, HasSubstr("an output never replaces an input"));
        EXPECT_EQ(test::ReadFile(folder / c.dataName), data);
        EXPECT_EQ(test::ReadFile(folder / c.metaName), meta);
        EXPECT_EQ(test::DirectoryEntries(folder).size(), 3u);
    }
}

// ---- the import's names ---------------------------------------------------------------------

// Two tables of one title and class system are told apart by their ids, which may hold
// anything: the files are named from letters, digits and dashes, inside the folder, and the
// ids reach the report escaped.
TEST(ImportNames, IdsNeverLeaveTheFolderNorReachTheTerminalRaw) {
    test::ScratchDir dir;
    std::string data = "id;yield_class;age;average_height\n";
    std::string meta = "id;title;type\n";
    const std::vector<std::string> ids{"x/../../PWN", "a\x1B[2Jb", "../..", "7"};
    for (const std::string& id : ids) {
        for (const char* row : {";1;20;5\n", ";2;20;7\n", ";1;30;9\n", ";2;30;12\n"})
            data += id + row;
        meta += id + ";Fichte Bayern;relative\n";
    }
    fs::create_directories(dir / "in");
    test::WriteFile(dir / "in/data.csv", data);
    test::WriteFile(dir / "in/meta.csv", meta);
    test::WriteFile(dir / "in/LICENSE", "the licence");
    const fs::path out = dir / "deep/er/out";
    const Result r = Cli({"tables", "import", (dir / "in/data.csv").string(),
                          (dir / "in/meta.csv").string(), "--output", out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
    EXPECT_THAT(r.out, HasSubstr("a\\x1B[2Jb"));
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), (std::vector<std::string>{"deep", "in"}));
    EXPECT_EQ(test::DirectoryEntries(dir / "deep/er"), std::vector<std::string>{"out"});
    const std::vector<std::string> written = test::DirectoryEntries(out);
    EXPECT_EQ(written.size(), ids.size());
    for (const std::string& name : written) {
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-."),
                  std::string::npos)
            << name;
        EXPECT_NO_THROW(assessment::ReadYieldTableFile(out / name)) << name;
    }
}

// ---- installs of one name -------------------------------------------------------------------

// Twenty processes install a table under one name at once: exactly one installs it, every other
// waits and then finds the name taken (or, for the same table, installed already), and the
// table installed is whole and one of theirs.
TEST(InstallLock, ConcurrentInstallsOfOneNameSucceedOnce) {
    for (const bool same : {false, true}) {
        test::ScratchDir dir;
        std::string script = "cd " + Quoted(dir.Path()) +
                             " || exit 1; export XDG_DATA_HOME=" + Quoted(dir / "data") +
                             " HOME=" + Quoted(dir.Path()) + "; ";
        for (int i = 0; i < 20; ++i) {
            const std::string file = "t" + std::to_string(i) + ".csv";
            test::WriteFile(
                dir / file,
                kFir + (same ? "" : "14,20,12,20\n14,30," + std::to_string(20 + i) + ",25\n"));
            script += "('" + std::string(VOVAZED_CLI_BINARY) + "' tables install " + file +
                      " --name race >out" + std::to_string(i) + " 2>&1; echo $? >rc" +
                      std::to_string(i) + ") & ";
        }
        ASSERT_EQ(Shell(script + "wait"), 0);
        int installed = 0, taken = 0, unchanged = 0;
        std::vector<std::string> candidates;
        for (int i = 0; i < 20; ++i) {
            const std::string out = test::ReadFile(dir / ("out" + std::to_string(i)));
            const std::string rc = test::ReadFile(dir / ("rc" + std::to_string(i)));
            candidates.push_back(test::ReadFile(dir / ("t" + std::to_string(i) + ".csv")));
            if (out.find("Installed the table race") != std::string::npos && rc == "0\n")
                ++installed;
            else if (out.find("is installed already; give --replace") != std::string::npos &&
                     rc == "1\n")
                ++taken;
            else if (out.find("installed already, unchanged") != std::string::npos && rc == "0\n")
                ++unchanged;
            else
                ADD_FAILURE() << "install " << i << ": exit " << rc << out;
        }
        EXPECT_EQ(installed, 1) << (same ? "same table" : "different tables");
        EXPECT_EQ(same ? unchanged : taken, 19);
        const std::string kept = test::ReadFile(dir / "data/vovazed-ider/tables/race.csv");
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), kept), candidates.end());
    }
}

// ---- a row's table --------------------------------------------------------------------------

// A row names an installed table or a file in the input file's folder; any other file is
// refused unread, with one message whatever it is (missing, a folder, a secret, a table), and
// nothing of it is quoted.
TEST(RowTables, AFileOutsideTheInputsFolderIsRefusedUnread) {
    test::TableHome home;
    const fs::path dir = home.dir.Path();
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "elsewhere");
    test::WriteFile(dir / "in/fir.csv", kFir);
    test::WriteFile(dir / "elsewhere/fir.csv", kFir);
    test::WriteFile(dir / "elsewhere/secret.csv",
                    "# title: x\n# class: y\nBONITA,VEK,HS_HP\nsecret-password-123,1,1\n");
    fs::create_symlink(dir / "elsewhere/fir.csv", dir / "in/link.csv");
    const std::vector<std::string> outside{(dir / "elsewhere/fir.csv").string(),
                                           (dir / "elsewhere/secret.csv").string(),
                                           (dir / "elsewhere/none.csv").string(),
                                           (dir / "elsewhere").string() + "/",
                                           "../elsewhere/fir.csv",
                                           "link.csv",
                                           "/etc/shadow",
                                           "/etc/passwd"};
    std::string input = "tabulka;vek;stredna_vyska\n";
    for (const std::string& cell : outside) input += cell + ";25;8.5\n";
    input += "fir.csv;25;8.5\n./fir.csv;25;8.5\n" + (dir / "in/fir.csv").string() + ";25;8.5\n";
    test::WriteFile(dir / "in/rows.csv", input);
    // Not from the input's folder: a relative name is taken from there all the same.
    const Result r = Cli({"assess", "--input", (dir / "in/rows.csv").string(), "--output",
                          (dir / "out.csv").string()});
    EXPECT_EQ(r.status, 4) << r.err;
    const std::string out = test::ReadFile(dir / "out.csv");
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);  // the header
    for (std::size_t i = 0; i < outside.size() + 3; ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        if (i < outside.size()) {
            EXPECT_THAT(line, HasSubstr("is a file that is not beside the input file")) << line;
            for (const char* told : {"does not exist", "not a regular file", "title", "secret-"})
                EXPECT_THAT(line, Not(HasSubstr(told))) << line;
        } else {
            EXPECT_THAT(line, HasSubstr(";fir;")) << line;  // assessed on the table beside
        }
    }
    EXPECT_THAT(out, Not(HasSubstr("secret-password")));
}

// ---- the tables of a run --------------------------------------------------------------------

// However many ways the rows spell one file, it is read and kept once; missing files keep
// nothing; many different tables stay within the bound.
TEST(TableCacheBound, KeyedByTheFileAndBoundedInBytes) {
    test::TableHome home;
    const fs::path dir = home.dir.Path();
    std::string big = kFir;
    for (int age = 40; age <= 300; age += 5)
        for (int c = 10; c <= 12; c += 2)
            big += std::to_string(c) + "," + std::to_string(age) + "," +
                   std::to_string(10 + age / 10 + c) + ",30\n";
    test::WriteFile(dir / "big.csv", big);
    fs::create_hard_link(dir / "big.csv", dir / "same.csv");

    assessment::TableCache one(assessment::TableFolders({}));
    const auto first = one.Table((dir / "big.csv").string());
    ASSERT_TRUE(first.Ok()) << first.Failure().english;
    const std::size_t tableBytes = one.KeptBytes();
    std::string spelling = (dir / "big.csv").string();
    for (int i = 0; i < 200; ++i) {
        spelling = (dir / ".").string() + spelling.substr(dir.string().size());
        const auto again = one.Table(i % 2 ? spelling : (dir / "same.csv").string());
        ASSERT_TRUE(again.Ok());
        EXPECT_EQ(again.Value(), first.Value());
    }
    EXPECT_EQ(one.KeptBytes(), tableBytes);
    for (int i = 0; i < 5000; ++i)
        EXPECT_FALSE(one.Table((dir / ("none" + std::to_string(i) + ".csv")).string()).Ok());
    EXPECT_EQ(one.KeptBytes(), tableBytes);
    EXPECT_TRUE(one.HasRead(dir / "same.csv"));
    EXPECT_FALSE(one.HasRead(dir / "none1.csv"));

    // Twenty tables of which about three fit: the least recently used go.
    assessment::TableCache bounded(assessment::TableFolders({}), 3 * tableBytes);
    for (int i = 0; i < 20; ++i) {
        const fs::path file = dir / ("t" + std::to_string(i) + ".csv");
        test::WriteFile(file, big);
        ASSERT_TRUE(bounded.Table(file.string()).Ok());
        EXPECT_LE(bounded.KeptBytes(), 3 * tableBytes);
    }
}

// ---- the smaller points ---------------------------------------------------------------------

std::string Repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A name is installed only when it can be named again: counted in characters, not a file
// name, not blank at either end.
TEST(TableNames, OnlyNamesThatCanBeNamedAgainInstall) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {Repeated("ž", 60), true},
        {Repeated("ž", 100), true},
        {Repeated("ž", 101), false},
        {Repeated("a", 100), true},
        {Repeated("a", 101), false},
        {"x.csv", false},
        {"x.CSV", true},
        {" ", false},
        {" x", false},
        {"x ", false},
        {"x\t", false},
        {"a/b", false},
        {".x", false},
        {"", false},
        {"moja jedľa", true},
        {"a\xE2\x80\xAE"
         "b",
         false},  // right-to-left override
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assessment::ValidTableName(c.name), c.valid) << c.name;
        test::TableHome home;
        test::WriteFile(home.dir / "t.csv", kFir);
        const Result r =
            Cli({"tables", "install", (home.dir / "t.csv").string(), "--name", c.name});
        EXPECT_EQ(r.status, c.valid ? 0 : 2) << c.name << ": " << r.err;
        if (!c.valid) continue;
        // Named again, as an argument and as a row's cell.
        const Result shown = Cli({"tables", "show", c.name});
        EXPECT_EQ(shown.status, 0) << c.name << ": " << shown.err;
    }
}

// A title's direction override or invisible character is shown escaped wherever the table
// is shown.
TEST(TableTitles, DirectionOverridesAreShownEscaped) {
    test::TableHome home;
    const std::string table =
        "# title: abc\xE2\x80\xAE"
        "fed\n# class: c\xE2\x80\x8B\n"
        "# species: Jed\xE2\x80\xAEľa\nBONITA,VEK,HS_HP\n1,20,5\n2,20,7\n";
    test::WriteFile(home.dir / "rlo.csv", table);
    const std::string file = (home.dir / "rlo.csv").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"tables", "show", file},
          std::vector<std::string>{"assess", "--table", file, "--age", "20", "--mean-height",
                                   "6"}}) {
        const Result r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("abc\\u{202E}fed")) << args[1];
        EXPECT_EQ(r.out.find("\xE2\x80\xAE"), std::string::npos) << args[1];
        EXPECT_EQ(r.out.find("\xE2\x80\x8B"), std::string::npos) << args[1];
    }
    ASSERT_EQ(Cli({"tables", "install", file}).status, 0);
    const Result list = Cli({"tables", "list"});
    EXPECT_EQ(list.out.find("\xE2\x80\xAE"), std::string::npos) << list.out;
}

// Lines ending in CR alone, as old spreadsheets write them, are lines: in a table file and in
// a collection.
TEST(LineEnds, CarriageReturnAloneEndsALine) {
    const assessment::YieldTable table = assessment::ParseYieldTable(
        "# title: t\r# class: c\rBONITA,VEK,HS_HP\r1,20,5\r2,20,7\r", "cr.csv", "cr");
    EXPECT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.Meta("title"), "t");
    const assessment::CollectionImport imported = assessment::ImportCollection(
        "id;yield_class;age;average_height\r1;1;20;5\r1;2;20;7\r1;1;30;9\r1;2;30;12\r", "d.csv",
        "id;title;type\r1;Buche;relative\r", "m.csv", "");
    ASSERT_EQ(imported.converted.size(), 1u) << imported.Report();
    EXPECT_EQ(imported.converted[0].table.rows.size(), 4u);
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
                          Case{"a\r\rb\r", {"a", "", "b"}}, Case{"\n\r\n", {"", ""}}}) {
        std::string_view text = c.text;
        std::vector<std::string> lines;
        while (!text.empty()) lines.emplace_back(assessment::TakeLine(text));
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

}  // namespace
}  // namespace vovazed
