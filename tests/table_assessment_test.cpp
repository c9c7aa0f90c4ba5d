// The assessment on yield tables read from files: the rule as a table of cases on small
// made-up tables, the model's grids seen as a table giving the model's own results bit for
// bit, and the growth-table book read back as a table.
#include "tables/table_assessment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "file_test_support.h"
#include "request/fan.h"
#include "request/projection.h"
#include "request/stand_result.h"
#include "series/book.h"
#include "series/csv_export.h"
#include "words/csv_cells.h"

namespace vovazed::assessment {
namespace {

using ::testing::HasSubstr;

// Puts the metadata lines in front of the rows and sends the text through the parser used for
// files, so the made-up tables obey the file format. The name matters beyond labelling: the
// failure cases expect to find it quoted in the messages.
TabulatedTable Table(std::string_view name, std::string_view body) {
    return TabulatedTable(ParseYieldTable(
        "# title: " + std::string(name) + "\n# class: made up\n" + std::string(body), "t.csv",
        std::string(name)));
}

// Ascending classes with uneven steps (4, 6, 9); class 6 has a hole at 30, class 9 starts at
// 30 and has no stem number there.
const TabulatedTable& Ascending() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // whole run. The trailing comma in the row of class 9 at age 30 is the empty stem number cell.
    static const TabulatedTable table = Table("rising",
                                              "BONITA,VEK,HH_ZP,HS_ZP,G_ZP,N_ZP\n"
                                              "4,20,6,5,10,3000\n"
                                              "4,30,10,8,15,2500\n"
                                              "4,40,13,11,20,2000\n"
                                              "6,20,8,7,12,2800\n"
                                              "6,40,17,14,24,1800\n"
                                              "9,30,15,12,20,\n"
                                              "9,40,20,17,28,1500\n");
    return table;
}

// A relative class system: class 1 best, heights falling with the class, steps 1 and 1.5; only
// the main stand's mean height and basal area.
const TabulatedTable& Descending() {
    // With no whole-stand columns, height and basal area have to be taken from the main stand. Age
    // 55 is not tabulated and is interpolated along each curve first: classes 1 and 2 reach 21.5
    // and 18 m, so a height of 19.75 m lies midway, at class 1.5.
    static const TabulatedTable table = Table("falling",
                                              "BONITA,VEK,HS_HP,G_HP\n"
                                              "1,50,20,30\n"
                                              "2,50,17,27\n"
                                              "3.5,50,11,20\n"
                                              "1,60,23,33\n"
                                              "2,60,19,30\n"
                                              "3.5,60,13,22\n");
    return table;
}

// Holes: class 2 has no height at 40 and no row after it (skipped there), class 3 no stem
// number at 40 (bridged between 30 and 50).
const TabulatedTable& Holed() {
    // Class 3 gets (2000 + 1400) / 2 = 1700 stems at 40. The height of class 2 cannot be bridged
    // in the same way, because no later row closes the gap; its class is found between classes 1
    // and 3, whose heights are 10 and 16 m.
    static const TabulatedTable table = Table("holed",
                                              "BONITA,VEK,HS_ZP,N_ZP\n"
                                              "1,30,8,2400\n1,40,10,2000\n1,50,12,1700\n"
                                              "2,30,10,2200\n2,40,,1900\n"
                                              "3,30,12,2000\n3,40,16,\n3,50,18,1400\n");
    return table;
}

// A relative class system with negative and fractional classes, -1 the best.
const TabulatedTable& Relative() {
    // Top height is the sole height column, so the cases on this table have to ask by top height.
    // A height of 22.5 m lies midway between 24 and 21 m and gives class -0.5, which rounds up to
    // the tabulated class 0.
    static const TabulatedTable table = Table("relative",
                                              "BONITA,VEK,HH_ZP,G_HP\n"
                                              "-1,50,24,36\n0,50,21,32\n0.5,50,19,30\n"
                                              "1,50,16,27\n");
    return table;
}

// Not a valid file: the curves of classes 2 and 3 cross at age 40.
const TabulatedTable& Crossing() {
    // A height of 13 m meets these curves three times: at 1.75 between 10 and 14 m, at 2.5 between
    // 14 and 12 m, and at 3.25 between 12 and 16 m. The expected message names the lowest and the
    // highest of them.
    static const TabulatedTable table = [] {
        // Filled in memory and not through the parser, because the content is not valid as a file.
        YieldTable t;
        t.name = "crossing";
        t.columns = {kHS_ZP};
        const double heights[] = {10, 14, 12, 16};
        for (int i = 0; i < 4; ++i) {
            TableRow row;
            row.siteClass = i + 1;
            row.age = 40;
            row.values[kHS_ZP] = heights[i];
            t.rows.push_back(row);
        }
        return TabulatedTable(std::move(t));
    }();
    return table;
}

// Leaves the species at 0 and the stocking variant empty, since these tests hand the table over
// directly. Extrapolation keeps its default, and the tests that want it wrap the result in
// Extrapolating.
StandInput Stand(int age, double height, HeightKind kind = HeightKind::kMean,
                 std::optional<double> basalArea = std::nullopt) {
    return StandInput{0, {}, age, kind, height, basalArea};
}

// Serves both the plain rule and the extrapolation tests. The expected class comes in two forms:
// the interpolated one and the tabulated one it is assigned to.
struct RuleCase {
    // GoogleTest finds this by argument-dependent lookup. Without it a failing parameter would be
    // printed as raw bytes.
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // A function and not a table, because parameters are created before the tests run; the table
    // is parsed when a test first asks for it.
    const TabulatedTable& (*table)();
    StandInput stand;
    double siteIndex;
    // The tabulated class nearest to siteIndex, a tie going to the higher number. In the table
    // with classes 4, 6 and 9, index 7.5 gives 9, and in the one with 1, 2 and 3.5, index 2.5
    // gives 2.
    double siteIndexClass;
    // Pairs of column and expected value. An empty optional demands that the result has no value
    // there, whereas a column that is not listed is not checked at all.
    std::vector<std::pair<int, std::optional<double>>> values;
    bool exact = false;  // the values bit for bit: a tabulated class and age
};

class Rule : public ::testing::TestWithParam<RuleCase> {};

// The interpolated index may differ by a few units in the last place, but the assigned class must
// match exactly, because it is one of the table's own numbers and not a computed one.
TEST_P(Rule, GivesTheClassAndTheValues) {
    const RuleCase& c = GetParam();
    const auto r = AssessStand(c.table(), c.stand);
    // Stops the test here, since a failed outcome has no value to read below; the message shows
    // the reason given.
    ASSERT_TRUE(r.Ok()) << r.Failure().english;
    EXPECT_DOUBLE_EQ(r.Value().siteIndex, c.siteIndex);
    EXPECT_EQ(r.Value().siteIndexClass, c.siteIndexClass);
    EXPECT_EQ(r.Value().values[kVEK], c.stand.age);
    for (const auto& [column, value] : c.values) {
        const std::optional<double>& got = r.Value().values[static_cast<std::size_t>(column)];
        const std::string_view name = kFields[static_cast<std::size_t>(column)].name;
        // The replacement of -1 makes a missing value fail the comparison and not be dereferenced;
        // no expected value is near it. An expected empty optional goes to the exact branch as
        // well.
        if (value && !c.exact)
            EXPECT_NEAR(got.value_or(-1), *value, 1e-12) << name;
        else
            EXPECT_EQ(got, value) << name;
    }
}

// The numbers can be followed by hand. At age 40 classes 6 and 9 have 14 and 17 m, so 15.5 m is
// halfway: class 7.5, assigned to 9, with (1800 + 1500) / 2 = 1650 stems. At age 30 class 6 has no
// row and is bridged from 20 and 40 to a height of 10.5 m. With falling heights, 15 m is a third
// of the way from 17 to 11 m, which gives 2 + 1.5 / 3 = 2.5 and a basal area of 27 - 7 / 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rule,
    ::testing::Values(
        RuleCase{"OnATabulatedPointExactlyThatRow",
                 Ascending,
                 Stand(40, 14),
                 6,
                 6,
                 {{kHH_ZP, 17}, {kHS_ZP, 14}, {kG_ZP, 24}, {kN_ZP, 1800}},
                 true},
        RuleCase{"AtTheHighestClassExactly",
                 Ascending,
                 Stand(40, 17),
                 9,
                 9,
                 {{kHH_ZP, 20}, {kG_ZP, 28}, {kN_ZP, 1500}},
                 true},
        RuleCase{"BetweenUnevenClassesATieGoesUp",
                 Ascending,
                 Stand(40, 15.5),
                 7.5,
                 9,
                 {{kHH_ZP, 18.5}, {kN_ZP, 1650}}},
        RuleCase{"ByTheTopHeight",
                 Ascending,
                 Stand(40, 18.5, HeightKind::kTop),
                 7.5,
                 9,
                 {{kHS_ZP, 15.5}}},
        RuleCase{"AHoleIsBridgedBetweenItsAges",
                 Ascending,
                 Stand(30, 10.5),
                 6,
                 6,
                 {{kHH_ZP, 12.5}, {kG_ZP, 18}, {kN_ZP, 2300}}},
        RuleCase{"AnEmptyCellIsNoValue",
                 Ascending,
                 Stand(30, 12),
                 9,
                 9,
                 {{kHH_ZP, 15}, {kN_ZP, std::nullopt}}},
        RuleCase{"NoValueWhereAClassWithWeightHasNone",
                 Ascending,
                 Stand(30, 11.25),
                 7.5,
                 9,
                 {{kHH_ZP, 13.75}, {kN_ZP, std::nullopt}, {kDS_ZP, std::nullopt}}},
        RuleCase{"BetweenAges", Ascending, Stand(35, 9.5), 4, 4, {{kHH_ZP, 11.5}, {kG_ZP, 17.5}}},
        RuleCase{"RaggedStartOnlyTheClassesThatHaveTheAge",
                 Ascending,
                 Stand(20, 6),
                 5,
                 6,
                 {{kHH_ZP, 7}, {kN_ZP, 2900}}},
        RuleCase{"FallingClassesMainStandColumns",
                 Descending,
                 Stand(50, 15, HeightKind::kMean, 37.0),
                 2.5,
                 2,
                 {{kHS_HP, 15}, {kG_HP, 74.0 / 3}, {kHS_ZP, std::nullopt}}},
        RuleCase{"FallingClassesATieGoesToTheHigherClass",
                 Descending,
                 Stand(55, 19.75),
                 1.5,
                 2,
                 {{kG_HP, 30}}},
        RuleCase{
            "FallingClassesAtTheBestClass", Descending, Stand(60, 23), 1, 1, {{kG_HP, 33}}, true},
        // Class 2 has no height at 40: classes 1 and 3 pair over it; its own stem number counts.
        RuleCase{"AClassWithoutAHeightIsSkipped",
                 Holed,
                 Stand(40, 13),
                 2,
                 2,
                 {{kHS_ZP, 13}, {kN_ZP, 1900}}},
        RuleCase{"BetweenPairedClassesATieGoesUp",
                 Holed,
                 Stand(40, 11.5),
                 1.5,
                 2,
                 {{kHS_ZP, 11.5}, {kN_ZP, 1950}}},
        RuleCase{"AHoleInAColumnIsBridged", Holed, Stand(40, 16), 3, 3, {{kN_ZP, 1700}}},
        RuleCase{
            "NegativeClasses", Relative, Stand(50, 22.5, HeightKind::kTop), -0.5, 0, {{kG_HP, 34}}},
        RuleCase{"FractionalClasses",
                 Relative,
                 Stand(50, 20, HeightKind::kTop),
                 0.25,
                 0.5,
                 {{kG_HP, 31}}},
        RuleCase{"AtANegativeClass",
                 Relative,
                 Stand(50, 24, HeightKind::kTop),
                 -1,
                 -1,
                 {{kG_HP, 36}},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// Stands of the shipped tables that lie between classes with a height at their age, where a
// class between them has none: found, not refused as outside.
TEST(TableRule, ShippedStandsAcrossAClassWithoutAHeight) {
    const std::filesystem::path tables = std::filesystem::path(VOVAZED_DATA) / "tables";
    for (const auto& [name, age, kind, height] :
         {std::tuple{"buche-braunschweig", 96, HeightKind::kMean, 25.0},
          std::tuple{"salcam-din-lastar", 10, HeightKind::kTop, 11.75}}) {
        const TabulatedTable table(ReadYieldTableFile(tables / (std::string(name) + ".csv")));
        const auto r = AssessStand(table, Stand(age, height, kind));
        ASSERT_TRUE(r.Ok()) << name << ": " << r.Failure().english;
        // Strictly inside the outermost classes, so the result comes from a pair of neighbours and
        // not from the edge of the table.
        EXPECT_GT(r.Value().siteIndex, table.Classes().front()) << name;
        EXPECT_LT(r.Value().siteIndex, table.Classes().back()) << name;
        EXPECT_FALSE(r.Value().extrapolated);
        const int column = *table.HeightColumnOf(kind);
        // A round trip: reading the height column back at the class found must return the height
        // that was entered.
        EXPECT_NEAR(*r.Value().values[static_cast<std::size_t>(column)], height, 1e-9) << name;
    }
}

// Exact equality is possible because both heights fall on tabulated points, so the divisors are
// the table's own figures: 36 / 24 = 1.5 and 15 / 30 = 0.5.
TEST(TableRule, StockingIsTheMeasuredOverTheTablesBasalArea) {
    const auto zp = AssessStand(Ascending(), Stand(40, 14, HeightKind::kMean, 36.0));
    ASSERT_TRUE(zp.Ok());
    EXPECT_EQ(zp.Value().stocking, 1.5);  // G_ZP 24
    const auto hp = AssessStand(Descending(), Stand(60, 19, HeightKind::kMean, 15.0));
    ASSERT_TRUE(hp.Ok());
    EXPECT_EQ(hp.Value().stocking, 0.5);  // G_HP 30: the table gives no G_ZP
    // Without a measured basal area the stocking stays empty and is not taken as 1 or 0.
    EXPECT_FALSE(AssessStand(Descending(), Stand(60, 19)).Value().stocking.has_value());
}

// The texts are fragments that the messages must contain. Both languages are checked because each
// formats its numbers itself: 11.0 to 17.0 in English is 11,0 do 17,0 in Slovak.
struct FailureCase {
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const TabulatedTable& (*table)();
    StandInput stand;
    // Separates a stand the table cannot answer for, a wrong argument and an ambiguous height, so
    // that callers need not read the text.
    ErrorKind kind;
    const char* english;
    const char* slovak;
};

class RuleFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RuleFailure, IsAClearErrorNeverANumber) {
    const FailureCase& c = GetParam();
    const auto r = AssessStand(c.table(), c.stand);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure().kind, c.kind);
    EXPECT_THAT(r.Failure().english, HasSubstr(c.english));
    EXPECT_THAT(r.Failure().slovak, HasSubstr(c.slovak));
}

// A table without any height column can be read but cannot classify a stand, which is a wrong
// argument and not a stand outside the table.
const TabulatedTable& VolumeOnly() {
    static const TabulatedTable table =
        Table("volume", "BONITA,VEK,V_HBK_ZP\n1,50,300\n2,50,250\n");
    return table;
}

// The range in a message belongs to the stand's age. At 20 just classes 4 and 6 have rows, so the
// cover is 5.0 to 7.0 m, although class 9 would lie higher. At 50 the table has no rows at all, so
// the message gives no range.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleFailure,
    ::testing::Values(
        FailureCase{"AboveTheHighestCurve", Ascending, Stand(40, 17.5), ErrorKind::kOutsideTable,
                    "mean height 17.5 m at age 40 is outside the table \"rising\", which covers "
                    "11.0 to 17.0 m at that age",
                    "je mimo tabuľky „rising“, ktorá v tomto veku siaha od 11,0 do 17,0 m."},
        FailureCase{"WhereARaggedClassHasNoRowYet", Ascending, Stand(20, 7.5),
                    ErrorKind::kOutsideTable, "which covers 5.0 to 7.0 m", "od 5,0 do 7,0"},
        FailureCase{"AfterTheLastAge", Ascending, Stand(50, 15), ErrorKind::kOutsideTable,
                    "the table \"rising\" gives no mean height at age 50",
                    "Tabuľka „rising“ vo veku 50 rokov neudáva strednú výšku."},
        FailureCase{"BelowTheLowestOfFallingCurves", Descending, Stand(50, 10.5),
                    ErrorKind::kOutsideTable, "covers 11.0 to 20.0 m", "od 11,0 do 20,0 m"},
        FailureCase{"CrossingCurves", Crossing, Stand(40, 13), ErrorKind::kCrossingCurves,
                    "the mean height curves of the table \"crossing\" cross there; the height "
                    "fits class 1.75 and 3.25",
                    "výškové krivky tabuľky „crossing“ sa tu krížia; výške zodpovedá bonita 1,75 "
                    "aj 3,25."},
        FailureCase{"NoTopHeightColumn", Descending, Stand(50, 18, HeightKind::kTop),
                    ErrorKind::kWrongArgument,
                    "the table \"falling\" gives no top height; assess it by the mean height",
                    "neudáva hornú výšku; použite strednú výšku."},
        FailureCase{"VolumeOnlyHasNoClass", VolumeOnly, Stand(50, 18), ErrorKind::kWrongArgument,
                    "gives neither a mean nor a top height, so no class",
                    "neudáva strednú ani hornú výšku"},
        FailureCase{"AgeNotPositive", Ascending, Stand(0, 10), ErrorKind::kWrongArgument,
                    "age 0 is not a number of years >= 1", "Vek 0 nie je kladný počet rokov."},
        FailureCase{"NegativeHeight", Ascending, Stand(40, -1), ErrorKind::kWrongArgument,
                    "mean height -1 is not a finite number >= 0", "Stredná výška -1"},
        FailureCase{"HeightAboveAnyStand", Ascending, Stand(40, 150), ErrorKind::kWrongArgument,
                    "mean height 150 is above 100 m", "Stredná výška 150 je nad 100 m"},
        FailureCase{"BasalAreaNotFinite", Ascending, Stand(40, 14, HeightKind::kMean, std::nan("")),
                    ErrorKind::kWrongArgument, "basal area nan is not a finite number",
                    "Kruhová základňa"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Extrapolation: up to one class step beyond the outermost class, only when asked ----

const ReferenceGrids& BuiltInGrids();

// Works on a copy, so a test can assess the same stand with and without the flag.
StandInput Extrapolating(StandInput stand) {
    stand.extrapolate = true;
    return stand;
}

// The secondary stand's volume falls steeply towards the lower class: extrapolated below, it
// would be negative, and a measured quantity never is.
const TabulatedTable& Steep() {
    // At 5 m the stand lies half a step below class 1. The volume would continue to 2 - 0.5 * 8 =
    // -2 and must be left empty, while the height of 5 m is kept.
    static const TabulatedTable table =
        Table("steep", "BONITA,VEK,HS_ZP,V_HBK_PP\n1,50,10,2\n2,50,20,10\n");
    return table;
}

// Uses RuleCase again but does not read its exact flag: these values are computed beyond the
// table's points and compared within 1e-12.
class Extrapolation : public ::testing::TestWithParam<RuleCase> {};

// Besides the values, this checks that the result is marked as extrapolated, so that a reader can
// tell it from one inside the table.
TEST_P(Extrapolation, BeyondTheOutermostClassByAtMostOneStepIsMarked) {
    const RuleCase& c = GetParam();
    const auto r = AssessStand(c.table(), Extrapolating(c.stand));
    ASSERT_TRUE(r.Ok()) << r.Failure().english;
    EXPECT_TRUE(r.Value().extrapolated);
    EXPECT_NEAR(r.Value().siteIndex, c.siteIndex, 1e-12);
    EXPECT_EQ(r.Value().siteIndexClass, c.siteIndexClass);
    for (const auto& [column, value] : c.values) {
        const std::optional<double>& got = r.Value().values[static_cast<std::size_t>(column)];
        const std::string_view name = kFields[static_cast<std::size_t>(column)].name;
        if (value)
            EXPECT_NEAR(got.value_or(-1), *value, 1e-12) << name;
        else
            EXPECT_EQ(got, value) << name;
    }
    // Without asking, the same stand is outside the table.
    const auto refused = AssessStand(c.table(), c.stand);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Failure().kind, ErrorKind::kOutsideTable);
}

// The outermost pair of classes is continued in a straight line. Below class 4, 9.5 m is half of
// the 3 m step under 11 m, which gives class 3 and 2000 + 100 = 2100 stems. With falling heights,
// 8 m is half of the 6 m step under 11 m, hence 3.5 + 0.75 = 4.25. The assigned class stays the
// outermost tabulated one, and exactly one whole step is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Extrapolation,
    ::testing::Values(
        // Classes 6 and 9 have 14 and 17 m at 40: 17.5 m is a sixth of a step above class 9.
        RuleCase{"AboveTheHighestClass",
                 Ascending,
                 Stand(40, 17.5),
                 9.5,
                 9,
                 {{kHH_ZP, 20.5}, {kG_ZP, 24 + 4 * 7.0 / 6}, {kN_ZP, 1800 - 300 * 7.0 / 6}}},
        RuleCase{"OneWholeStepAbove", Ascending, Stand(40, 20), 12, 9, {{kHH_ZP, 23}}},
        RuleCase{
            "BelowTheLowestClass", Ascending, Stand(40, 9.5), 3, 4, {{kHH_ZP, 11}, {kN_ZP, 2100}}},
        RuleCase{
            "BelowTheWorstOfFallingClasses", Descending, Stand(50, 8), 4.25, 3.5, {{kG_HP, 16.5}}},
        RuleCase{
            "AboveTheBestOfFallingClasses", Descending, Stand(50, 21.5), 0.5, 1, {{kG_HP, 31.5}}},
        RuleCase{"ANegativeQuantityIsNoValue",
                 Steep,
                 Stand(50, 5),
                 0.5,
                 1,
                 {{kHS_ZP, 5}, {kV_HBK_PP, std::nullopt}}},
        // Class 9 has no stem number at 30: the outermost two with one are 4 and 6, and 10.2
        // lies more than their step beyond 6.
        RuleCase{"AColumnBeyondItsOwnOutermostStepIsNoValue",
                 Ascending,
                 Stand(30, 12.6),
                 10.2,
                 9,
                 {{kHH_ZP, 16}, {kG_ZP, 20.8}, {kN_ZP, std::nullopt}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Extrapolation, RefusalsThatStayRefusals) {
    // More than one class step beyond, above and below.
    for (const double height : {20.01, 7.99}) {
        // At age 40 a step is 3 m at both ends, so the limits are 17 + 3 = 20 and 11 - 3 = 8 m.
        // Both heights miss them by a centimetre.
        const auto r = AssessStand(Ascending(), Extrapolating(Stand(40, height)));
        ASSERT_FALSE(r.Ok()) << height;
        EXPECT_EQ(r.Failure().kind, ErrorKind::kOutsideTable);
    }
    // Crossing curves stay ambiguous.
    const auto crossing = AssessStand(Crossing(), Extrapolating(Stand(40, 13)));
    // The flag widens the range of heights but does not choose between several classes that fit.
    ASSERT_FALSE(crossing.Ok());
    EXPECT_EQ(crossing.Failure().kind, ErrorKind::kCrossingCurves);
    // A single class has no step to extrapolate by.
    const auto single =
        AssessStand(Table("one", "BONITA,VEK,HS_ZP\n1,50,10\n"), Extrapolating(Stand(50, 11)));
    EXPECT_FALSE(single.Ok());
    // The model's tables are not extrapolated.
    StandInput spruce = Extrapolating(Stand(60, 45));
    // Code 1 is needed so that the model's grids serve the stand and the refusal concerns its
    // height, not its species.
    spruce.species = 1;
    const auto model = AssessStand(BuiltInGrids(), spruce);
    ASSERT_FALSE(model.Ok());
    EXPECT_EQ(model.Failure().kind, ErrorKind::kOutsideTable);
    // Inside the table the flag changes nothing, bit for bit.
    for (const double height : {11.0, 12.3, 14.0, 16.9}) {
        // The heights cover the lowest curve, two points between curves and one exactly on a
        // curve.
        const auto plain = AssessStand(Ascending(), Stand(40, height));
        const auto asked = AssessStand(Ascending(), Extrapolating(Stand(40, height)));
        ASSERT_TRUE(plain.Ok() && asked.Ok());
        // The mark tells what was done, not what was asked for.
        EXPECT_FALSE(asked.Value().extrapolated);
        EXPECT_EQ(asked.Value().siteIndex, plain.Value().siteIndex);
        EXPECT_EQ(asked.Value().values, plain.Value().values);
    }
}

// The result has two layers. A class outside the table, an unknown column or an age of 0 is a
// failure, while a valid question to which the table has no answer succeeds with an empty
// optional.
TEST(TableValue, AtTabulatedPointsBetweenThemAndOutside) {
    const TabulatedTable& t = Ascending();
    EXPECT_EQ(TableValue(t, kG_ZP, 6, 40).Value(), 24.0);
    // Class 5 lies midway between 4 and 6, so the basal area is (20 + 24) / 2 = 22.
    EXPECT_EQ(TableValue(t, kG_ZP, 5, 40).Value(), 22.0);
    // The age column returns the age asked for, even at 33, which has no row.
    EXPECT_EQ(TableValue(t, kVEK, 5, 33).Value(), 33.0);
    EXPECT_FALSE(TableValue(t, kN_ZP, 9, 30).Value().has_value());
    EXPECT_FALSE(TableValue(t, kG_ZP, 9, 20).Value().has_value());  // before class 9's rows
    // A known column that this table does not have gives no value; kColumnCount below is not a
    // column and fails.
    EXPECT_FALSE(TableValue(t, kV_HBK_ZP, 6, 40).Value().has_value());
    // NaN is included because it compares false with both limits, so a check written as below or
    // above would let it through.
    for (const double s : {3.99, 9.01, std::nan("")}) {
        const auto r = TableValue(t, kG_ZP, s, 40);
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Failure().kind, ErrorKind::kWrongArgument);
        EXPECT_THAT(r.Failure().english, HasSubstr("outside the classes 4 to 9"));
    }
    EXPECT_FALSE(TableValue(t, kColumnCount, 6, 40).Ok());
    EXPECT_FALSE(TableValue(t, kG_ZP, 6, 0).Ok());
}

TEST(TabulatedTable, OrdersClassesAndKnowsItsDirectionAndColumns) {
    // Classes and ages come out in ascending order. The ages are those found in any class: 20 and
    // 30 are listed although class 9 starts at 30 and class 6 has no row there.
    EXPECT_EQ(Ascending().Classes(), (std::vector<double>{4, 6, 9}));
    EXPECT_EQ(Ascending().Ages(), (std::vector<int>{20, 30, 40}));
    EXPECT_TRUE(Ascending().HeightsRise());
    EXPECT_FALSE(Descending().HeightsRise());
    // The two tables show both sources of the mean height: the whole-stand column where the table
    // has it, and the main-stand column where that is all there is.
    EXPECT_EQ(Ascending().HeightColumnOf(HeightKind::kMean), kHS_ZP);
    EXPECT_EQ(Descending().HeightColumnOf(HeightKind::kMean), kHS_HP);
    EXPECT_EQ(Descending().HeightColumnOf(HeightKind::kTop), std::nullopt);
    EXPECT_EQ(Descending().BasalColumn(), kG_HP);
    // 2.75 is midway between 2 and 3.5 and goes to the higher number. A class far outside, such as
    // -7, is drawn to the nearest end and not refused.
    EXPECT_EQ(NearestTableClass(Descending(), 2.75), 3.5);
    EXPECT_EQ(NearestTableClass(Descending(), -7), 1);
}

// ---- The model's grids are a table of this rule ----

const ReferenceGrids& BuiltInGrids() {
    // Created on first use and shared by the tests below, which read it and do not change it.
    static const ReferenceGrids grids;
    return grids;
}

// Every cell of the model's grids of a species as a table, 0 as no value.
TabulatedTable ModelAsTable(SpeciesCode species, StockingVariant variant) {
    // Takes the range of site indices from the grids themselves, so the table covers the same
    // classes as the model and both should refuse the same heights.
    const GridRange range = BuiltInGrids().CatalogueRange(species, variant);
    YieldTable t;
    t.name = "model";
    // Starts at 1 because column 0 is the age, which a table row keeps in a field of its own.
    for (int c = 1; c < kColumnCount; ++c) t.columns.push_back(c);
    for (int s = range.firstSiteIndex; s <= range.LastSiteIndex(); ++s)
        for (int r = 0; r < kGridPeriods; ++r) {
            TableRow row;
            row.siteClass = s;
            // Grid rows are five years apart: r = 2 stands for ten years after the first age.
            row.age = kGridStartAge + 5 * r;
            for (int c = 1; c < kColumnCount; ++c)
                if (const double x = range.At(s)(r, c); x != 0)
                    row.values[static_cast<std::size_t>(c)] = x;
            t.rows.push_back(row);
        }
    return TabulatedTable(std::move(t));
}

// Holds the two ways of assessing a stand to one rule. Comparisons are exact, so even a different
// order of the same arithmetic in one of the paths can make this fail.
TEST(TableRule, TheModelsGridsAsATableGiveTheModelsResultsBitForBit) {
    for (const int level : {0, 2}) {
        const TabulatedTable table = ModelAsTable(1, {level});
        EXPECT_TRUE(table.HeightsRise());
        int found = 0, failed = 0;
        // Steps of 7 years against rows 5 years apart: 5 and 40 fall on rows, while 12, 19 and 26
        // need interpolation between ages.
        for (int age = 5; age <= 175; age += 7) {
            for (const HeightKind kind : {HeightKind::kMean, HeightKind::kTop}) {
                for (double h = 0.5; h < 50; h += 0.37) {
                    // The basal area is supplied so that the stocking is computed and compared
                    // too.
                    const StandInput stand{1, {level}, age, kind, h, 31.5};
                    const auto model = AssessStand(BuiltInGrids(), stand);
                    const auto tabulated = AssessStand(table, stand);
                    // Both paths must agree on refusing a stand before their results are compared;
                    // a failure stops the sweep and does not repeat for thousands of heights.
                    ASSERT_EQ(model.Ok(), tabulated.Ok()) << "age " << age << " h " << h;
                    if (!model.Ok()) {
                        EXPECT_EQ(model.Failure().kind, tabulated.Failure().kind);
                        ++failed;
                        continue;
                    }
                    EXPECT_EQ(model.Value().siteIndex, tabulated.Value().siteIndex);
                    EXPECT_EQ(model.Value().values, tabulated.Value().values);
                    EXPECT_EQ(model.Value().stocking, tabulated.Value().stocking);
                    ++found;
                }
            }
        }
        // Guards against an empty proof: without these counts the test would also pass if nearly
        // every stand were refused, or none.
        EXPECT_GT(found, 1000);
        EXPECT_GT(failed, 100);
    }
}

// ---- The book of a species read back as a table ----

struct BookCase {
    friend void PrintTo(const BookCase& c, std::ostream* os) { *os << int(c.species); }
    SpeciesCode species;
    std::optional<int> level;
    DecimalMark mark;
};

class BookAsTable : public ::testing::TestWithParam<BookCase> {};

// Follows a book through its whole path: the series are computed, written as CSV, parsed as a
// yield table and asked for values. The same text is also split here cell by cell, so what the
// table answers is compared with what was really printed, rounding included, and not with the
// model's unrounded results.
TEST_P(BookAsTable, GivesTheBooksValuesAtItsRowsAndARowsHeightGivesItsClass) {
    const BookCase& c = GetParam();
    const GrowthModel model{CoefficientTable::BuiltIn()};
    std::vector<ComputedSeries> book;
    for (const RunRequest& q : BookRequests(c.species, c.level))
        book.push_back({q, ComputeSeries(model, q)});
    const std::string csv = BookCsv(book, c.mark);
    const TabulatedTable table(ParseYieldTable(csv, "book.csv", "book"));
    // The species is carried in the metadata by name; a changed spelling on either side breaks the
    // link between a table and its species.
    EXPECT_EQ(table.Data().Meta("species"), std::string(FindSpecies(c.species)->name));

    // Every cell the book wrote, read from its text, at the row's class and age.
    std::istringstream lines(csv);
    std::string line;
    Cells cells;
    const char sep = CsvSeparator(c.mark);
    // Counts the data rows and the rows whose height was classified, for the checks at the end.
    int rows = 0, heights = 0;
    while (std::getline(lines, line)) {
        // getline removes just the line feed, so with Windows line ends a carriage return would
        // stick to the last cell.
        if (line.ends_with('\r')) line.pop_back();
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;  // metadata, header
        cells.Split(line, sep);
        const double s = std::stod(std::string(cells[0]));
        const int age = std::stoi(std::string(cells[1]));
        for (int col = 1; col < kColumnCount; ++col) {
            double written = 0;
            // The class and the age take the first two cells and the age is column 0, so column
            // col is found at col + 1. With semicolons as separators the number is read with a
            // decimal comma.
            const CellRead read =
                ReadNumberCell(cells[static_cast<std::size_t>(col) + 1], sep == ';', written);
            // The question is put at the row's own class and age, so no interpolation is involved
            // and the answer can be compared exactly.
            const auto got = TableValue(table, col, s, age);
            ASSERT_TRUE(got.Ok());
            // The model's own figures of a young stand can disagree (a stem number held at
            // 99999 with a diameter of 0.1 cm against the basal area): read as a table, the
            // checks drop such cells.
            const bool dropped = std::any_of(
                table.Data().repairs.begin(), table.Data().repairs.end(), [&](const CellRepair& r) {
                    // A mended repair still leaves a value in the cell; one that is not mended
                    // means the cell was emptied.
                    return !r.mended && r.siteClass == s && r.age == age && r.column == col;
                });
            if (read == CellRead::kEmpty || dropped) {
                // No value there; read as a printed table, a gap inside the class's column
                // is bridged between its rows before and after that hold a value, and a class
                // without one at the age between the classes below and above that have one.
                std::optional<double> before, after, below, above;
                // Relies on the rows being ordered by class and age. before and below are
                // overwritten until the last match, after and above keep the first, so all four
                // end up as the nearest neighbours.
                for (const TableRow& r : table.Data().rows) {
                    const auto& v = r.values[static_cast<std::size_t>(col)];
                    if (!v) continue;
                    if (r.siteClass == s && r.age < age) before = v;
                    if (r.siteClass == s && r.age > age && !after) after = v;
                    if (r.age == age && r.siteClass < s) below = v;
                    if (r.age == age && r.siteClass > s && !above) above = v;
                }
                // Dereferences the table's answer, so it may be called only where there is one.
                // The slack of 1e-12 allows for rounding when both neighbours are equal.
                const auto between = [&](const std::optional<double>& a,
                                         const std::optional<double>& b) {
                    return a && b && *got.Value() >= std::min(*a, *b) - 1e-12 &&
                           *got.Value() <= std::max(*a, *b) + 1e-12;
                };
                // Checked in both directions: a value has to lie between a pair of neighbours, and
                // a missing value is accepted only if neither pair is complete.
                if (got.Value())
                    EXPECT_TRUE(between(before, after) || between(below, above))
                        << kFields[col].name << " " << line;
                else
                    EXPECT_FALSE((before && after) || (below && above))
                        << kFields[col].name << " " << line;
            } else
                EXPECT_EQ(got.Value(), written) << kFields[col].name << " " << line;
        }
        ++rows;
        // The row's mean height gives its class where a neighbouring class has a height there
        // too (a pair to interpolate in) and not the same one.
        const auto h = TableValue(table, kHS_ZP, s, age).Value();
        // Very young stands may have no mean height; such rows count as rows but cannot give a
        // class.
        if (!h) continue;
        bool tie = false, pair = false;
        // The neighbouring classes of the book are two site indices away.
        for (const double other : {s - 2, s + 2}) {
            // Asking beyond the outermost classes is a failure without a value, so such neighbours
            // are skipped before the call.
            if (other < table.Classes().front() || other > table.Classes().back()) continue;
            const auto neighbour = TableValue(table, kHS_ZP, other, age).Value();
            pair = pair || neighbour.has_value();
            tie = tie || neighbour == h;
        }
        // With equal heights in two classes the height does not identify one of them, and without
        // a neighbour there is no pair to interpolate in. Neither says anything about the round
        // trip.
        if (tie || !pair) continue;
        const auto r = AssessStand(table, Stand(age, *h));
        ASSERT_TRUE(r.Ok()) << r.Failure().english;
        // The height was read at this very class, so the index must come back exactly, without a
        // rounding remainder.
        EXPECT_EQ(r.Value().siteIndex, s) << line;
        EXPECT_EQ(r.Value().siteIndexClass, s) << line;
        ++heights;
    }
    // Each series writes a fixed number of rows, so a lost or doubled line shows up here.
    EXPECT_EQ(rows, static_cast<int>(book.size()) * kMaxPeriods);
    // Ensures that the skips above do not hollow out the test: more than half of the rows must
    // have had their class confirmed.
    EXPECT_GT(heights, rows / 2);
}

// ---- The table a stand is assessed on ----

TEST(TableOfStand, IsTheTableAssessStandAssessesOn) {
    const test::TableHome home;
    // The bodies are identical and just the species line differs, so which table serves a stand
    // can depend on nothing but its name or species.
    const auto table = [](std::string_view species) {
        return "# title: t\n# class: made up [m]\n# species: " + std::string(species) +
               "\nBONITA,VEK,HS_ZP\n1,40,10\n1,60,15\n2,40,12\n2,60,18\n";
    };
    std::filesystem::create_directories(home.System());
    test::WriteFile(home.System() / "jedla.csv", table("Jedľa"));  // serves Jedľa alone
    test::WriteFile(home.System() / "buk-1.csv", table("Buk"));    // two name Buk:
    test::WriteFile(home.System() / "buk-2.csv", table("Buk"));    // neither serves it
    test::WriteFile(home.System() / "smrek.csv", table("Smrek"));  // Smrek has coefficients
    const TableCache tables(TableFolders({}));
    // At age 50 the made-up classes interpolate to 12.5 and 15 m, so a height of 13 m lies inside
    // them and gives class 1.2.
    const auto stand = [](SpeciesCode species, int level, std::string named) {
        StandInput s{species, {level}, 50, HeightKind::kMean, 13, std::nullopt};
        s.table = std::move(named);
        return s;
    };
    // Covers the order of choice. A table named by the stand is used even though two files name
    // its species, and an unknown name yields none. With no name given, code 1 stays with the
    // model although smrek.csv exists, and code 3 gets the one table that names its species.
    const struct {
        StandInput stand;
        const char* table;  // nullptr: the model's tables, or none to be had
    } cases[] = {
        {stand(0, 0, "buk-2"), "buk-2"}, {stand(0, 0, "nothing-of-the-name"), nullptr},
        {stand(1, 0, ""), nullptr},      {stand(3, 0, ""), "jedla"},
        {stand(3, 1, ""), nullptr},  // a stocking level is the model's
        {stand(5, 0, ""), nullptr},      {stand(9, 0, ""), nullptr},  // no table names it
    };
    for (const auto& c : cases) {
        // The lookup and the assessment are called separately and must reach the same table, since
        // other code asks for the table without assessing the stand.
        const TablePtr found = TableOfStand(BuiltInGrids(), tables, c.stand);
        const Outcome<StandResult> assessed = AssessStand(BuiltInGrids(), &tables, c.stand);
        const std::string label = c.stand.table + "/" + std::to_string(c.stand.species);
        // These tables give no top height; of the model's species spruce alone is installed.
        EXPECT_EQ(OffersTopHeight(BuiltInGrids(), &tables, c.stand),
                  c.table == nullptr && c.stand.species == 1)
            << label;
        // The fan is drawn on the same table, assessed or not.
        for (const StandResult* result :
             {static_cast<const StandResult*>(nullptr), assessed ? &assessed.Value() : nullptr}) {
            // Drawn once without a result and once with it where the assessment succeeded. The
            // classes and the table must be the same both times; just the stand's own curve
            // depends on the result.
            const FanCurves fan = StandFan(BuiltInGrids(), &tables, c.stand, result);
            std::vector<double> classes;
            for (const FanClass& f : fan.classes) classes.push_back(f.classValue);
            if (c.table != nullptr)
                EXPECT_EQ(classes, (std::vector<double>{1, 2})) << label;
            else  // the model's: the even site indices
                for (const double v : classes) EXPECT_EQ(std::fmod(v, 2), 0) << label;
            EXPECT_EQ(fan.standCurve.empty(), result == nullptr) << label;
            // It names the table it was drawn from, as the fan's labels and class system read.
            EXPECT_EQ(fan.table == nullptr ? std::string() : fan.table->Name(),
                      c.table == nullptr ? "" : c.table)
                << label;
        }
        if (c.table == nullptr) {
            EXPECT_EQ(found, nullptr) << label;
            // A stand left to the model may also be refused there, for instance when its species
            // is not installed, so this is checked only for a success.
            if (assessed) {
                EXPECT_FALSE(assessed.Value().Tabulated()) << label;
            }
            continue;
        }
        // Asserted because the name is read through this pointer next.
        ASSERT_NE(found, nullptr) << label << ": "
                                  << (assessed ? std::string() : assessed.Failure().english);
        EXPECT_EQ(found->Name(), c.table) << label;
        ASSERT_TRUE(assessed.Ok()) << label << ": " << assessed.Failure().english;
        // Compares the pointers and not the contents: the result has to refer to the very table
        // that was looked up.
        EXPECT_EQ(assessed.Value().table, found) << label;
        // A stand's own growth table is the model's alone.
        StandInput stocked = c.stand;
        // The stocking is filled in so that the refusal concerns the kind of table and not a
        // missing input, as the expected message confirms.
        stocked.stocking = 1;
        const auto rows = ProjectStand(BuiltInGrids(), stocked, assessed.Value());
        ASSERT_FALSE(rows.Ok()) << label;
        EXPECT_EQ(rows.Failure().slovak, "Rastová tabuľka porastu sa robí len z tabuliek modelu.");
    }
    // What a species list offers: the model's tables, the one table naming the species, or why
    // none serves it.
    const SpeciesService spruce = ServiceOf(BuiltInGrids(), &tables, 1);
    EXPECT_TRUE(spruce.computable);
    EXPECT_EQ(spruce.table, nullptr);
    const SpeciesService fir = ServiceOf(BuiltInGrids(), &tables, 3);
    ASSERT_NE(fir.table, nullptr);
    EXPECT_EQ(fir.table->Name(), "jedla");
    // No file names the species of code 9, so there is nothing to offer.
    EXPECT_EQ(ServiceOf(BuiltInGrids(), &tables, 9).table, nullptr);
    // Without a table cache even code 3 has no table, although jedla.csv is in the folder.
    EXPECT_FALSE(ServiceOf(BuiltInGrids(), nullptr, 3).table);
}

// Spruce appears twice, without a level and with level 2, and both decimal marks occur among the
// species with and without a level.
INSTANTIATE_TEST_SUITE_P(Shipped, BookAsTable,
                         ::testing::Values(BookCase{1, std::nullopt, DecimalMark::kPoint},
                                           BookCase{1, 2, DecimalMark::kComma},
                                           BookCase{5, std::nullopt, DecimalMark::kPoint},
                                           BookCase{11, std::nullopt, DecimalMark::kComma},
                                           BookCase{12, std::nullopt, DecimalMark::kPoint},
                                           BookCase{13, std::nullopt, DecimalMark::kPoint}),
                         [](const auto& info) {
                             // The level and the mark are added because the code alone would
                             // repeat: the two spruce books become code1 and code1_level2_comma.
                             return "code" + std::to_string(info.param.species) +
                                    (info.param.level ? "_level" + std::to_string(*info.param.level)
                                                      : std::string()) +
                                    (info.param.mark == DecimalMark::kComma ? "_comma" : "");
                         });

}  // namespace
}  // namespace vovazed::assessment
