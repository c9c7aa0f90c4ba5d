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

#include "cli/cli.h"
#include "cli/pdf_job.h"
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

#endif

}  // namespace
}  // namespace vovazed::cli
