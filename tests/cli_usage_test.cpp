// One table of usage errors for every subcommand of the command line: each wrong argument is
// one line naming the argument, exit status 2, nothing on the standard output and no file
// read or written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/subcommands.h"
#include "file_test_support.h"

namespace vovazed::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// One row of the table: what is typed and what must be said about it. The test body holds no
// knowledge of single options, so a new usage rule normally needs only a new row in the list
// below, with the arguments first and the expected text second. The other arguments in a row
// should be valid, so that the one named in the message is the only reason for the refusal.
struct UsageCase {
    // The program's own name is not part of the list. An empty list is a real case: it reaches the
    // series command, which answers "--species: no species". The strings are raw bytes, so a row
    // can hold UTF-8 letters, a byte order mark, control characters or an empty string, just as a
    // shell could pass them.
    std::vector<std::string> args;  // a subcommand's name first, or the series command's options
    // Matched as a part of the line, so it may leave out the program name, the subcommand and
    // wording that does not matter to the case. For start age 12 it is just "5, 10, ..., 100".
    // Where an argument holds a control byte, the expected text has its printed escape: the byte
    // "\x1B" in the arguments becomes the four characters "\\x1B" here.
    std::string message;            // names the argument and what it accepts
};

// The fixture has no state and only ties the test body to the type of its parameter. Each row runs
// as a test of its own, so one failing row does not hide the others.
class Usage : public ::testing::TestWithParam<UsageCase> {};

// A row goes through two calls: FindSubcommand tells which command the arguments belong to, and
// cli::Run executes them as the tool would. The checks then cover the status, the empty standard
// output, the start of the message, its content and its length in lines. They are expectations and
// not assertions, so one run reports everything that is wrong with a row.
TEST_P(Usage, IsOneLineAndStatusTwo) {
    // A reference is enough, as the parameter lives as long as the test, and some rows hold
    // arguments of 100000 characters or more.
    const std::vector<std::string>& args = GetParam().args;
    // The lookup gives the command's name, which is empty for the series command because that one
    // is used without a name. Taking it from the lookup saves a separate field in every row. The
    // view does not own its text, so it relies on the name living on after the returned pair is
    // gone.
    const std::string_view name = FindSubcommand(args).first->name;
    std::ostringstream out, err;
    // Status 2 is what separates a wrong argument from a file that failed, which gives 1. Rows
    // that name /missing.csv depend on this: had the file been opened first, the answer would be
    // about the file and not about the species "Bogus". No scratch folder is used here, so names
    // such as a.csv are relative to the working directory, and a row whose arguments became valid
    // would read or write there.
    EXPECT_EQ(cli::Run(args, out, err), 2);
    // Someone who redirects the output to a file must not find an error text in it, so the whole
    // message belongs to the error stream.
    EXPECT_EQ(out.str(), "");
    const std::string message = err.str();
    // The prefix names the command that refused. {"--bogus"} must start with "vovazed-ider-cli: "
    // and {"book", "--species", "Smrek"} with "vovazed-ider-cli book: ". The view is turned into a
    // std::string because it has to be joined to the blank before it.
    EXPECT_THAT(message, StartsWith("vovazed-ider-cli" +
                                    (name.empty() ? "" : " " + std::string(name)) + ": "));
    // The prefix check alone would accept a complaint about the wrong argument. This one ties the
    // message to the argument at fault, which matters most in rows with several options, such as a
    // repeated --age at the end of an otherwise complete assess call.
    EXPECT_THAT(message, HasSubstr(GetParam().message));
    // One line end in all, so the message cannot be followed by a usage summary or spread over
    // lines by what the user typed. The full text is printed on failure, since the count alone
    // would not show where the extra line came from.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

// A number of 120000 digits, far above the largest double of about 1.8e308. It consists of digits
// only, so the right answer is "out of the range" and not "is not a number", the same as for the
// short "1e400". The message must quote only the first 60 digits followed by an ellipsis, or the
// one line would fill the terminal.
const std::string kBigNumber(120000, '9');

// Rows are grouped by subcommand, and many sit just past a limit: 36 periods where 35 are allowed,
// level 4 after 3, age 4 below 5, height 101 above 100. Start age needs two rows, as 12 is inside
// the range but not a multiple of 5, while 105 is a multiple but too high. Pairs like "c.csv" and
// "./c.csv" need paths to be compared as files. Tests are named by position, Case0 being the empty
// list, because GoogleTest names cannot hold dashes or blanks; inserting a row therefore renumbers
// all later ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    ::testing::Values(
        // ---- the series command ----
        UsageCase{{}, "--species: no species"},
        UsageCase{{"--species", "Smrek"}, "--site-index: site index is missing"},
        UsageCase{{"--species", "smrk", "--site-index", "30"}, "--species: unknown species"},
        UsageCase{{"--species", "2", "--site-index", "30"}, "--species: unknown species"},
        UsageCase{{"--species", "Smrek", "--site-index", "44"}, "outside the range 12 to 42"},
        UsageCase{{"--species", "Smrek", "--site-index", "3x"},
                  "--site-index: site index \"3x\" is not a number"},
        UsageCase{{"--species", "Agát", "--site-index", "20", "--level", "2"},
                  "--level: Agát has no differentiated tables"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--level", "4"},
                  "not one of 1, 2, 3"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--stocking-level", "-1"},
                  "real number >= 0"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--start-age", "12"},
                  "5, 10, ..., 100"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--start-age", "105"},
                  "5, 10, ..., 100"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--periods", "36"}, "from 1 to 35"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--format", "xml"},
                  "table, csv, json"},
        UsageCase{{"--species", "Smrek", "--site-index"}, "--site-index: missing value"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--decimal-comma"},
                  "--decimal-comma: only for --format csv and --pdf"},
        UsageCase{
            {"--species", "Smrek", "--site-index", "30", "--format", "json", "--decimal-comma"},
            "--decimal-comma: only for --format csv and --pdf"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--pdf"}, "--pdf: missing value"},
        UsageCase{{"--bogus"}, "\"--bogus\": unknown argument"},
        // Repeated options are refused, not silently overridden by the last one.
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--site-index", "99"},
                  "--site-index: given more than once"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--format", "csv", "--decimal-comma",
                   "--decimal-comma"},
                  "--decimal-comma: given more than once"},
        // A forgotten file name is not taken from the next option.
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--dbf", "--help"},
                  "--dbf: missing file name before \"--help\""},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--dbf", ""},
                  "--dbf: missing file name"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--coefficients", "--dbf"},
                  "--coefficients: missing file name"},
        // Quoted arguments reach the terminal cut and escaped.
        UsageCase{{"--species", "Smrek", "--site-index", "3\x1B]0;X\x07"},
                  "--site-index: site index \"3\\x1B]0;X\\x07\" is not a number"},
        UsageCase{{"--species", "Smrek", "--site-index", std::string(100000, '9')},
                  "--site-index: site index \"" + std::string(60, '9') +
                      "…\" is out of the range of numbers"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--coefficients", "c.csv", "--dbf",
                   "./c.csv"},
                  "--dbf: \"./c.csv\" is the same file as --coefficients"},
        UsageCase{{"--species", "Smrek", "--site-index", "30", "--format", "--dbf"},
                  "--format: missing value before \"--dbf\""},
        // Arguments are checked before any file is read.
        UsageCase{{"--species", "Bogus", "--site-index", "30", "--coefficients", "/missing.csv"},
                  "--species: unknown species \"Bogus\""},

        // ---- book ----
        UsageCase{{"book", "--csv", "a.csv"}, "--species: missing; give a species name or code"},
        UsageCase{{"book", "--species", "Smrek"}, "--csv or --pdf: give exactly one output file"},
        UsageCase{{"book", "--species", "Smrek", "--csv", "a.csv", "--pdf", "a.pdf"},
                  "--csv or --pdf: give exactly one output file"},
        UsageCase{{"book", "--species", "Smrek", "--csv", "a.csv", "--csv", "b.csv"},
                  "--csv: given more than once; give it once"},
        UsageCase{{"book", "--species", "Smrek", "--csv", ""}, "--csv: missing file name"},
        UsageCase{{"book", "--species", "Smrek", "--csv"}, "--csv: missing value"},
        UsageCase{{"book", "--species", "Agát", "--level", "1", "--csv", "a.csv"},
                  "--level: Agát has no differentiated tables (stocking level 1, 2 or 3)"},
        UsageCase{{"book", "--species", "Smrek", "--level", "4", "--csv", "a.csv"},
                  "--level: \"4\" is not one of 1, 2, 3"},
        UsageCase{{"book", "--species", "Smrek", "--site-index", "30", "--csv", "a.csv"},
                  "\"--site-index\": unknown argument; see book --help"},
        UsageCase{{"book", "--species", "Smrek", "--csv", "--help"},
                  "--csv: missing file name before \"--help\""},
        UsageCase{
            {"book", "--species", "Smrek", "--decimal-comma", "--decimal-comma", "--csv", "a.csv"},
            "--decimal-comma: given more than once"},
        UsageCase{{"book", "--species", "Jedľa", "--coefficients", "c.csv", "--csv", "c.csv"},
                  "--csv: \"c.csv\" is the same file as --coefficients"},
        UsageCase{{"book", "--species", "Jedľa", "--coefficients", "c.csv", "--pdf", "./c.csv"},
                  "--pdf: \"./c.csv\" is the same file as --coefficients"},
        UsageCase{
            {"book", "--species", "Bogus", "--csv", "a.csv", "--coefficients", "/missing.csv"},
            "--species: unknown species \"Bogus\""},

        // ---- assess ----
        UsageCase{{"assess", "--species", "Smrek", "--mean-height", "20", "--age", "40.5"},
                  "--age: age 40.5 is not a whole number of years"},
        UsageCase{{"assess", "--species", "Smrek", "--mean-height", "20", "--age", "4"},
                  "--age: age 4 is outside 5 to 175"},
        UsageCase{{"assess", "--species", "Smrek", "--mean-height", "20", "--age", "sixty"},
                  "--age: age \"sixty\" is not a number"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "1e400"},
                  "--mean-height: mean_height \"1e400\" is out of the range of numbers"},
        UsageCase{
            {"assess", "--species", "Smrek", "--age", "40", "--mean-height", kBigNumber},
            "--mean-height: mean_height \"" + std::string(60, '9') + "…\" is out of the range"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "101"},
                  "--mean-height: mean height 101 is above 100 m"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--basal-area", "250"},
                  "--basal-area: basal area 250 is above 200 m²/ha"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--basal-area", "-2"},
                  "basal area -2"},
        UsageCase{{"assess", "--species", "Sm\x1B[2Jrek\x07", "--age", "40", "--mean-height", "20"},
                  "--species: unknown species \"Sm\\x1B[2Jrek\\x07\""},
        UsageCase{{"assess", "--species",
                   "\xEF\xBB\xBF"
                   "Smrekovec",
                   "--age", "40", "--mean-height", "20"},
                  "--species: unknown species \"Smrekovec\""},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--top-height", "20"},
                  "cannot be combined"},
        UsageCase{
            {"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--age", "41"},
            "--age: given more than once"},
        UsageCase{
            {"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--level", "4"},
            "--level: level \"4\" is not one of 1, 2, 3"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--format",
                   "xml"},
                  "--format: \"xml\" is not one of table, json, csv"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--language", "de"},
                  "--language: \"de\" is not one of en, sk"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--output",
                   "x.csv"},
                  "--output: only with --input"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--coefficients", "--x"},
                  "--coefficients: missing file name before \"--x\""},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40"}, "--mean-height or --top-height"},
        UsageCase{{"assess", "--age", "40", "--mean-height", "20"}, "--species: missing"},
        UsageCase{{"assess", "--species", "Smrekovec", "--age", "40", "--mean-height", "20"},
                  "unknown species \"Smrekovec\""},
        UsageCase{
            {"assess", "--species", "Agát", "--age", "40", "--mean-height", "20", "--level", "1"},
            "--level: Agát has no differentiated tables"},
        UsageCase{{"assess", "--species", "Bogus", "--age", "40", "--mean-height", "20",
                   "--coefficients", "/missing.csv"},
                  "--species: unknown species \"Bogus\""},
        UsageCase{{"assess", "--input", "a.csv", "--species", "Smrek"},
                  "--species: not with --input"},
        UsageCase{{"assess", "--input", "a.csv", "--format", "json"}, "--format: not with --input"},
        UsageCase{{"assess", "--input", "a.csv", "--output", "./a.csv"},
                  "--output: \"./a.csv\" is the same file as --input"},
        UsageCase{{"assess", "--input", "in.csv", "--output", "c.csv", "--coefficients", "c.csv"},
                  "--output: \"c.csv\" is the same file as --coefficients"},
        UsageCase{{"assess", "--input", "--output"}, "--input: missing file name before"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--stocking", "0.8", "--basal-area", "30"},
                  "--stocking: cannot be combined with --basal-area"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--stocking", "0"},
                  "--stocking: stocking 0 is not a number above 0"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--share",
                   "120"},
                  "--share: share 120 is above 100 %"},
        UsageCase{
            {"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--area", "-1"},
            "--area: area -1 is not a number above 0"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--area",
                   "4.500,5"},
                  "--area: area \"4.500,5\" has a thousands separator"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--periods", "3"},
                  "--periods: only with --projection"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20",
                   "--projection", "--periods", "36"},
                  "--periods: \"36\" is not a whole number from 1 to 35"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--format",
                   "csv"},
                  "--format csv: only with --projection"},
        UsageCase{{"assess", "--species", "Smrek", "--age", "40", "--mean-height", "20", "--totals",
                   "t.csv"},
                  "--totals: only with --input FILE"},
        UsageCase{{"assess", "--input", "a.csv", "--projection"}, "--projection: not with --input"},
        UsageCase{{"assess", "--input", "a.csv", "--area", "2"}, "--area: not with --input"},
        UsageCase{{"assess", "--input", "in.csv", "--output", "o.csv", "--totals", "./o.csv"},
                  "--totals"},
        UsageCase{{"assess", "--input", "in.csv", "--totals", "in.csv"}, "--totals"},
        UsageCase{{"assess", "--frobnicate"},
                  "\"--frobnicate\": unknown argument; see assess --help"},
        UsageCase{{"assess", "--version"}, "\"--version\": unknown argument"},

        // ---- tables ----
        UsageCase{{"tables"}, "give list, show, install or import"},
        UsageCase{{"tables", "frobnicate"}, "\"frobnicate\": unknown argument; see tables --help"},
        UsageCase{{"tables", "list", "extra"}, "\"extra\": unknown argument"},
        UsageCase{{"tables", "list", "--format", "csv"}, "\"--format\": unknown argument"},
        UsageCase{{"tables", "show"}, "show: give one table"},
        UsageCase{{"tables", "show", "a", "b"}, "\"b\": unknown argument"},
        UsageCase{{"tables", "show", "a", "--format", "json"}, "is not one of table, csv"},
        UsageCase{{"tables", "install"}, "install: give one table file"},
        UsageCase{{"tables", "install", ""}, "FILE: missing file name"},
        UsageCase{{"tables", "install", "a.csv", "--replace", "--replace"},
                  "--replace: given more than once"},
        UsageCase{{"tables", "install", "a.csv", "--name", ".hidden"},
                  "--name: \".hidden\" is not fit for a table name"},
        UsageCase{{"tables", "import", "d.csv", "m.csv"}, "--output: missing"},
        UsageCase{{"tables", "import", "d.csv", "--output", "x"},
                  "import: give the data file and the metadata file"},
        UsageCase{{"tables", "import", "d.csv", "m.csv", "--output"}, "--output: missing value"},
        UsageCase{{"tables", "import", "d.csv", "m.csv", "--output", "./m.csv"},
                  "--output: \"./m.csv\" is the same file as META"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace vovazed::cli
