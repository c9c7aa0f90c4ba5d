/*
 * Exercises the command-line tool from its arguments to its exit status, its printed text and the
 * files it leaves. Nearly all tests call cli::Run in this process with an argument list and two
 * string streams, while RunTool starts the built program through the shell where a real closed or
 * full output is needed. The statuses kept apart are 0 for success, 1 for a file or stream that
 * failed, 2 for refused arguments and 3 for a species without coefficients. Tests that write files
 * work in their own ScratchDir, so a directory listing shows whether temporaries were left behind.
 * The PDF tests are built only when VOVAZED_CLI_PDF is defined.
 */
#include "cli/series_command.h"

#include "tests/cli_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <streambuf>

#include "cli/subcommands.h"
#include "file_test_support.h"
#include "series/result_table.h"
#include "series/series_report.h"

namespace vovazed::cli {
namespace {

using ::testing::HasSubstr;

TEST(Cli, OptionsBuildTheRunRequest) {
    const Options o = ParseOptions({"--species", "Jedľa", "--site-index", "20", "--level", "3",
                                    "--start-age", "100", "--periods", "1"});
    const RunRequest q = MakeRequest(o);
    // A species can be given by name or by numeric code; the name resolves to code 3 and is kept
    // beside it.
    EXPECT_EQ(q.species, 3);
    EXPECT_EQ(q.speciesName, "Jedľa");
    EXPECT_EQ(q.stockingLevel, 3.0);
    EXPECT_EQ(q.startAge, 100);
    EXPECT_EQ(q.periodCount, 1);
    // With neither --level nor --stocking-level, a stocking level is filled in, here 2.9 for code
    // 4. --level 3 above became exactly 3.0, and --stocking-level below goes through unchanged.
    EXPECT_EQ(MakeRequest(ParseOptions({"--species", "4", "--site-index", "20"})).stockingLevel,
              2.9);
    EXPECT_EQ(MakeRequest(ParseOptions({"--species", "Smrek", "--site-index", "20",
                                        "--stocking-level", "1.7"}))
                  .stockingLevel,
              1.7);
}

TEST(Cli, SpeciesWithoutInstalledCoefficientsIsRefused) {
    std::ostringstream out, err;
    // The species is known, so this is neither a usage error (2) nor a failed file (1). The
    // separate status 3 lets a caller tell that only the coefficients are lacking.
    EXPECT_EQ(cli::Run({"--species", "Buk", "--site-index", "20"}, out, err), 3);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), HasSubstr("coefficients of Buk are not installed"));
}

TEST(Cli, BadCoefficientFileIsAFailure) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "20", "--coefficients",
                        "/nonexistent/koeficienty.csv"},
                       out, err),
              1);
    // The message must carry the path, so that the user sees which file could not be used.
    EXPECT_THAT(err.str(), HasSubstr("/nonexistent/koeficienty.csv"));
}

TEST(Cli, HelpDocumentsEveryOption) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--help"}, out, err), 0);
    // These are plain substring checks. "--level" is not satisfied by "--stocking-level", which
    // has only one dash before "level". The last entry, "book", is a subcommand and not an option.
    for (const char* option :
         {"--species", "--site-index", "--level", "--stocking-level", "--start-age", "--periods",
          "--coefficients", "--format", "--dbf", "--decimal-comma", "--pdf", "--version", "book"})
        EXPECT_THAT(out.str(), HasSubstr(option));
}

using testing_support::JsonField;

TEST(Cli, SpruceHeightsAsJson) {
    std::ostringstream out, err;
    ASSERT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--start-age", "30",
                        "--periods", "5", "--format", "json"},
                       out, err),
              0)
        << err.str();
    // Periods are five years long and the start age is itself the first row, so five periods from
    // 30 end at 50 and not at 55.
    EXPECT_EQ(JsonField(out.str(), "VEK"), (std::vector<double>{30, 35, 40, 45, 50}));
    const std::vector<double> hh = JsonField(out.str(), "HH_ZP");
    const std::vector<double> hs = JsonField(out.str(), "HS_ZP");
    // Reference heights to four decimals. The tolerance of 5e-5 is half a unit in the fourth
    // decimal, so any value that rounds to the listed one passes.
    const double expectedHH[] = {12.6626, 15.2955, 17.6399, 19.7284, 21.5961};
    const double expectedHS[] = {9.5683, 11.9252, 14.1134, 16.1263, 17.9711};
    // The sizes are asserted and not just expected, because the loop below would read past the end
    // of a shorter vector.
    ASSERT_EQ(hh.size(), 5u);
    ASSERT_EQ(hs.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(hh[i], expectedHH[i], 5e-5);
        EXPECT_NEAR(hs[i], expectedHS[i], 5e-5);
    }
}

TEST(Cli, TableUsesTheFieldDecimals) {
    std::ostringstream table, err;
    // No --format is given, so this also pins the table as the default format.
    ASSERT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--start-age", "30",
                        "--periods", "1"},
                       table, err),
              0);
    // The JSON test has 12.6626 for the same age; one decimal makes it 12.7. The blanks on both
    // sides keep a longer number such as 12.70 from matching.
    EXPECT_THAT(table.str(), HasSubstr(" 12.7 "));  // HH_ZP, one decimal
}

struct CsvCase {
    // GoogleTest finds this friend by argument-dependent lookup and prints the heading for a case,
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.heading; }
    std::vector<std::string> options;
    // The expected first line, without the byte order mark and the line end, which the test adds
    // itself.
    std::string heading;
    // Only the start of the first data row. It ends with a separator so that the last number is
    // compared whole: "174," does not match 1740.
    std::string firstRow;
};

class CliCsv : public ::testing::TestWithParam<CsvCase> {};

// The spreadsheet export's layout, all columns, under the chosen convention.
TEST_P(CliCsv, FollowsTheExport) {
    std::vector<std::string> args = {"--species",   "Smrek", "--site-index", "30",
                                     "--start-age", "30",    "--periods",    "2",
                                     "--format",    "csv"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    std::ostringstream out, err;
    ASSERT_EQ(cli::Run(args, out, err), 0) << err.str();
    const std::string csv = out.str();
    // The separator follows from whether the case has any options at all. This holds while
    // --decimal-comma is the only option used; a case with some other option would need its own
    // separator field.
    const char sep = GetParam().options.empty() ? ',' : ';';
    // The age title is spelled out and the loop starts at column 1, so the remaining titles come
    // from ColumnTitle.
    std::string titles = "VEK [roky]";
    for (int c = 1; c < kColumnCount; ++c) titles += sep + ColumnTitle(c);
    // The first data row begins with age 30, so the text before "\r\n30" is exactly the heading
    // and the titles. The 30 in the heading cannot match, as no line end stands before it. The
    // three bytes are the UTF-8 byte order mark.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n30")),
              "\xEF\xBB\xBF" + GetParam().heading + "\r\n" + titles);
    EXPECT_THAT(csv, HasSubstr("\r\n" + GetParam().firstRow));
    // Heading, titles and two periods make four lines, the last one ended as well.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
}

// Both cases describe the same numbers. The comma can serve as the decimal sign only because the
// separator changes to a semicolon with it.
INSTANTIATE_TEST_SUITE_P(Conventions, CliCsv,
                         ::testing::Values(CsvCase{{},
                                                   "Drevina:,Smrek,Bonita:,30,ZU:,2.2",
                                                   "30,12.7,9.6,9.0,5088,31.2,174,"},
                                           CsvCase{{"--decimal-comma"},
                                                   "Drevina:;Smrek;Bonita:;30;ZU:;2,2",
                                                   "30;12,7;9,6;9,0;5088;31,2;174;"}));

#ifdef VOVAZED_CLI_PDF

// Runs a shell command and collects its standard output until fread returns 0. The result is empty
// when the pipe cannot be opened, and the command's exit status is not reported, so callers must
// check the text itself.
std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

TEST(CliPdf, WritesThePdfBesideThePrintedSeries) {
    test::ScratchDir dir;
    const std::string pdf = (dir / "smrek.pdf").string();
    const std::vector<std::string> args = {"--species",   "Smrek", "--site-index",   "30",
                                           "--start-age", "30",    "--periods",      "5",
                                           "--format",    "csv",   "--decimal-comma"};
    std::vector<std::string> withPdf = args;
    withPdf.insert(withPdf.end(), {"--pdf", pdf});
    std::ostringstream out, err, plainOut;
    ASSERT_EQ(cli::Run(withPdf, out, err), 0) << err.str();
    ASSERT_EQ(cli::Run(args, plainOut, err), 0);
    // Asking for a PDF must not change a byte of the printed series.
    EXPECT_EQ(out.str(), plainOut.str());

    const std::string bytes = test::ReadFile(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_GT(bytes.size(), 1000u);
    // The final "-" makes pdftotext write to its standard output, where CommandOutput reads it.
    // The quotes keep the shell from splitting the path.
    const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    EXPECT_THAT(text, HasSubstr("Vovazed ider z rastových tabuliek"));
    EXPECT_THAT(text, HasSubstr("Drevina: Smrek"));
    EXPECT_THAT(text, HasSubstr("Bonita: 30"));
    EXPECT_THAT(text, HasSubstr("ZU: 2,2"));
    EXPECT_THAT(text, HasSubstr("12,7"));  // HH_ZP of age 30
}

TEST(CliPdf, PdfThatCannotBeWrittenIsAFailure) {
    test::ScratchDir dir;
    const std::string path = (dir / "missing" / "smrek.pdf").string();
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--pdf", path}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), ::testing::StartsWith("vovazed-ider-cli: --pdf " + path + ": "));
    // The listing is empty: neither a temporary nor the missing folder was created.
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{});
}

// The table and the PDF are replaced together or not at all.
TEST(CliPdf, TableIsKeptWhenThePdfCannotBeWritten) {
    test::ScratchDir dir;
    const std::string dbf = (dir / "smrek.dbf").string();
    test::WriteFile(dbf, "the old table");
    // Only the PDF has an impossible target. The table could be written, so keeping its old
    // content shows that it waited for the PDF.
    const std::string pdf = (dir / "missing" / "smrek.pdf").string();
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--dbf", dbf, "--pdf", pdf},
                       out, err),
              1);
    EXPECT_THAT(err.str(), ::testing::StartsWith("vovazed-ider-cli: --pdf " + pdf + ": "));
    EXPECT_EQ(test::ReadFile(dbf), "the old table");
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{"smrek.dbf"});
}

// A pipe, a device or a link is never replaced by a PDF file, nor is a link's target made.
TEST(CliPdf, NonRegularTargetsAreRefused) {
    test::ScratchDir dir;
    const auto fifo = dir / "fifo.pdf";
    // Opening a pipe for writing blocks until a reader appears, and there is none here, so the
    // target has to be examined before it is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const auto dangling = dir / "dangling.pdf";
    // The link points to a file that does not exist. Writing through it would create made.pdf,
    // which is checked for at the end.
    std::filesystem::create_symlink(dir / "made.pdf", dangling);
    for (const auto& target : {fifo, dangling, std::filesystem::path("/dev/null")}) {
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--pdf", target.string()},
                           out, err),
                  1)
            << target;
        EXPECT_THAT(err.str(), HasSubstr("not a regular file"));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_FALSE(std::filesystem::exists(dir / "made.pdf"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Both files are on the disk in their temporaries before either is renamed: a full disk
// while the PDF is written leaves the old table too.
TEST(CliPdf, AFullDiskKeepsBothOldFiles) {
    test::ScratchDir dir;
    const std::string dbf = (dir / "t.dbf").string(), pdf = (dir / "t.pdf").string();
    test::WriteFile(dbf, "the old table");
    test::WriteFile(pdf, "the old pdf");
    // The limit has to lie between the two sizes. With the default 35 periods the table takes 801
    // + 35 * 100 + 1 = 4302 bytes and fits into 8192, while the PDF does not. The exception
    // carries the error text out of the child as result.message.
    const test::ChildResult result = test::WithFileSizeLimit(8192, [&] {
        std::ostringstream out, err;
        if (cli::Run({"--species", "Smrek", "--site-index", "30", "--dbf", dbf, "--pdf", pdf}, out,
                     err) != 0)
            throw std::runtime_error(err.str());
    });
    EXPECT_THAT(result.message, ::testing::StartsWith("vovazed-ider-cli: --pdf " + pdf + ": "));
    EXPECT_EQ(test::ReadFile(dbf), "the old table");
    EXPECT_EQ(test::ReadFile(pdf), "the old pdf");
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), (std::vector<std::string>{"t.dbf", "t.pdf"}));
}

TEST(CliPdf, TableAndPdfOfTheSameFileAreRefused) {
    test::ScratchDir dir;
    const std::string path = (dir / "both").string();
    std::ostringstream out, err;
    // Neither file exists yet, so the clash must be found from the paths. It counts as a usage
    // error, status 2, and nothing is created.
    EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--dbf", path, "--pdf", path},
                       out, err),
              2);
    EXPECT_THAT(err.str(), HasSubstr("--pdf: \"" + path + "\" is the same file as --dbf"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CliPdf, FullDiskKeepsTheOldFile) {
    test::ScratchDir dir;
    const std::string path = (dir / "smrek.pdf").string();
    test::WriteFile(path, "the old table");
    // Only the PDF is written here, so the limit merely has to be smaller than the PDF.
    const test::ChildResult result = test::WithFileSizeLimit(2048, [&] {
        std::ostringstream out, err;
        if (cli::Run({"--species", "Smrek", "--site-index", "30", "--pdf", path}, out, err) != 0)
            throw std::runtime_error(err.str());
    });
    EXPECT_THAT(result.message, ::testing::StartsWith("vovazed-ider-cli: --pdf " + path + ": "));
    EXPECT_EQ(test::ReadFile(path), "the old table");
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{"smrek.pdf"});
}

#endif

TEST(Cli, DbfWritesTheTableFileAsTheProgramDoes) {
    test::ScratchDir dir;
    const std::vector<std::string> args = {"--species", "Smrek", "--site-index", "30",
                                           "--periods", "7",     "--format",     "csv"};
    std::vector<std::string> withDbf = args;
    withDbf.insert(withDbf.end(), {"--dbf", (dir / "smrek.dbf").string()});
    std::ostringstream out, err, plainOut;
    ASSERT_EQ(cli::Run(withDbf, out, err), 0) << err.str();
    ASSERT_EQ(cli::Run(args, plainOut, err), 0);
    EXPECT_EQ(out.str(), plainOut.str());  // the series is printed as before

    // The expected file is built from the same arguments without going through cli::Run, so the
    // two can differ only in what the command line does with the series.
    const SeriesGrid grid = ComputeSeries(GrowthModel(), MakeRequest(ParseOptions(args)));
    WriteResultTableFile(dir / "expected.dbf", grid, 7);
    const std::string written = test::ReadFile(dir / "smrek.dbf");
    // 801 bytes before the rows, 100 for each of the 7 periods and one closing byte: 1502.
    EXPECT_EQ(written.size(), 801u + 7 * 100 + 1);
    EXPECT_EQ(written, test::ReadFile(dir / "expected.dbf"));
}

TEST(Cli, DbfThatCannotBeWrittenIsAFailure) {
    test::ScratchDir dir;
    const std::string path = (dir / "missing" / "smrek.dbf").string();
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--dbf", path}, out, err), 1);
    // The table is written before the series is printed, so a failed table leaves the standard
    // output empty.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "vovazed-ider-cli: --dbf " + path + ": the folder does not exist\n");
}

TEST(Cli, DbfWithATooLongNameSaysSo) {
    test::ScratchDir dir;
    // Common Linux file systems allow 255 bytes in a name, so 300 fails even though the folder
    // exists.
    const std::string path = (dir / std::string(300, 't')).string();
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--dbf", path}, out, err), 1);
    EXPECT_EQ(err.str(), "vovazed-ider-cli: --dbf " + path + ": the file name is too long\n");
}

// An output that is the same file as the input, under any spelling, is refused before
// anything is written.
TEST(Cli, OutputThatIsTheInputIsRefused) {
    test::ScratchDir dir;
    const std::string input = (dir / "c.csv").string();
    test::WriteFile(input, "code,k,value\n");
    std::filesystem::create_symlink(input, dir / "link.dbf");
    // Three spellings of one file: the path itself, the path with a "." step and a symbolic link.
    // Comparing strings would catch only the first.
    for (const std::string& output :
         {input, (dir / "." / "c.csv").string(), (dir / "link.dbf").string()}) {
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--coefficients", input,
                            "--dbf", output},
                           out, err),
                  2);
        EXPECT_THAT(err.str(), HasSubstr("is the same file as --coefficients"));
        EXPECT_EQ(test::ReadFile(input), "code,k,value\n");
    }
}

// A stream whose every write fails, like standard output on a full disk.
class FailingBuffer : public std::streambuf {
  protected:
    // The buffer has no put area, so single characters arrive here and blocks of text in xsputn.
    // Both report failure, which makes the stream set its badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Cli, OutputThatCannotBeWrittenIsAFailure) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--species", "Smrek", "--site-index", "30", "--format", "csv"},
          std::vector<std::string>{"--help"}}) {
        // Declared before the stream, which keeps a pointer to it and is destroyed first.
        FailingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        EXPECT_EQ(cli::Run(args, out, err), 1);
        EXPECT_THAT(err.str(),
                    ::testing::StartsWith("vovazed-ider-cli: cannot write the standard output"));
    }
}

// The tool itself with its standard output on a full device or closed.
int RunTool(const std::string& redirection) {
    // The redirection text is pasted in unquoted, so a caller can also pass further options in it,
    // as the --dbf test does.
    const std::string command = std::string("'") + VOVAZED_CLI_BINARY +
                                "' --species Smrek --site-index 30 --format csv " + redirection +
                                " 2>/dev/null";
    const int status = std::system(command.c_str());
    // A program ended by a signal gives -1, so a crash is not mistaken for the expected status 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Cli, ToolExitsWithFailureWhenItsOutputIsLost) {
    // Shows first that the same command succeeds with a working output, so the failures below come
    // from the output alone.
    ASSERT_EQ(RunTool(">/dev/null"), 0);
    EXPECT_EQ(RunTool(">/dev/full"), 1);
    EXPECT_EQ(RunTool(">&-"), 1);
}

// With the output closed, the series must not land in a file the tool opens.
TEST(Cli, ClosedOutputNeverWritesIntoTheTableFile) {
    test::ScratchDir dir;
    const auto table = dir / "t.dbf";
    // A newly opened file gets the lowest free descriptor. With descriptor 1 closed that could be
    // the table, and text meant for the standard output would then land in it. The lost output
    // still gives status 1.
    EXPECT_EQ(RunTool("--dbf '" + table.string() + "' >&-"), 1);
    const std::string bytes = test::ReadFile(table);
    ASSERT_EQ(bytes.size(), 801u + 35 * 100 + 1);
    // "Drevina" opens the CSV heading, so finding it would mean that the series went into the
    // table. The size check above catches other additions.
    EXPECT_EQ(bytes.find("Drevina"), std::string::npos);
}
}  // namespace
}  // namespace vovazed::cli
