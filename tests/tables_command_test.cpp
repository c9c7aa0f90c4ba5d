// vovazed-ider-cli tables: list, show, install and import as a user runs them, with the
// user's folders of a scratch directory.
#include "cli/tables_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "cli/subcommands.h"
#include "file_test_support.h"
#include "tables/table_registry.h"

namespace vovazed::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// VOVAZED_DATA is joined to the text behind it by the compiler, so the build must define it as a
// quoted string literal. Both import tests take their data and meta files from here.
const std::filesystem::path kCollection = VOVAZED_DATA "/yield-tables";

using test::ScopedEnv;

// What one run leaves behind. The two streams are kept apart so that a test can tell a message of
// success on out from a refusal or warning on err.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Runs the command in this process: puts "tables" before the arguments, hands the whole list to
// Run and collects the streams in strings. The built program itself is started in TablesProgram at
// the end.
Result Tables(const std::vector<std::string>& args) {
    std::vector<std::string> all{"tables"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    const int status = Run(all, out, err);
    return {status, out.str(), err.str()};
}

const std::string kTable =
    "# title: Made up\n# class: made-up classes [m]\n# species: Jedľa\n# origin: SK\n"
    "BONITA,VEK,HH_ZP,HS_ZP\n1,20,10,8\n2,20,12,10\n";

using Home = test::TableHome;

// The steps build on each other: each one finds the user's folder as the step before left it, and
// the same source file is rewritten between them.
TEST(TablesInstall, ChecksAndCopiesWholeIntoTheUsersFolder) {
    Home home;
    test::WriteFile(home.dir / "jedla-a.csv", kTable);
    const Result r = Tables({"install", (home.dir / "jedla-a.csv").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Installed the table jedla-a as " +
                                 (home.User() / "jedla-a.csv").string()));
    // Compared byte for byte: the table is copied as it stands, with its "#" lines, and not
    // written anew from the parsed values.
    EXPECT_EQ(test::ReadFile(home.User() / "jedla-a.csv"), kTable);
    // Beside the table only the lock file that installs take turns by.
    EXPECT_EQ(test::DirectoryEntries(home.User()),
              (std::vector<std::string>{".lock", "jedla-a.csv"}));

    // The same content a second time is a success with status 0, even without --replace.
    const Result again = Tables({"install", (home.dir / "jedla-a.csv").string()});
    EXPECT_EQ(again.status, 0);
    EXPECT_THAT(again.out, HasSubstr("installed already, unchanged"));

    // Another table of the name replaces it only when asked to.
    const std::string other = kTable + "3,20,14,12\n";
    // Only the source changes here. The installed copy still holds kTable, which is how the check
    // after the refusal can tell that nothing was overwritten.
    test::WriteFile(home.dir / "jedla-a.csv", other);
    const Result refused = Tables({"install", (home.dir / "jedla-a.csv").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("is installed already; give --replace to replace it"));
    EXPECT_EQ(test::ReadFile(home.User() / "jedla-a.csv"), kTable);
    const Result replaced = Tables({"install", (home.dir / "jedla-a.csv").string(), "--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_THAT(replaced.out, HasSubstr("Replaced the table jedla-a"));
    EXPECT_EQ(test::ReadFile(home.User() / "jedla-a.csv"), other);

    // Without --name the table is called after its source file. With it, the given text plus
    // ".csv" becomes the file name; a space and a letter outside ASCII are accepted.
    const Result named =
        Tables({"install", (home.dir / "jedla-a.csv").string(), "--name", "moja jedľa"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(test::ReadFile(home.User() / "moja jedľa.csv"), other);
}

// The row with the negative height comes after the seven lines of kTable, hence the ":8:" in the
// expected message.
TEST(TablesInstall, ABadTableIsRefusedAndNothingIsInstalled) {
    Home home;
    test::WriteFile(home.dir / "bad.csv", kTable + "3,20,-1,12\n");
    const Result r = Tables({"install", (home.dir / "bad.csv").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr((home.dir / "bad.csv").string() +
                                 ":8: HH_ZP -1 is negative; nothing installed"));
    // The table has to be checked before any folder is made: a refused install leaves not even an
    // empty data folder.
    EXPECT_FALSE(std::filesystem::exists(home.dir / "data"));

    // A leading dot, a slash and an empty name. The file given is the bad one too, yet the answer
    // is status 2 and speaks of the name, so the name must be judged before the table's content.
    for (const std::string& name : {std::string(".hidden"), std::string("a/b"), std::string()}) {
        const Result wrong = Tables({"install", (home.dir / "bad.csv").string(), "--name", name});
        EXPECT_EQ(wrong.status, 2) << name;
        EXPECT_THAT(wrong.err, HasSubstr("is not fit for a table name")) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(home.dir / "data"));
}

// A diameter jumping from 10 to 140 cm: installed with a warning naming the cell (the file as
// it is; every reading drops the cell), or refused with --strict.
TEST(TablesInstall, ACellThatBreaksTheChecksIsNamedOrWithStrictRefused) {
    Home home;
    const std::string jump = kTable.substr(0, kTable.find("BONITA")) +
                             "BONITA,VEK,HH_ZP,DS_ZP\n20,20,8,8\n20,30,12,10\n20,40,15,140\n"
                             "20,50,17,16\n";
    const std::filesystem::path file = home.dir / "jump.csv";
    test::WriteFile(file, jump);
    // The strict run must come first: it checks that jump.csv is absent from the user's folder,
    // and the plain run below puts it there.
    const Result strict = Tables({"install", file.string(), "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_THAT(strict.err,
                HasSubstr(file.string() + ":8: dropped: class 20, age 40, DS_ZP 140: falls to 16 "
                                          "at age 50 (1 cell break the consistency checks"));
    EXPECT_THAT(strict.err, HasSubstr("nothing installed"));
    EXPECT_FALSE(std::filesystem::exists(home.User() / "jump.csv"));

    const Result r = Tables({"install", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err,
                HasSubstr("warning: " + file.string() +
                          ":8: dropped: class 20, age 40, DS_ZP 140: falls to 16 at age 50"));
    EXPECT_EQ(test::ReadFile(home.User() / "jump.csv"), jump);
    const Result shown = Tables({"show", "jump"});
    EXPECT_THAT(shown.out,
                HasSubstr("dropped: class 20, age 40, DS_ZP 140: falls to 16 at age 50"));
    // In CSV the dropped cell is told in a "#" line directly above the column names, so the note
    // travels with the table.
    EXPECT_THAT(Tables({"show", "jump", "--format", "csv"}).out,
                HasSubstr("# dropped: class 20, age 40, DS_ZP 140: falls to 16 at age 50\n"
                          "BONITA,VEK,HH_ZP,DS_ZP\n"));
}

// The data folder is set to a path that is an ordinary file. No folder can be made below a file,
// whatever rights the tests run with, so the failure does not depend on permissions.
TEST(TablesInstall, AUserFolderThatCannotBeMadeIsAFailure) {
    test::ScratchDir dir;
    test::WriteFile(dir / "file", "");
    ScopedEnv data{"XDG_DATA_HOME", (dir / "file").string()};
    test::WriteFile(dir / "t.csv", kTable);
    const Result r = Tables({"install", (dir / "t.csv").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("the folder cannot be created"));
    EXPECT_THAT(r.err, HasSubstr("nothing installed"));
}

TEST(TablesList, ShowsTheUsersTheSystemsAndTheShippedTablesTheFirstOfANameCounting) {
    Home home;
    std::filesystem::create_directories(home.User());
    std::filesystem::create_directories(home.System());
    test::WriteFile(home.User() / "jedla-a.csv", kTable);
    // The system's table of the same name has one row more, so the two differ. The user's must
    // hide it.
    test::WriteFile(home.System() / "jedla-a.csv", kTable + "3,20,14,12\n");
    test::WriteFile(home.System() / "system-only.csv", kTable);
    // A title without columns or rows. The list leaves it out and names it on err, while the
    // status stays 0.
    test::WriteFile(home.System() / "broken.csv", "# title: x\n");
    const Result r = Tables({"list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, StartsWith("NAME "));
    EXPECT_THAT(r.out, HasSubstr("jedla-a (user)  "));
    EXPECT_THAT(r.out, HasSubstr("Jedľa"));
    EXPECT_THAT(r.out, HasSubstr("HH_ZP HS_ZP "));
    EXPECT_THAT(r.out, HasSubstr("  made-up classes [m]\n"));
    EXPECT_THAT(r.out, HasSubstr("system-only "));
    // The shipped tables, beside the program (the build tree has the installed layout).
    EXPECT_THAT(r.out, HasSubstr("fichte-bayern "));
    EXPECT_THAT(r.out, HasSubstr("dgz_100: celkový priemerný prírastok objemu"));
    EXPECT_THAT(r.err, HasSubstr("not a valid table, left out: " +
                                 (home.System() / "broken.csv").string()));

    // Asked directly, without the shipped tables. Of the four files two remain: the user's
    // jedla-a, which hides the system's, and system-only; broken.csv does not count.
    const assessment::TableList list =
        assessment::ListTables(assessment::TableFolders({}), home.User());
    ASSERT_EQ(list.tables.size(), 2u);
    EXPECT_EQ(list.tables[0].name, "jedla-a");
    EXPECT_TRUE(list.tables[0].user);
    EXPECT_EQ(list.tables[0].path, home.User() / "jedla-a.csv");
    // The files give the species as text, "Jedľa"; the list has matched it to code 3 of the
    // catalogue. Both tables name it, so asking by the code finds two, and code 1 finds none.
    EXPECT_EQ(list.tables[0].catalogueSpecies, 3);
    EXPECT_EQ(assessment::TablesOfSpecies(list, 3).size(), 2u);
    EXPECT_TRUE(assessment::TablesOfSpecies(list, 1).empty());
}

// What the window's and the page's grouped lists show: the catalogue's species in its order,
// the others by name, the user's own tables first within each.
TEST(TablesBySpecies, GroupsByTheSpeciesTheUsersOwnFirst) {
    // Makes a list entry by hand, so the grouping is tested without files. Code 0 stands for a
    // species that the catalogue does not have.
    const auto table = [](std::string name, std::string species, SpeciesCode code, bool user) {
        assessment::InstalledTable t;
        t.name = std::move(name);
        t.species = std::move(species);
        t.catalogueSpecies = code;
        t.user = user;
        return t;
    };
    assessment::TableList list;
    // The order is mixed on purpose: code 3 comes before code 1, and Hrab before Dub cerový.
    // "smrek" in small letters must still join Smrek, since the two share code 1.
    list.tables = {table("brad", "Jedľa", 3, false),
                   table("carpen", "Hrab", 0, false),
                   table("fichte-bayern", "Smrek", 1, false),
                   table("moja", "smrek", 1, true),
                   table("nic", "", 0, false),
                   table("zerreiche", "Dub cerový", 0, false),
                   table("tanne-nwd", "Jedľa", 3, false)};
    // Flattened to plain strings, which can be compared in one step and are printed readably when
    // they differ.
    std::vector<std::pair<std::string, std::vector<std::string>>> got;
    for (const assessment::SpeciesTables& g : assessment::TablesBySpecies(list)) {
        std::vector<std::string> names;
        for (const assessment::InstalledTable& t : g.tables) names.push_back(t.name);
        got.emplace_back(g.species, names);
    }
    // Codes 1 and 3 come first, then Dub cerový before Hrab by name, and the table without a
    // species last. "moja" precedes "fichte-bayern" although it was listed after it, because it is
    // the user's.
    const std::vector<std::pair<std::string, std::vector<std::string>>> want{
        {"Smrek", {"moja", "fichte-bayern"}},
        {"Jedľa", {"brad", "tanne-nwd"}},
        {"Dub cerový", {"zerreiche"}},
        {"Hrab", {"carpen"}},
        {"", {"nic"}}};
    EXPECT_EQ(got, want);
}

TEST(TablesShow, ByNameOrFile) {
    Home home;
    std::filesystem::create_directories(home.User());
    test::WriteFile(home.User() / "jedla-a.csv", kTable);
    const Result byName = Tables({"show", "jedla-a"});
    EXPECT_EQ(byName.status, 0) << byName.err;
    EXPECT_THAT(byName.out, StartsWith("name: jedla-a\ntitle: Made up\nclass: made-up classes "
                                       "[m]\nspecies: Jedľa\norigin: SK\n\n"));
    // Each column is as wide as its name, with two spaces between columns and the values set to
    // the right: the 1 takes the six places of BONITA, the 20 the three of VEK.
    EXPECT_THAT(byName.out, HasSubstr("BONITA  VEK  HH_ZP  HS_ZP\n     1   20     10      8\n"));

    test::WriteFile(home.dir / "elsewhere.csv", kTable);
    // A path is read where it lies, without being installed. The output is what the table writer
    // makes of the parsed table, so it is compared with that and not with the file's bytes.
    const Result csv = Tables({"show", (home.dir / "elsewhere.csv").string(), "--format", "csv"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out, assessment::YieldTableCsv(
                           assessment::ReadYieldTableFile(home.dir / "elsewhere.csv")));

    const Result shipped = Tables({"show", "fichte-bayern"});
    EXPECT_EQ(shipped.status, 0) << shipped.err;
    EXPECT_THAT(shipped.out, HasSubstr("licence: MIT License"));

    const Result missing = Tables({"show", "no-such-table"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("no-such-table: no installed table has this name"));
}

TEST(TablesImport, ConvertsTheCollectionAndReports) {
    test::ScratchDir dir;
    const Result r = Tables({"import", (kCollection / "yield_tables.csv").string(),
                             (kCollection / "yield_tables_meta.csv").string(), "--output",
                             (dir / "out").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("of 121 tables; refused"));
    EXPECT_THAT(r.out, HasSubstr("converted into fichte-bayern.csv"));
    EXPECT_THAT(r.out, HasSubstr("1919"));
    // The converted folder must equal the shipped tables in file names and in every byte. A change
    // to the converter's output therefore needs the tables under VOVAZED_DATA made anew as well.
    const std::vector<std::string> written = test::DirectoryEntries(dir / "out");
    EXPECT_EQ(written, test::DirectoryEntries(std::filesystem::path(VOVAZED_DATA) / "tables"));
    for (const std::string& file : written)
        EXPECT_EQ(test::ReadFile(dir / "out" / file),
                  test::ReadFile(std::filesystem::path(VOVAZED_DATA) / "tables" / file));
}

TEST(TablesImport, WithoutTheLicenceNothingIsWritten) {
    test::ScratchDir dir;
    // The two data files are copied alone into a scratch folder. No --licence is given, so LICENSE
    // is looked for beside them and not found.
    test::WriteFile(dir / "d.csv", test::ReadFile(kCollection / "yield_tables.csv"));
    test::WriteFile(dir / "m.csv", test::ReadFile(kCollection / "yield_tables_meta.csv"));
    const Result r = Tables({"import", (dir / "d.csv").string(), (dir / "m.csv").string(),
                             "--output", (dir / "out").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("the collection's licence travels with its tables"));
    EXPECT_THAT(r.err, HasSubstr((dir / "LICENSE").string() + ": the file does not exist"));
    // The licence has to be looked for before the output folder is made.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

TEST(TablesHelp, ListsEverySubcommandAndOption) {
    const Result r = Tables({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"list", "show NAME|FILE", "install FILE", "--name", "--replace",
                             "import DATA.csv META.csv", "--output DIR", "--licence FILE"})
        EXPECT_THAT(r.out, HasSubstr(word));
    // Help asked of a single subcommand is the same text as the help of the whole command.
    EXPECT_EQ(Tables({"show", "--help"}).out, r.out);
}

// The program as built finds the shipped tables beside itself, with no configuration.
TEST(TablesProgram, FindsTheShippedTablesWithoutConfiguration) {
    test::ScratchDir dir;
    // Takes away the other places where tables could lie: no XDG_DATA_HOME, an empty home and a
    // system folder that does not exist. The single quotes keep paths with spaces whole, and 2>&1
    // brings warnings into the output, where the last check looks for them.
    const std::string command = "env -u XDG_DATA_HOME HOME='" + dir.Path().string() +
                                "' XDG_DATA_DIRS='" + (dir / "none").string() + "' '" +
                                VOVAZED_CLI_BINARY + "' tables list 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    // Reads until fread returns 0 at the end of the output; the program has to be read out before
    // pclose waits for it.
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // pclose returns a wait status, not the exit code; WEXITSTATUS takes the code out of it.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_THAT(output, HasSubstr("fichte-bayern "));
    EXPECT_THAT(output, Not(HasSubstr("(user)")));
    EXPECT_THAT(output, Not(HasSubstr("not a valid table")));
}

}  // namespace
}  // namespace vovazed::cli
