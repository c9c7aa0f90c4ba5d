// The command line's assess subcommand: outputs, exit statuses and the checks of its
// arguments.
#include "cli/assess_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "assessment/assessment.h"
#include "cli/subcommands.h"
#include "file_test_support.h"
#include "series/number_format.h"

namespace vovazed::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// What one run leaves behind: the exit status and the text of both streams, kept apart so that a
// test can tell which stream a line went to.
struct Outputs {
    int status;
    std::string out;
    std::string err;
};

// Puts the subcommand's name before the arguments and runs cli::Run in this process, with string
// streams in place of the standard ones. Callers pass the options alone.
Outputs Assess(std::vector<std::string> args) {
    args.insert(args.begin(), "assess");
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(AssessCommand, JsonGivesEveryFieldAtFullPrecision) {
    const Outputs run = Assess({"--species", "Smrek", "--age", "42", "--mean-height", "18.5",
                                "--basal-area", "30", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The expected figures come from AssessStand, called directly on the same stand, with species
    // code 1 for Smrek. The test therefore checks that the command hands its arguments on and
    // formats the result, not that the figures themselves are right.
    const assessment::ReferenceGrids grids;
    const auto expected =
        assessment::AssessStand(grids, {1, {}, 42, assessment::HeightKind::kMean, 18.5, 30.0});
    // Stops the test on a failed assessment, because the value below may be read from a successful
    // result only.
    ASSERT_TRUE(expected.Ok());
    const auto& a = expected.Value();
    // StartsWith fixes site_index as the first key of the object. The checks after it accept their
    // key anywhere in the text.
    EXPECT_THAT(run.out, StartsWith("{\n  \"site_index\": " + FormatShortest(a.siteIndex) + ",\n"));
    EXPECT_THAT(run.out,
                HasSubstr("\"site_index_class\": " + std::to_string(a.siteIndexClass) + ",\n"));
    EXPECT_THAT(run.out, HasSubstr("\"stocking\": " + FormatShortest(*a.stocking) + ",\n"));
    // Each value is dereferenced without a check, so the stand chosen above must have a value in
    // every column.
    for (int c = 0; c < kColumnCount; ++c)
        EXPECT_THAT(run.out, HasSubstr("\"" + std::string(kFields[c].name) +
                                       "\": " + FormatShortest(*a.values[c])));
    EXPECT_THAT(run.out, HasSubstr("\"VEK\": 42,"));
}

TEST(AssessCommand, JsonWritesNullWhereThereIsNoValue) {
    // Agát's tables give no top height and, at 10 years, no KSK volume.
    const Outputs run =
        Assess({"--species", "Agát", "--age", "30", "--mean-height", "12", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // No basal area was given, so the stand has no stocking. The key is still written, with null,
    // so a reader of the JSON finds the same keys for each stand.
    EXPECT_THAT(run.out, HasSubstr("\"stocking\": null"));
    EXPECT_THAT(run.out, HasSubstr("\"HH_ZP\": null"));
}

TEST(AssessCommand, TableSpeaksSlovakWithUnits) {
    // Neither --format nor --language is given, so this pins the defaults as well: the readable
    // table, in Slovak and with a decimal comma. The species goes in as its code and comes out as
    // its name.
    const Outputs run =
        Assess({"--species", "1", "--age", "42", "--top-height", "18.5", "--level", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* text : {"Drevina:",
                             "Smrek",
                             "diferencované RT, zásobová úroveň 2",
                             "Vek:",
                             "42 rokov",
                             "Nameraná horná výška:",
                             "Bonita:",
                             "Bonitný stupeň:",
                             "Zakmenenie:",
                             "bez nameranej kruhovej základne",
                             "horná výška ZP:",
                             "18,5 m",
                             "počet stromov ZP:",
                             "ks/ha",
                             "kruhová základňa ZP:",
                             "m²/ha",
                             "zásoba HBK HP:",
                             "m³/ha",
                             "celk.priemerný prírastok:",
                             "m³/ha/rok"})
        EXPECT_THAT(run.out, HasSubstr(text));
}

// A run that must fail: its arguments after the subcommand, the exit status, and a part of the
// message expected on standard error.
struct StatusCase {
    std::vector<std::string> args;
    int status;
    const char* message;
};

class AssessStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(AssessStatus, OneLineOnStandardErrorNothingOnStandardOutput) {
    const Outputs run = Assess(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(GetParam().message));
    // Exactly one line end means one message, and a complete line: a second message or a missing
    // newline would both change the count.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A stand without its age, so it is not complete by itself. The case built on it has to add --age
// along with the option it is about.
const std::vector<std::string> kStand{"--species", "Smrek", "--mean-height", "20"};

// Works on a copy, so kStand stays the same for each case. With({"--age", "40"}) gives --species
// Smrek --mean-height 20 --age 40.
std::vector<std::string> With(std::vector<std::string> more) {
    std::vector<std::string> args = kStand;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The cases tell the failing statuses apart: 2 for a request the species cannot answer, 3 for
// coefficients that are not installed, 1 for a file that cannot be read, and 4 for a stand outside
// the tables. The last case also pins the range in the message, which tells the user what heights
// would be accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssessStatus,
    ::testing::Values(
        StatusCase{{"--species", "Agát", "--age", "40", "--top-height", "20"}, 2, "no top height"},
        StatusCase{{"--species", "Buk", "--age", "40", "--mean-height", "20"},
                   3,
                   "coefficients of Buk are not installed"},
        StatusCase{With({"--age", "40", "--coefficients", "/nonexistent/blocks.csv"}), 1,
                   "/nonexistent/blocks.csv"},
        StatusCase{{"--species", "Smrek", "--age", "60", "--mean-height", "60"},
                   4,
                   "outside the table of Smrek"},
        StatusCase{{"--species", "Smrek", "--age", "5", "--mean-height", "1"},
                   4,
                   "1 m at age 5 is outside the table of Smrek, which covers 0.1 to 0.1 m"}));

TEST(AssessCommand, AFailedStandardOutputIsStatusOne) {
    std::ostringstream out, err;
    // With badbit set before the run, each write to the stream fails, as on a closed pipe or a
    // full disk. The stand itself is valid, so the status can only come from the output.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(
        cli::Run({"assess", "--species", "Smrek", "--age", "60", "--mean-height", "20"}, out, err),
        1);
    EXPECT_THAT(err.str(), HasSubstr("cannot write the standard output"));
}

// The four runs share one folder and their order matters: the first writes out.csv, and the third
// checks that a refused input leaves that very file in place.
TEST(AssessCommand, BatchStatusesAndSummary) {
    test::ScratchDir dir;
    test::WriteFile(dir / "good.csv", "species,age,mean_height\nSmrek,60,20\nBreza,40,14\n");
    test::WriteFile(dir / "mixed.csv", "species,age,mean_height\nSmrek,60,20\nSmrek,60,\n");
    test::WriteFile(dir / "bad.csv", "species,height\nSmrek,20\n");

    // With --output the rows go to the file and standard output stays empty. The summary goes to
    // standard error in either form, so it never mixes with the CSV.
    Outputs run =
        Assess({"--input", (dir / "good.csv").string(), "--output", (dir / "out.csv").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("stands read: 2, assessed: 2, with errors: 0"));
    EXPECT_THAT(test::ReadFile(dir / "out.csv"), HasSubstr("Breza,40,14,"));

    // One failed row makes the status 4, yet the whole output is still written: status 4 means
    // some rows carry an error, not that the batch stopped.
    run = Assess({"--input", (dir / "mixed.csv").string()});
    EXPECT_EQ(run.status, 4);
    EXPECT_THAT(run.out, HasSubstr("species,age,mean_height,site_index"));
    EXPECT_THAT(run.err, HasSubstr("stands read: 2, assessed: 1, with errors: 1"));
    EXPECT_THAT(run.err, HasSubstr("line 3: no height"));

    // A header without the age column refuses the whole file, which is status 1 rather than the 4
    // of single failed rows.
    run = Assess({"--input", (dir / "bad.csv").string(), "--output", (dir / "out.csv").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no column age"));
    EXPECT_THAT(test::ReadFile(dir / "out.csv"), HasSubstr("Breza,40,14,"));  // the old one

    // The input is opened before anything is written, so a missing one leaves standard output
    // empty, without even a header.
    run = Assess({"--input", (dir / "missing.csv").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}

TEST(AssessCommand, PlanFiguresInJsonNullWithoutAnAreaWithTheirNotes) {
    Outputs run = Assess({"--species", "Smrek", "--age", "60", "--mean-height", "22", "--stocking",
                          "0.8", "--share", "70", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const assessment::ReferenceGrids grids;
    // The same stand built by hand. The stocking is set directly, since no basal area is given
    // from which it could be derived.
    assessment::StandInput stand{1, {}, 60, assessment::HeightKind::kMean, 22};
    stand.stocking = 0.8;
    stand.share = 70;
    const auto a = assessment::AssessStand(grids, stand);
    ASSERT_TRUE(a.Ok());
    // Keys and their order are pinned together: the given stocking and share come back as they
    // were, and the area that was not given is null rather than left out.
    EXPECT_THAT(run.out, HasSubstr("\"stocking\": 0.8,\n  \"share\": 70,\n  \"area\": null,"));
    EXPECT_THAT(run.out, HasSubstr("\"growing_stock_ha\": " +
                                   FormatShortest(*a.Value().plan.growingStockHa.value) + ","));
    // The figures for the whole stand need its area, so they are null, while the ones per hectare
    // above still have values. The note says why.
    for (const char* part : {"growing_stock", "increment", "thinning"})
        EXPECT_THAT(run.out, HasSubstr("\"" + std::string(part) + "\": null"));
    EXPECT_THAT(run.out, HasSubstr("\"notes\": \"no area given\""));
}

TEST(AssessCommand, TotalsBesideTheStandardOutputAndNotWrittenWhenTheFileIsRefused) {
    test::ScratchDir dir;
    // Both rows belong to stand A, and only the first gives the area. The empty cell in the second
    // takes nothing away and adds nothing, so the sums show 2.00 for A and again for the total.
    test::WriteFile(dir / "in.csv",
                    "stand,species,age,mean_height,stocking,area\n"
                    "A,Smrek,60,22,0.8,2\nA,Smrek,70,24,0.8,\n");
    Outputs run = Assess({"--input", (dir / "in.csv").string(), "--totals",
                          (dir / "sums.csv").string(), "--language", "en"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("growing_stock_ha,growing_stock"));
    const std::string sums = test::ReadFile(dir / "sums.csv");
    EXPECT_THAT(sums, HasSubstr("\nA,2.00,"));
    EXPECT_THAT(sums, HasSubstr(",2,0,0\n(total),2.00,"));
    EXPECT_THAT(run.err, HasSubstr("total: growing stock "));

    // Sums by stand need a column naming the stand, so with --totals a file that lacks it is
    // refused, although the batch alone would accept it.
    test::WriteFile(dir / "nostand.csv", "species,age,mean_height\nSmrek,60,22\n");
    run = Assess(
        {"--input", (dir / "nostand.csv").string(), "--totals", (dir / "sums.csv").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no column stand (porast)"));
    // Compared with the text read before the refused run, so even a rewritten file with other
    // contents would be noticed.
    EXPECT_EQ(test::ReadFile(dir / "sums.csv"), sums);
}

TEST(AssessCommand, HelpNamesBothForms) {
    // Asked for, the help is a normal result: status 0 and standard output, not standard error.
    const Outputs run = Assess({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("--input FILE"));
    EXPECT_THAT(run.out, HasSubstr("--mean-height H"));
}

// ---- Assessing on a yield table ----

namespace on_table {

// Measured class values, rising heights; at age 25 class 7.8 has HS_ZP 8.5, G_ZP 15 and
// V_HBK_ZP 65. The name sorts first among the shipped tables, so an unknown name's error,
// which lists the installed names cut, shows it.
constexpr const char* kFir =
    "# title: Made-up fir\n# class: made-up classes [m]\n# species: Jedľa\n"
    "BONITA,VEK,HS_ZP,G_ZP,V_HBK_ZP\n"
    "5.1,20,4,10,30\n5.1,30,8,14,60\n"
    "7.8,20,6,12,40\n7.8,30,11,18,90\n"
    "10.9,20,8,15,55\n10.9,30,14,22,120\n";

// Drops the byte-order mark, which is three bytes long, since it would otherwise stick to the
// first header name and CellOf would not find that column. A final line end gives no extra empty
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits at every comma and knows nothing of quotes. An error message with a comma in it is cut
// into several cells, which is why some tests look at the whole line instead. A trailing comma
// gives a last, empty cell.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
        cells.push_back(line.substr(at, comma - at));
    cells.push_back(line.substr(at));
    return cells;
}

// The cell of a named column in a batch output's row.
std::string CellOf(const std::vector<std::string>& lines, std::size_t row,
                   const std::string& name) {
    // Finds the column by its name in the first line, so tests do not depend on the number of
    // columns. The row is indexed without a check, so the caller must be sure that the output has
    // it.
    const std::vector<std::string> header = Cells(lines[0]);
    const auto it = std::find(header.begin(), header.end(), name);
    EXPECT_NE(it, header.end()) << name;
    const std::vector<std::string> cells = Cells(lines[row]);
    const auto i = static_cast<std::size_t>(it - header.begin());
    return i < cells.size() ? cells[i] : "<none>";
}

TEST(AssessOnTable, OneStandOnATableFileGivesItsRowAndSaysItIsTabulated) {
    test::TableHome home;
    test::WriteFile(home.dir / "a-made-up-fir.csv", kFir);
    const std::string file = (home.dir / "a-made-up-fir.csv").string();
    // Age 25 lies midway between the rows for 20 and 30 of class 7.8: the height is (6 + 11) / 2 =
    // 8.5, the basal area (12 + 18) / 2 = 15 and the volume (40 + 90) / 2 = 65. The measured basal
    // area of 15 equals the table's, so the stocking is 1.
    const Outputs json = Assess({"--table", file, "--age", "25", "--mean-height", "8.5",
                                 "--basal-area", "15", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, StartsWith("{\n  \"table\": \"a-made-up-fir\",\n  \"site_index\": 7.8,\n"
                                     "  \"site_index_class\": 7.8,\n  \"stocking\": 1,\n"));
    for (const char* value : {"\"VEK\": 25,", "\"HS_ZP\": 8.5,", "\"G_ZP\": 15,",
                              "\"V_HBK_ZP\": 65,", "\"HH_ZP\": null,"})
        EXPECT_THAT(json.out, HasSubstr(value));

    // The class is shown as the table names it, 7,8, while the site index has two decimals, 7,80.
    const Outputs table = Assess({"--table", file, "--age", "25", "--mean-height", "8.5"});
    ASSERT_EQ(table.status, 0) << table.err;
    for (const char* text : {"Drevina:", "Jedľa", "tabuľková: a-made-up-fir (Made-up fir)",
                             "Bonitný systém:", "made-up classes [m]", "Bonitný stupeň:", "7,8\n",
                             "Hodnoty tabuľky pri veku 25 rokov a bonite 7,80:"})
        EXPECT_THAT(table.out, HasSubstr(text));
    // The table's own fields only.
    EXPECT_THAT(table.out, HasSubstr(std::string(kFields[kG_ZP].label)));
    EXPECT_THAT(table.out, Not(HasSubstr(std::string(kFields[kHH_ZP].label) + ":")));
}

// A printed table's secondary stand is the removal at its row's age: the next ten years are
// the rows five and ten years on. No growth table of the stand on a yield table.
TEST(AssessOnTable, ThePlansFiguresFromTheTablesRowsTimesTheStocking) {
    test::TableHome home;
    const std::string file = (home.dir / "made-up-plan.csv").string();
    test::WriteFile(file,
                    "# title: Made-up plan\n# class: made-up classes [m]\n"
                    "BONITA,VEK,HS_ZP,V_HBK_ZP,CBP,V_HBK_PP\n"
                    "10,20,6,50,4,6\n10,30,10,100,6,10\n10,40,13,140,5,12\n"
                    "20,20,9,80,6,8\n20,30,15,150,9,14\n20,40,19,200,8,16\n");
    struct Case {
        const char* age;
        const char* height;
        std::vector<std::string> expected;
    };
    // At age 20 and height 6 the stand is on class 10. Its stock is 50 × 0.5 = 25 per hectare, and
    // the same 25 in all, as half of 2 ha is 1 ha. Thinning takes the removals at age 25, (6 + 10)
    // / 2 = 8, and at 30, 10, so (8 + 10) × 0.5 = 9. At age 40 those later rows do not exist:
    // stock is still given, thinning is null with a note.
    for (const Case& c :
         {Case{"20",
               "6",
               {"\"growing_stock_ha\": 25,", "\"growing_stock\": 25,", "\"increment_ha\": 2,",
                "\"increment\": 2,", "\"thinning_ha\": 9,", "\"thinning\": 9,"}},
          Case{"40",
               "13",
               {"\"growing_stock_ha\": 70,", "\"thinning_ha\": null,", "\"thinning\": null,",
                "the table ends at age 40"}}}) {
        const Outputs json =
            Assess({"--table", file, "--age", c.age, "--mean-height", c.height, "--stocking", "0.5",
                    "--share", "50", "--area", "2", "--format", "json", "--language", "en"});
        ASSERT_EQ(json.status, 0) << json.err;
        for (const std::string& text : c.expected) EXPECT_THAT(json.out, HasSubstr(text)) << c.age;
    }
    // The same stand is valid without --projection, so the refusal is due to that option alone and
    // counts as an argument error.
    const Outputs projection = Assess({"--table", file, "--age", "20", "--mean-height", "6",
                                       "--stocking", "0.5", "--projection", "--language", "en"});
    EXPECT_EQ(projection.status, 2);
    EXPECT_THAT(projection.err, HasSubstr("made on the model's tables only"));
    EXPECT_EQ(projection.out, "");
}

TEST(AssessOnTable, AnInstalledTableByNameAnUnknownNameAndABadFile) {
    test::TableHome home;
    std::filesystem::create_directories(home.User());
    // A file in the user's folder is found by its name without the extension, the same name that
    // the output reports.
    test::WriteFile(home.User() / "a-made-up-fir.csv", kFir);
    const Outputs byName = Assess(
        {"--table", "a-made-up-fir", "--age", "25", "--mean-height", "8.5", "--format", "json"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    EXPECT_THAT(byName.out, HasSubstr("\"site_index\": 7.8,"));

    // A bare word is looked up among the installed names, so a misspelt one is an argument error,
    // status 2. The path to a missing file further down is a file error, status 1.
    const Outputs unknown =
        Assess({"--table", "a-made-up-fur", "--age", "25", "--mean-height", "8.5"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_THAT(unknown.err, HasSubstr("a-made-up-fur: no installed table has this name; "
                                       "installed ("));
    EXPECT_THAT(unknown.err, HasSubstr("): a-made-up-fir, "));

    test::WriteFile(home.dir / "bad.csv", std::string(kFir) + "12,20,-1,1,1\n");
    const Outputs bad =
        Assess({"--table", (home.dir / "bad.csv").string(), "--age", "25", "--mean-height", "8.5"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_THAT(bad.err, HasSubstr((home.dir / "bad.csv").string() + ":11: HS_ZP -1 is negative"));

    const Outputs missing = Assess({"--table", (home.dir / "none.csv").string(), "--age", "25",
                                    "--mean-height", "8.5", "--language", "sk"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("none.csv"));
}

// One argument that a table run refuses. The name becomes part of the test's name, so it has to be
// made of letters, digits or underscores and differ from the others.
struct TableArgumentCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class TableArguments : public ::testing::TestWithParam<TableArgumentCase> {};

// Checked before the table is read: the file named does not exist.
TEST_P(TableArguments, AreRefusedBeforeTheTableIsRead) {
    // The height is supplied here, and each case adds its age and the argument under test.
    std::vector<std::string> args{"--table", "/nonexistent/fir.csv", "--mean-height", "8"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const Outputs run = Assess(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(GetParam().message));
    // Had the file been tried first, the message would name it. Its absence shows that the
    // arguments were judged before the table was opened.
    EXPECT_THAT(run.err, Not(HasSubstr("fir.csv")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableArguments,
    ::testing::Values(TableArgumentCase{"UnknownSpeciesBeside",
                                        {"--species", "Smrk", "--age", "25"},
                                        "--species: unknown species"},
                      TableArgumentCase{"Level",
                                        {"--level", "2", "--age", "25"},
                                        "--level: a yield table has no stocking levels"},
                      TableArgumentCase{"AgeBeyondAnyTable",
                                        {"--age", "501"},
                                        "--age: age 501 is outside 1 to 500 years"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssessOnTable, ABatchRowNamesItsTableOrItsSpeciesAndTheOutputSaysWhich) {
    test::TableHome home;
    test::WriteFile(home.dir / "a-made-up-fir.csv", kFir);
    const std::string fir = (home.dir / "a-made-up-fir.csv").string();
    // Four rows for the four ways to choose the tables: a table alone, a species alone, a table
    // with a species that it is not made for, and a table file that does not exist.
    test::WriteFile(home.dir / "in.csv", "table,species,age,mean_height,basal_area\n" + fir +
                                             ",,25,8.5,15\n" + ",Smrek,60,20,\n" + fir +
                                             ",Smrek,25,8.5,\n" + (home.dir / "none.csv").string() +
                                             ",,25,8.5,\n");
    const Outputs run = Assess({"--input", (home.dir / "in.csv").string(), "--language", "en"});
    EXPECT_EQ(run.status, 4);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(CellOf(lines, 1, "yield_table"), "a-made-up-fir");
    // The site index is written with two decimals, while the class keeps the spelling of the
    // table's own class value.
    EXPECT_EQ(CellOf(lines, 1, "site_index"), "7.80");
    EXPECT_EQ(CellOf(lines, 1, "site_index_class"), "7.8");
    EXPECT_EQ(CellOf(lines, 1, "stocking"), "1.00");
    EXPECT_EQ(CellOf(lines, 1, "V_HBK_ZP"), "65");
    EXPECT_EQ(CellOf(lines, 1, "HH_ZP"), "");
    EXPECT_EQ(CellOf(lines, 1, "error"), "");
    EXPECT_EQ(CellOf(lines, 2, "yield_table"), "");
    EXPECT_NE(CellOf(lines, 2, "site_index"), "");
    // Checked on the whole line, since the message holds commas and Cells would cut it. Its inner
    // quotes are doubled because the cell itself is quoted.
    EXPECT_THAT(lines[3], HasSubstr("the table \"\"a-made-up-fir\"\" is of Jedľa, not Smrek; give "
                                    "a table of Smrek or the table without the species"));
    EXPECT_THAT(CellOf(lines, 4, "error"), HasSubstr("none.csv"));
    EXPECT_EQ(CellOf(lines, 4, "yield_table"), "");

    // --table for every row that names none.
    test::WriteFile(home.dir / "plain.csv", "age,mean_height\n25,8.5\n20,4\n");
    // This input has no table column at all. At age 25 a height of 8.5 is class 7.8, and at age 20
    // a height of 4 is class 5.1.
    const Outputs all = Assess({"--input", (home.dir / "plain.csv").string(), "--table", fir});
    EXPECT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> rows = Lines(all.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CellOf(rows, 1, "site_index_class"), "7.8");
    EXPECT_EQ(CellOf(rows, 2, "site_index_class"), "5.1");
    EXPECT_EQ(CellOf(rows, 2, "yield_table"), "a-made-up-fir");
}

// Beyond the outermost class by at most one step, only with --extrapolate, and marked in every
// output; the batch's columns stay as they were without it.
TEST(AssessOnTable, ExtrapolateIsAskedForAndMarkedInEveryOutput) {
    test::TableHome home;
    test::WriteFile(home.dir / "a-made-up-fir.csv", kFir);
    const std::string fir = (home.dir / "a-made-up-fir.csv").string();
    // At age 20 the two highest classes, 7.8 and 10.9, have heights 6 and 8, so one class step is
    // 2 m. A height of 9 is half a step above the last class.
    const std::vector<std::string> stand{"--table", fir, "--age", "20", "--mean-height", "9"};
    const Outputs refused = Assess(stand);
    EXPECT_EQ(refused.status, 4);
    EXPECT_THAT(refused.err, HasSubstr("is outside the table"));

    std::vector<std::string> asked = stand;
    asked.push_back("--extrapolate");
    std::vector<std::string> json = asked;
    json.insert(json.end(), {"--format", "json"});
    const Outputs j = Assess(json);
    ASSERT_EQ(j.status, 0) << j.err;
    // Half a step of 3.1 beyond 10.9 gives the site index 12.45, but the class stays at the
    // outermost one of the table. The basal area goes on in the same way: 15 + (15 - 12) / 2 =
    // 16.5.
    EXPECT_THAT(j.out, HasSubstr("  \"site_index_class\": 10.9,\n"
                                 "  \"extrapolated\": true,\n"));
    EXPECT_THAT(j.out, HasSubstr("\"G_ZP\": 16.5,"));
    const Outputs t = Assess(asked);
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_THAT(t.out, HasSubstr("Bonita:                        12,45 (extrapolované: mimo "
                                 "krajnej bonity tabuľky, najviac o jeden stupeň)\n"));
    // Inside the table: marked false in the json, nothing in the table.
    const Outputs inside = Assess(
        {"--table", fir, "--age", "20", "--mean-height", "5", "--extrapolate", "--format", "json"});
    EXPECT_THAT(inside.out, HasSubstr("\"extrapolated\": false,"));
    EXPECT_THAT(
        Assess({"--table", fir, "--age", "20", "--mean-height", "5", "--format", "json"}).out,
        Not(HasSubstr("extrapolated")));

    // The heights are half a step beyond the last class, inside the table, and one and a half
    // steps beyond, so one file covers each outcome.
    test::WriteFile(home.dir / "in.csv", "age,mean_height\n20,9\n20,5\n20,11\n");
    const Outputs plain =
        Assess({"--input", (home.dir / "in.csv").string(), "--table", fir, "--language", "en"});
    EXPECT_EQ(plain.status, 4);
    const std::vector<std::string> before = Lines(plain.out);
    ASSERT_EQ(before.size(), 4u);
    EXPECT_THAT(before[0], HasSubstr(",yield_table,error"));
    EXPECT_THAT(CellOf(before, 1, "error"), HasSubstr("is outside the table"));
    // The same input with the option. The status is still 4, because the third stand remains
    // outside even so.
    const Outputs batch = Assess({"--input", (home.dir / "in.csv").string(), "--table", fir,
                                  "--language", "en", "--extrapolate"});
    EXPECT_EQ(batch.status, 4);
    const std::vector<std::string> lines = Lines(batch.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0], HasSubstr(",yield_table,extrapolated,error"));
    EXPECT_EQ(CellOf(lines, 1, "site_index"), "12.45");
    EXPECT_EQ(CellOf(lines, 1, "extrapolated"), "1");
    EXPECT_EQ(CellOf(lines, 1, "error"), "");
    // A stand inside the table is marked 0 and keeps the site index it had without the option:
    // allowing extrapolation must not move other results.
    EXPECT_EQ(CellOf(lines, 2, "extrapolated"), "0");
    EXPECT_EQ(CellOf(lines, 2, "site_index"), CellOf(before, 2, "site_index"));
    // More than one class step beyond: still outside.
    EXPECT_EQ(CellOf(lines, 3, "extrapolated"), "");
    EXPECT_THAT(CellOf(lines, 3, "error"), HasSubstr("is outside the table"));
}

TEST(AssessOnTable, ASpeciesWithoutCoefficientsIsAssessedOnTheTableNamingIt) {
    // The files installed in this home decide the outcome, so the steps build on each other: first
    // one table names Jedľa, later two do.
    test::TableHome home;
    const std::vector<std::string> jedla{"--species",     "Jedľa", "--age",    "25",
                                         "--mean-height", "8.5",   "--format", "json"};
    std::filesystem::create_directories(home.User());
    test::WriteFile(home.User() / "moja-jedla.csv", kFir);
    // No --table is given. The model has no coefficients for Jedľa, and the single installed table
    // that names it is used instead; the output says so in its first key.
    const Outputs one = Assess(jedla);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_THAT(one.out, StartsWith("{\n  \"table\": \"moja-jedla\",\n  \"site_index\": 7.8,\n"));

    // A level is the model's: no table stands in for it.
    std::vector<std::string> level = jedla;
    level.insert(level.end(), {"--level", "1"});
    EXPECT_EQ(Assess(level).status, 3);

    // The batch marks the row too.
    test::WriteFile(home.dir / "in.csv", "species,age,mean_height\nJedľa,25,8.5\n");
    const Outputs batch = Assess({"--input", (home.dir / "in.csv").string()});
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(CellOf(Lines(batch.out), 1, "yield_table"), "moja-jedla");

    // Of two of the user's own, neither is chosen for the user.
    test::WriteFile(home.User() / "ina-jedla.csv", kFir);
    const Outputs two = Assess(jedla);
    // Status 3, as if no table were there, but the message lists both names so that the user can
    // pick one.
    EXPECT_EQ(two.status, 3);
    EXPECT_THAT(two.err, HasSubstr("the coefficients of Jedľa are not installed, and 2 tables "
                                   "name it (ina-jedla, moja-jedla); give one of them as the "
                                   "table, with or without the species"));
    // The hint as written: the table, with the species kept or without it.
    std::vector<std::string> followed = jedla;
    followed.insert(followed.end(), {"--table", "ina-jedla"});
    const Outputs kept = Assess(followed);
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_THAT(kept.out, StartsWith("{\n  \"table\": \"ina-jedla\",\n  \"site_index\": 7.8,\n"));
    // Removes --species and its value, the first two arguments. The output must be the same text,
    // so naming the species beside its own table changes nothing.
    followed.erase(followed.begin(), followed.begin() + 2);
    EXPECT_EQ(Assess(followed).out, kept.out);
    // A table of another species is no table of this one.
    test::WriteFile(
        home.dir / "in.csv",
        "species,table,age,mean_height\nJedľa,ina-jedla,25,8.5\nBuk,ina-jedla,25,8.5\n");
    const Outputs rows = Assess({"--input", (home.dir / "in.csv").string(), "--language", "sk"});
    EXPECT_EQ(rows.status, 4);
    EXPECT_EQ(CellOf(Lines(rows.out), 1, "yield_table"), "ina-jedla");
    // Looks at the whole line, as the message has a comma. The row for Jedľa above is still
    // assessed on the same table.
    EXPECT_THAT(Lines(rows.out)[2], HasSubstr("Tabuľka „ina-jedla“ je pre drevinu Jedľa, nie Buk; "
                                              "zadajte tabuľku dreviny Buk alebo tabuľku bez "
                                              "dreviny."));
}

}  // namespace on_table

}  // namespace
}  // namespace vovazed::cli
