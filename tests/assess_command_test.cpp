// The command line's assess subcommand: outputs, exit statuses and the checks of its
// arguments.
#include "cli/assess_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "assessment/assessment.h"
#include "cli/cli.h"
#include "file_test_support.h"
#include "series/number_format.h"

namespace vovazed::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outputs {
    int status;
    std::string out;
    std::string err;
};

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
    const assessment::ReferenceGrids grids;
    const auto expected =
        assessment::AssessStand(grids, {1, {}, 42, assessment::HeightKind::kMean, 18.5, 30.0});
    ASSERT_TRUE(expected.Ok());
    const auto& a = expected.Value();
    EXPECT_THAT(run.out, StartsWith("{\n  \"site_index\": " + FormatShortest(a.siteIndex) + ",\n"));
    EXPECT_THAT(run.out,
                HasSubstr("\"site_index_class\": " + std::to_string(a.siteIndexClass) + ",\n"));
    EXPECT_THAT(run.out, HasSubstr("\"stocking\": " + FormatShortest(*a.stocking) + ",\n"));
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
    EXPECT_THAT(run.out, HasSubstr("\"stocking\": null"));
    EXPECT_THAT(run.out, HasSubstr("\"HH_ZP\": null"));
}

TEST(AssessCommand, TableSpeaksSlovakWithUnits) {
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
                             "18.5 m",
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
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

const std::vector<std::string> kStand{"--species", "Smrek", "--mean-height", "20"};

std::vector<std::string> With(std::vector<std::string> more) {
    std::vector<std::string> args = kStand;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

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
    out.setstate(std::ios::badbit);
    EXPECT_EQ(
        cli::Run({"assess", "--species", "Smrek", "--age", "60", "--mean-height", "20"}, out, err),
        1);
    EXPECT_THAT(err.str(), HasSubstr("cannot write the standard output"));
}

TEST(AssessCommand, BatchStatusesAndSummary) {
    test::ScratchDir dir;
    test::WriteFile(dir / "good.csv", "species,age,mean_height\nSmrek,60,20\nBreza,40,14\n");
    test::WriteFile(dir / "mixed.csv", "species,age,mean_height\nSmrek,60,20\nSmrek,60,\n");
    test::WriteFile(dir / "bad.csv", "species,height\nSmrek,20\n");

    Outputs run =
        Assess({"--input", (dir / "good.csv").string(), "--output", (dir / "out.csv").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("stands read: 2, assessed: 2, with errors: 0"));
    EXPECT_THAT(test::ReadFile(dir / "out.csv"), HasSubstr("Breza,40,14,"));

    run = Assess({"--input", (dir / "mixed.csv").string()});
    EXPECT_EQ(run.status, 4);
    EXPECT_THAT(run.out, HasSubstr("species,age,mean_height,site_index"));
    EXPECT_THAT(run.err, HasSubstr("stands read: 2, assessed: 1, with errors: 1"));
    EXPECT_THAT(run.err, HasSubstr("line 3: no height"));

    run = Assess({"--input", (dir / "bad.csv").string(), "--output", (dir / "out.csv").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no column age"));
    EXPECT_THAT(test::ReadFile(dir / "out.csv"), HasSubstr("Breza,40,14,"));  // the old one

    run = Assess({"--input", (dir / "missing.csv").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}

TEST(AssessCommand, HelpNamesBothForms) {
    const Outputs run = Assess({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("--input FILE"));
    EXPECT_THAT(run.out, HasSubstr("--mean-height H"));
}

}  // namespace
}  // namespace vovazed::cli
