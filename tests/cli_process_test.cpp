// The command line as a built program: it links no Qt, starts its PDF helper only to write a
// PDF, and says its version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "cli/helper_process.h"
#include "cli/pdf_job.h"
#include "cli/series_command.h"
#include "cli/subcommands.h"
#include "file_test_support.h"

namespace vovazed::cli {
namespace {

#ifdef VOVAZED_PDF_HELPER
// The command line looks for its PDF helper beside itself; these tests run from elsewhere.
const int kHelperNamed = setenv("VOVAZED_IDER_PDF_HELPER", VOVAZED_PDF_HELPER, 1);
#endif

using ::testing::HasSubstr;
using ::testing::Not;

struct Command {
    int status;
    std::string output;
};

// Runs a shell command line; the output is its standard output (and error, when asked).
Command Shell(const std::string& command) {
    Command result{-1, {}};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            result.output.append(buffer, n);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

// The program as installed in the build tree, without the tests' name for the helper.
std::string Cli() {
    return std::string("env -u VOVAZED_IDER_PDF_HELPER '") + VOVAZED_CLI_BINARY + "'";
}

TEST(CliProgram, LinksNoQtLibrary) {
    const Command dynamic = Shell(std::string("readelf -d '") + VOVAZED_CLI_BINARY + "'");
    ASSERT_EQ(dynamic.status, 0);
    ASSERT_THAT(dynamic.output, HasSubstr("(NEEDED)"));  // the section was read
    EXPECT_THAT(dynamic.output, Not(HasSubstr("Qt")));
    // Nor through a library it needs.
    const Command loaded = Shell(std::string("ldd '") + VOVAZED_CLI_BINARY + "'");
    ASSERT_EQ(loaded.status, 0);
    ASSERT_THAT(loaded.output, HasSubstr("libc.so"));
    EXPECT_THAT(loaded.output, Not(HasSubstr("libQt")));
}

// An executable script in the folder.
std::string Script(const test::ScratchDir& dir, const std::string& name, const std::string& body) {
    const std::string path = (dir / name).string();
    test::WriteFile(path, "#!/bin/sh\n" + body);
    EXPECT_EQ(Shell("chmod +x '" + path + "'").status, 0);
    return path;
}

// Nothing the tool prints may be lost silently: a full device is exit status 1 with a reason.
TEST(CliProgram, OutputOnAFullDeviceIsAFailure) {
    for (const char* args : {"--version", "--help", "book --help", "assess --help",
                             "--species Smrek --site-index 30"}) {
        const Command run = Shell(Cli() + " " + args + " 2>&1 >/dev/full");
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_THAT(run.output, HasSubstr("cannot write the standard output: no space left"))
            << args;
    }
}

// Past the file-size limit the write fails, is reported, and its temporary goes; the signal
// does not end the tool silently with the temporary left behind.
TEST(CliProgram, AFileSizeLimitIsAReportedFailure) {
    test::ScratchDir dir;
    const std::string table = (dir / "t.dbf").string();
    test::WriteFile(table, "the old table");
    for (const std::string& args :
         {"--species Smrek --site-index 30 --dbf '" + table + "'",
          "book --species Smrek --csv '" + (dir / "b.csv").string() + "'"}) {
        const Command run = Shell("ulimit -f 2; " + Cli() + " " + args + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_THAT(run.output, HasSubstr("the file is larger than allowed")) << args;
    }
    EXPECT_EQ(test::ReadFile(table), "the old table");
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{"t.dbf"});
}

// The helper is bounded: in time, in the bytes it may write, and children it leaves holding
// its output do not keep the caller waiting.
TEST(HelperProcess, LimitsEndAHelperThatWouldHoldTheCommandLine) {
    test::ScratchDir dir;
    struct Case {
        const char* body;
        const char* reason;  // nullptr: ends normally
    };
    for (const Case& c : {Case{"sleep 30\n", "did not finish within 1 s and was ended"},
                          Case{"exec yes x\n", "wrote more than 1 MiB and was ended"},
                          Case{"(sleep 30) &\nprintf 'drawn'\nexit 0\n", nullptr}}) {
        const std::string helper = Script(dir, "helper", c.body);
        HelperLimits limits;
        limits.deadline = std::chrono::milliseconds(c.reason ? 500 : 20000);
        limits.maxOutput = 1 << 20;
        if (c.reason) {
            try {
                RunHelper(helper, "job", limits);
                ADD_FAILURE() << c.body;
            } catch (const std::runtime_error& e) {
                EXPECT_THAT(e.what(), HasSubstr(c.reason));
            }
        } else {
            const HelperResult result = RunHelper(helper, "job", limits);
            EXPECT_EQ(result.exitStatus, 0);
            EXPECT_EQ(result.output, "drawn");
        }
    }
}

TEST(CliProgram, SaysItsVersion) {
    const Command version = Shell(Cli() + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "vovazed-ider-cli " VOVAZED_EXPECTED_VERSION "\n");
}

// The helper draws exactly the computed grid: every real crosses as its bits.
TEST(PdfJob, CrossesToTheHelperBitForBit) {
    PdfJob job{PdfJob::Kind::kBook, DecimalMark::kComma, {}};
    for (int s : {20, 22}) {
        RunRequest q = MakeRequest(ParseOptions(
            {"--species", "Smrek", "--site-index", std::to_string(s), "--periods", "7"}));
        q.speciesName = "Smrek\n12 \"x\"";  // any bytes
        job.series.push_back({q, ComputeSeries(GrowthModel(), q)});
    }
    job.series[1].grid(3, 4) = -0.0;
    job.series[1].grid(34, 23) = std::numeric_limits<double>::quiet_NaN();
    job.series[1].request.stockingLevel = 0.1 + 0.2;
    const std::string text = EncodePdfJob(job);
    const PdfJob back = DecodePdfJob(text);
    EXPECT_EQ(back.kind, job.kind);
    EXPECT_EQ(back.mark, job.mark);
    ASSERT_EQ(back.series.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const RunRequest &a = back.series[i].request, &b = job.series[i].request;
        EXPECT_EQ(a.speciesName, b.speciesName);
        EXPECT_EQ(a.species, b.species);
        EXPECT_EQ(a.siteIndex, b.siteIndex);
        EXPECT_EQ(a.stockingLevel, b.stockingLevel);
        EXPECT_EQ(a.startAge, b.startAge);
        EXPECT_EQ(a.periodCount, b.periodCount);
        EXPECT_EQ(a.characteristics, b.characteristics);
        EXPECT_EQ(std::memcmp(&back.series[i].grid, &job.series[i].grid, sizeof(SeriesGrid)), 0);
    }
    // A job cut anywhere, or with something after it, is refused.
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, text.size() / 2, text.size() - 5})
        EXPECT_THROW(DecodePdfJob(text.substr(0, cut)), PdfJobError) << cut;
    EXPECT_THROW(DecodePdfJob(text + "more"), PdfJobError);
}

#ifdef VOVAZED_PDF_HELPER

TEST(CliProgram, WritesAPdfThroughItsHelper) {
    test::ScratchDir dir;
    const std::string pdf = (dir / "smrek 30.pdf").string();
    const Command run = Shell(Cli() + " --species Smrek --site-index 30 --periods 3 --pdf '" + pdf +
                              "' --format csv");
    ASSERT_EQ(run.status, 0);
    EXPECT_THAT(run.output, HasSubstr("Drevina:,Smrek,Bonita:,30"));  // printed as without --pdf
    EXPECT_EQ(test::ReadFile(pdf).substr(0, 5), "%PDF-");
    const Command text = Shell("pdftotext -layout '" + pdf + "' -");
    EXPECT_THAT(text.output, HasSubstr("Vovazed ider z rastových tabuliek"));
    EXPECT_THAT(text.output, HasSubstr("Drevina: Smrek"));
    EXPECT_THAT(text.output, HasSubstr("Bonita: 30"));
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{"smrek 30.pdf"});
}

// A helper that is missing or fails is a failure of --pdf that leaves the old file alone.
TEST(CliPdfHelper, MissingOrFailingHelperKeepsTheOldFile) {
    test::ScratchDir dir;
    const std::string path = (dir / "smrek.pdf").string();
    test::WriteFile(path, "the old table");
    test::WriteFile(dir / "failing", "#!/bin/sh\necho 'cannot draw today' >&2\nexit 1\n");
    ASSERT_EQ(Shell("chmod +x '" + (dir / "failing").string() + "'").status, 0);
    struct Case {
        std::string helper;
        std::string reason;
    };
    for (const Case& c : {Case{(dir / "none").string(), "does not exist"},
                          Case{(dir / "failing").string(), "failed: cannot draw today"}}) {
        setenv("VOVAZED_IDER_PDF_HELPER", c.helper.c_str(), 1);
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--pdf", path}, out, err),
                  1);
        EXPECT_THAT(err.str(), HasSubstr("--pdf " + path + ": "));
        EXPECT_THAT(err.str(), HasSubstr(c.reason));
        EXPECT_EQ(test::ReadFile(path), "the old table");
    }
    setenv("VOVAZED_IDER_PDF_HELPER", VOVAZED_PDF_HELPER, 1);
    EXPECT_EQ(test::DirectoryEntries(dir.Path()),
              (std::vector<std::string>{"failing", "smrek.pdf"}));
}

// What a helper gives is taken only when it is a whole PDF; what it says reaches the terminal
// escaped; a helper that may not be run says so.
TEST(CliPdfHelper, OnlyAWholePdfIsTakenAndItsWordsAreEscaped) {
    test::ScratchDir dir;
    const std::string path = (dir / "smrek.pdf").string();
    test::WriteFile(path, "the old table");
    test::WriteFile(dir / "plain", "#!/bin/sh\nexit 0\n");  // no execute permission
    struct Case {
        std::string helper;
        std::string reason;
    };
    for (const Case& c :
         {Case{Script(dir, "cut", "cat >/dev/null; printf '%%PDF-1.4 and then nothing'\n"),
               "its output is no complete PDF"},
          Case{Script(dir, "tail", "cat >/dev/null; printf '%%PDF-1.4\\n%%%%EOF\\n<html>'\n"),
               "its output is no complete PDF"},
          Case{Script(dir, "rude", "cat >/dev/null; printf 'bad \\033[2J\\007 day' >&2; exit 1\n"),
               "failed: bad \\x1B[2J\\x07 day"},
          Case{(dir / "plain").string(), "may not be run"}}) {
        setenv("VOVAZED_IDER_PDF_HELPER", c.helper.c_str(), 1);
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({"--species", "Smrek", "--site-index", "30", "--pdf", path}, out, err),
                  1);
        EXPECT_THAT(err.str(), HasSubstr(c.reason));
        EXPECT_EQ(err.str().find('\x1B'), std::string::npos);
        EXPECT_EQ(test::ReadFile(path), "the old table");
    }
    setenv("VOVAZED_IDER_PDF_HELPER", VOVAZED_PDF_HELPER, 1);
}

// A termination request while the PDF is drawn leaves both old files and no temporary.
TEST(CliPdfHelper, ATerminationLeavesTheOldFilesAndNoTemporary) {
    test::ScratchDir dir;
    const std::string slow = Script(dir, "slow", "cat >/dev/null; sleep 30\n");
    const auto out = dir / "out";
    std::filesystem::create_directory(out);
    test::WriteFile(out / "t.dbf", "the old table");
    test::WriteFile(out / "t.pdf", "the old pdf");
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        const Command run =
            // The slow helper is named after Cli()'s own unsetting, so the signal always
            // finds the tool waiting for it; the wait for the temporary is bounded.
            Shell("env VOVAZED_IDER_PDF_HELPER='" + slow + "' '" + VOVAZED_CLI_BINARY +
                  "' --species Smrek --site-index 30 --dbf '" + (out / "t.dbf").string() +
                  "' --pdf '" + (out / "t.pdf").string() + "' >/dev/null 2>&1 & pid=$!; " +
                  "n=0; while ! ls -a '" + out.string() + "' | grep -q tmp && " +
                  "[ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done; " + "kill -" + signal +
                  " $pid; wait $pid; echo $?");
        EXPECT_THAT(run.output, ::testing::AnyOf("143\n", "130\n", "129\n")) << signal;
        EXPECT_EQ(test::ReadFile(out / "t.dbf"), "the old table");
        EXPECT_EQ(test::ReadFile(out / "t.pdf"), "the old pdf");
        EXPECT_EQ(test::DirectoryEntries(out), (std::vector<std::string>{"t.dbf", "t.pdf"}));
    }
}

#endif

}  // namespace
}  // namespace vovazed::cli
