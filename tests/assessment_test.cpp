// Stand assessment against the rule: grid cells, interpolation between ages and site indices,
// the site-index search, its errors, the class and the stocking.
#include "assessment/assessment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "assessment/table_rule.h"
#include "assessment_test_support.h"
#include "model_test_support.h"
#include "request/fan.h"
#include "series/number_format.h"

namespace vovazed::assessment {
namespace {

using test::BuiltInGrids;
using test::RowOfAge;
using test::Series;
using test::TestBlockGrids;

using ::testing::HasSubstr;

// Spruce, shipped, in both kinds of tables; and the four species whose formulas hold only
// constants.
struct SpeciesCase {
    // Looked up with FindSpecies and dereferenced without a null check in the OnGrid tests, so a
    // code entered here has to be in the catalogue.
    SpeciesCode code;
    // 0 selects the undifferentiated tables, the same ones that an empty {} selects elsewhere in
    // these tests; 1 to 3 select a differentiated level.
    int level;
};
// Code 1 appears twice so that the grid tests run on its undifferentiated tables and on level 2;
// the other four run undifferentiated only.
const std::vector<SpeciesCase> kShippedSpecies{{1, 0}, {1, 2}, {5, 0}, {11, 0}, {12, 0}, {13, 0}};

// Runs each grid test once per species and level pair, so a failure names the tables it came from.
class OnGrid : public ::testing::TestWithParam<SpeciesCase> {};

// On a row age and a whole site index a single grid cell carries the full weight, so the result
// has to equal that cell exactly, without a tolerance.
TEST_P(OnGrid, AtARowAgeAndAnIntegerSiteIndexEveryValueIsTheSeriesCell) {
    const auto [code, level] = GetParam();
    const SpeciesInfo& info = *FindSpecies(code);
    // A step of 3 keeps the run short yet still visits even and odd site indices, for spruce 12,
    // 15, 18 and so on up to 42.
    for (int s = info.minSiteIndex; s <= info.maxSiteIndex; s += 3) {
        const SeriesGrid expected = Series(code, level, s);
        // Rows lie five years apart, so a step of 10 checks every second row and still includes
        // both ends, 5 and 175.
        for (int age = 5; age <= 175; age += 10) {
            for (int c = 0; c < kColumnCount; ++c) {
                // The assertion after this call comes before Value() is read, since a failed
                // result carries an error instead of a value.
                const auto got = InterpolatedValue(BuiltInGrids(), code, {level}, c, s, age);
                ASSERT_TRUE(got.Ok()) << got.Failure().english;
                const double cell = expected(RowOfAge(age), c);
                // A zero cell is the grid's way of saying that the tables give nothing there. The
                // call still succeeds, but with an empty optional, so a caller never sees the 0 as
                // a measurement.
                if (cell == 0)
                    EXPECT_FALSE(got.Value().has_value()) << kFields[c].name << " s=" << s;
                else
                    EXPECT_EQ(got.Value(), cell) << kFields[c].name << " s=" << s << " age=" << age;
            }
        }
    }
}

// The inverse direction of the test above: a height read from the grid of site index s goes into
// the search, which must return s itself and not a neighbour. For s = 30 the pairs 29–30 and 30–31
// both touch that height and have to agree.
TEST_P(OnGrid, AHeightTakenFromTheGridGivesBackItsSiteIndex) {
    const auto [code, level] = GetParam();
    const SpeciesInfo& info = *FindSpecies(code);
    // Counts the heights really tested, because the zero check below may skip cells.
    int checked = 0;
    for (int s = info.minSiteIndex; s <= info.maxSiteIndex; ++s) {
        const SeriesGrid grid = Series(code, level, s);
        for (const int age : {20, 45, 100, 175}) {
            for (const HeightKind kind : {HeightKind::kMean, HeightKind::kTop}) {
                const double h = grid(RowOfAge(age), HeightColumn(kind));
                if (h == 0) continue;  // the model gives no such height here
                // The height is measured at a row age, so no interpolation between ages blurs it,
                // and the comparison with s can be exact.
                StandInput stand{code, {level}, age, kind, h, std::nullopt};
                const auto result = AssessStand(BuiltInGrids(), stand);
                ASSERT_TRUE(result.Ok()) << result.Failure().english;
                EXPECT_EQ(result.Value().siteIndex, s) << "age " << age;
                // The assessment also reports the table's height at the site index found; it must
                // reproduce the input bit for bit.
                EXPECT_EQ(result.Value().values[HeightColumn(kind)], h);
                ++checked;
            }
        }
    }
    // Without this the test would pass even if every cell had been skipped as zero.
    EXPECT_GT(checked, 0);
}

// Here height and site index both pass through interpolation: InterpolatedHeight goes from s to a
// height, AssessStand goes back. Both must use the same weights, or the round trip drifts away
// from s.
TEST_P(OnGrid, AHeightInterpolatedAtARealSiteIndexGivesBackThatSiteIndex) {
    const auto [code, level] = GetParam();
    const SpeciesInfo& info = *FindSpecies(code);
    // One point near each end and one around the middle. For spruce, with its range of 12 to 42,
    // these are 12.25, 27.6 and 41.9.
    for (const double s :
         {info.minSiteIndex + 0.25, (info.minSiteIndex + info.maxSiteIndex) / 2.0 + 0.6,
          info.maxSiteIndex - 0.1}) {
        // 37 and 142 fall between rows (35 and 40, 140 and 145), while 80 is a row itself.
        for (const int age : {37, 80, 142}) {
            const auto h =
                InterpolatedHeight(BuiltInGrids(), code, {level}, HeightKind::kMean, s, age);
            // The && stops before Value() on a failed result, and the assertion ends the test
            // before the optional is dereferenced below.
            ASSERT_TRUE(h.Ok() && h.Value().has_value());
            const auto result = AssessStand(
                BuiltInGrids(), {code, {level}, age, HeightKind::kMean, *h.Value(), std::nullopt});
            ASSERT_TRUE(result.Ok()) << result.Failure().english;
            // A tolerance is needed because the forward and the backward interpolation each round.
            EXPECT_NEAR(result.Value().siteIndex, s, 1e-9) << "age " << age;
        }
    }
}

// The generated names have to be unique and may hold only letters, digits and underscores. Code
// and level together give that: code 1 yields code1_level0 and code1_level2.
INSTANTIATE_TEST_SUITE_P(Shipped, OnGrid, ::testing::ValuesIn(kShippedSpecies),
                         [](const auto& info) {
                             return "code" + std::to_string(info.param.code) + "_level" +
                                    std::to_string(info.param.level);
                         });

// Interpolation between rows and between site indices: the corners and their weights,
// written out by hand.
struct Corner {
    // A whole number, since grids exist only for integer site indices.
    int siteIndex;
    // Has to be a row age, a multiple of five, because it is turned into a row with RowOfAge.
    int age;
    // The product of the share along site index and the share along age. Within one case the
    // weights add up to 1.
    double weight;
};
struct InterpolationCase {
    const char* name;
    double siteIndex;
    int age;
    // Column index into the grid. The cases use different columns because interpolation works
    // alike on heights, diameters, volumes and counts.
    int column;
    // Lists just the corners whose weight is not zero; a case on a row or on a whole site index
    // needs two instead of four.
    std::vector<Corner> corners;
};

class Interpolation : public ::testing::TestWithParam<InterpolationCase> {};

// The expected value is summed from single grid cells with handwritten weights, so an error in how
// the code derives its weights cannot cancel itself out.
TEST_P(Interpolation, IsTheWeightedSumOfTheCornersWithWeight) {
    const InterpolationCase& c = GetParam();
    double expected = 0;
    for (const Corner& k : c.corners)
        expected += k.weight * Series(1, 0, k.siteIndex)(RowOfAge(k.age), c.column);
    const auto got = InterpolatedValue(BuiltInGrids(), 1, {}, c.column, c.siteIndex, c.age);
    ASSERT_TRUE(got.Ok() && got.Value().has_value());
    // The tolerance is relative, since the columns differ widely in magnitude. It leaves room only
    // for the last few bits, which depend on the order of the additions.
    EXPECT_NEAR(*got.Value(), expected, std::abs(expected) * 1e-14);
}

// Weights come from the distance to the neighbouring rows: age 42 is 2/5 of the way from 40 to 45,
// giving 0.6 and 0.4. For site index 27.5 at age 73 the shares are 0.5 and 0.5 by 0.4 and 0.6,
// hence four products. The last two cases sit on the upper edges, site index 42 and age 175, where
// there is no further grid or row to reach for.
INSTANTIATE_TEST_SUITE_P(
    Spruce, Interpolation,
    ::testing::Values(
        InterpolationCase{"BetweenRows", 30, 42, kV_HBK_HP, {{30, 40, 0.6}, {30, 45, 0.4}}},
        InterpolationCase{"JustAfterARow", 26, 51, kHS_ZP, {{26, 50, 0.8}, {26, 55, 0.2}}},
        InterpolationCase{
            "BetweenSiteIndices", 30.25, 60, kDS_ZP, {{30, 60, 0.75}, {31, 60, 0.25}}},
        InterpolationCase{
            "BetweenBoth",
            27.5,
            73,
            kN_ZP,
            {{27, 70, 0.5 * 0.4}, {27, 75, 0.5 * 0.6}, {28, 70, 0.5 * 0.4}, {28, 75, 0.5 * 0.6}}},
        InterpolationCase{"TopOfTheRange", 42, 174, kG_ZP, {{42, 170, 0.2}, {42, 175, 0.8}}},
        InterpolationCase{"LastAge", 12.5, 175, kHH_ZP, {{12, 175, 0.5}, {13, 175, 0.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Made-up grids of site indices 10 to 13 whose only filled rows are ages 40 and 45.
struct MadeUpGrids {
    std::array<SeriesGrid, 4> grids{};
    // Points into this very object. A copy would keep pointing at the grids of the original, so
    // pass it by reference or build a new one.
    std::array<const SeriesGrid*, 4> pointers{&grids[0], &grids[1], &grids[2], &grids[3]};
    // 10 is the site index of the first grid; grid i then stands for 10 + i. The range refers to
    // the grids held here, so this object has to outlive it.
    GridRange Range() const { return {10, pointers}; }
    // h[i] goes to site index 10 + i in the mean height column. A 0 leaves that cell without a
    // value, which is how the cases below make gaps.
    void Heights(int age, std::array<double, 4> h) {
        for (int i = 0; i < 4; ++i) grids[i](RowOfAge(age), kHS_ZP) = h[i];
    }
};

// A corner without a value spoils the result only if it carries weight; blending in its 0 would
// give a height far too low. The gap lies at site index 11, age 45.
TEST(Interpolate, NeverTowardsACornerWithoutValue) {
    MadeUpGrids g;
    g.Heights(40, {10, 12, 14, 16});
    g.Heights(45, {11, 0, 15, 17});
    const GridRange r = g.Range();
    // Half of 10 and half of 12; on row 40 the row of 45 has no share, so its gap does not matter.
    EXPECT_EQ(Interpolate(r, kHS_ZP, 10.5, 40), 11.0);
    // 0.6 × 10 + 0.4 × 11 = 10.4. With value_or(0) an empty result shows up as a failed comparison
    // instead of an invalid dereference.
    EXPECT_NEAR(Interpolate(r, kHS_ZP, 10, 42).value_or(0), 10.4, 1e-14);
    EXPECT_FALSE(Interpolate(r, kHS_ZP, 10.5, 42).has_value());  // (11, 45) is used and empty
    // On site index 11 the gap has a weight of 0.6; the remaining 12 × 0.4 must not be returned as
    // a height.
    EXPECT_FALSE(Interpolate(r, kHS_ZP, 11, 43).has_value());
    EXPECT_EQ(Interpolate(r, kHS_ZP, 11, 40), 12.0);  // (11, 45) has weight 0
    EXPECT_EQ(Interpolate(r, kHS_ZP, 12, 45), 15.0);  // (11, 45) not among the corners
    // The made-up grids never fill this column, so the 43 can only come from the argument and not
    // from a cell.
    EXPECT_EQ(Interpolate(r, kVEK, 12.3, 43), 43.0);  // the age itself
    // Just past either end of 10 to 13. NaN is tried as well because every ordered comparison with
    // it is false, so a check of the form "below or above" would let it through.
    for (const double s : {9.99, 13.01, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(Interpolate(r, kHS_ZP, s, 40).has_value()) << s;
    // Ages one year outside 5 to 175 give no value rather than being clamped to the nearest row.
    EXPECT_FALSE(Interpolate(r, kHS_ZP, 11, 4).has_value());
    EXPECT_FALSE(Interpolate(r, kHS_ZP, 11, 176).has_value());
    // Columns run from 0 to kColumnCount - 1, so this is the first index past the end.
    EXPECT_FALSE(Interpolate(r, kColumnCount, 11, 40).has_value());
    // The search treats an age outside the rows like a height that fits nowhere, instead of
    // reading past the grid.
    EXPECT_EQ(FindSiteIndex(r, kHS_ZP, 176, 12).status, SiteIndexSearch::Status::kOutside);
}

// The same rule on real tables: age 17 would take 0.6 from row 15 and 0.4 from row 20, but row 15
// has no stem number.
TEST(Interpolate, ShippedSpruceHasNoStemNumberWhereOneRowHasNone) {
    const SeriesGrid grid = Series(1, 0, 30);
    // The two assertions pin down the premise. Should the tables ever change here, the test stops
    // with a clear cause instead of testing something else.
    ASSERT_EQ(grid(RowOfAge(15), kN_ZP), 0);
    ASSERT_GT(grid(RowOfAge(20), kN_ZP), 0);
    const auto between = InterpolatedValue(BuiltInGrids(), 1, {}, kN_ZP, 30, 17);
    // A gap in the tables is a valid answer, not an error: the result is Ok and its optional is
    // empty.
    ASSERT_TRUE(between.Ok());
    EXPECT_FALSE(between.Value().has_value());
    // Exactly on row 20 the empty row 15 is no longer involved, and the cell comes back unchanged.
    EXPECT_EQ(InterpolatedValue(BuiltInGrids(), 1, {}, kN_ZP, 30, 20).Value(),
              grid(RowOfAge(20), kN_ZP));
}

struct SearchCase {
    const char* name;
    // 0 means that the grid has no height there.
    std::array<double, 4> heights;  // at age 40, site indices 10 to 13
    double measured;
    SiteIndexSearch::Status status;
    // For a crossing this is the lower of the two site indices. It is not compared when the status
    // is kOutside; those cases just write 0.
    double siteIndex;
};

class Search : public ::testing::TestWithParam<SearchCase> {};

// Works at row age 40, so each height in the case is used as it stands and the result depends on
// the search alone.
TEST_P(Search, OnMadeUpHeights) {
    const SearchCase& c = GetParam();
    MadeUpGrids g;
    g.Heights(40, c.heights);
    const SiteIndexSearch found = FindSiteIndex(g.Range(), kHS_ZP, 40, c.measured);
    EXPECT_EQ(found.status, c.status);
    // When nothing fits there is no site index to speak of, so only the status counts.
    if (c.status != SiteIndexSearch::Status::kOutside) {
        EXPECT_DOUBLE_EQ(found.siteIndex, c.siteIndex);
    }
}

// Each neighbouring pair with rising heights is solved linearly. "Inside": 13 is half-way from 12
// to 14, so 11 + 0.5 = 11.5. "OnAGridHeightBothPairsAgree": 14 ends one pair and starts the next,
// and both say 12, which is one answer and no crossing. "OnAFlatPair": 12 is reached at 11 from
// below and at 12 from above, two different answers. "MissingHeightSkipsItsPairs": 11 lies between
// 10 and 14, but the gap is not bridged, so only 14 to 16 remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(
        SearchCase{"Inside", {10, 12, 14, 16}, 13, SiteIndexSearch::Status::kFound, 11.5},
        SearchCase{"OnAGridHeightBothPairsAgree",
                   {10, 12, 14, 16},
                   14,
                   SiteIndexSearch::Status::kFound,
                   12},
        SearchCase{"LowestEnd", {10, 12, 14, 16}, 10, SiteIndexSearch::Status::kFound, 10},
        SearchCase{"HighestEnd", {10, 12, 14, 16}, 16, SiteIndexSearch::Status::kFound, 13},
        SearchCase{"Below", {10, 12, 14, 16}, 9.99, SiteIndexSearch::Status::kOutside, 0},
        SearchCase{"Above", {10, 12, 14, 16}, 16.01, SiteIndexSearch::Status::kOutside, 0},
        // 12 > 11: the curves of 11 and 12 have crossed; 11.5 fits (10, 11) and (12, 13).
        SearchCase{"Crossing", {10, 12, 11, 13}, 11.5, SiteIndexSearch::Status::kCrossing, 10.75},
        // A pair without a rising height gives nothing; a height on its level fits both sides.
        SearchCase{
            "FlatPairGivesNothing", {10, 12, 12, 16}, 14, SiteIndexSearch::Status::kFound, 12.5},
        SearchCase{"OnAFlatPair", {10, 12, 12, 16}, 12, SiteIndexSearch::Status::kCrossing, 11},
        SearchCase{"MissingHeightSkipsItsPairs",
                   {10, 0, 14, 16},
                   11,
                   SiteIndexSearch::Status::kOutside,
                   0},
        SearchCase{"MissingHeightOthersStillFound",
                   {10, 0, 14, 16},
                   15,
                   SiteIndexSearch::Status::kFound,
                   12.5}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test can share the name Search with the parameterised suite, because that one is
// registered with its prefix as Cases/Search.
TEST(Search, CrossingNamesBothSiteIndices) {
    MadeUpGrids g;
    g.Heights(40, {10, 12, 11, 13});
    const SiteIndexSearch found = FindSiteIndex(g.Range(), kHS_ZP, 40, 11.5);
    ASSERT_EQ(found.status, SiteIndexSearch::Status::kCrossing);
    // From the pair 10–11: 10 + (11.5 - 10) / (12 - 10) = 10.75.
    EXPECT_DOUBLE_EQ(found.siteIndex, 10.75);
    // From the pair 12–13: 12 + (11.5 - 11) / (13 - 11) = 12.25. The pair between them falls from
    // 12 to 11 and adds no third answer.
    EXPECT_DOUBLE_EQ(found.otherSiteIndex, 12.25);
}

// The covered heights are what an error message can offer the user, so they come with the kOutside
// status.
TEST(Search, OutsideNamesTheHeightsTheTableCovers) {
    MadeUpGrids g;
    g.Heights(40, {10, 12, 14, 16});
    const SiteIndexSearch found = FindSiteIndex(g.Range(), kHS_ZP, 40, 20);
    ASSERT_TRUE(found.coveredHeights.has_value());
    EXPECT_EQ(found.coveredHeights->first, 10);
    EXPECT_EQ(found.coveredHeights->second, 16);
    // Row 45 was never filled, so there is no range to name and the optional stays empty.
    EXPECT_FALSE(FindSiteIndex(g.Range(), kHS_ZP, 45, 12).coveredHeights.has_value());
}

// The range is gathered from the grids directly and compared with the one quoted in the message,
// in both languages.
TEST(AssessStand, HeightsOutsideTheTableNameTheRangeAtThatAge) {
    // The start values lie beyond any height, so the first grid replaces both.
    double lowest = std::numeric_limits<double>::max(), highest = 0;
    for (int s = 12; s <= 42; ++s) {
        const double h = Series(1, 0, s)(RowOfAge(60), kHS_ZP);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    // The range as heights are typed, with the field's one decimal.
    const auto [low, high] = InwardBounds(lowest, highest, 1);
    // 0.01 is finer than the one decimal in the message, so the decision must rest on the exact
    // bounds and not on the rounded ones. A height of 0 is a permitted argument and therefore
    // reported as outside the table, unlike a negative one.
    for (const double h : {lowest - 0.01, highest + 0.01, 0.0}) {
        const auto r = AssessStand(BuiltInGrids(), {1, {}, 60, HeightKind::kMean, h, std::nullopt});
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Failure().kind, ErrorKind::kOutsideTable);
        EXPECT_THAT(r.Failure().english, HasSubstr("covers " + low + " to " + high + " m"));
        // No mark is passed to AssessStand, and the Slovak text then uses the comma, while the
        // English text keeps the point.
        EXPECT_THAT(r.Failure().slovak,
                    HasSubstr("od " + WithDecimalMark(low, DecimalMark::kComma) + " do " +
                              WithDecimalMark(high, DecimalMark::kComma) + " m."));
    }
    // The exact ends belong to the range, even where their printed forms are rounded.
    for (const double h : {lowest, highest})
        EXPECT_TRUE(
            AssessStand(BuiltInGrids(), {1, {}, 60, HeightKind::kMean, h, std::nullopt}).Ok());
}

struct BoundsCase {
    double low, high;
    // Decimals wanted in the text; InwardBounds may use more when the interval is too narrow for
    // them.
    int decimals;
    std::string lowText, highText;
};

class Bounds : public ::testing::TestWithParam<BoundsCase> {};

// Ordinary rounding could print a bound that is then refused when typed in. So the lower bound is
// rounded up and the upper one down, and reading the text back must land inside the interval.
TEST_P(Bounds, RoundedInwardSoThatATypedBoundLiesInside) {
    const BoundsCase& c = GetParam();
    const auto [low, high] = InwardBounds(c.low, c.high, c.decimals);
    EXPECT_EQ(low, c.lowText);
    EXPECT_EQ(high, c.highText);
    // Compares the parsed text with the unrounded bound, which also covers a last-bit difference
    // such as 0.1 + 0.2 against 0.3.
    EXPECT_GE(std::stod(low), c.low);
    EXPECT_LE(std::stod(high), c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounds,
    ::testing::Values(
        // 14.905 cannot be typed with one decimal; 14.9 lies outside.
        BoundsCase{14.905, 34.6, 1, "15.0", "34.6"}, BoundsCase{14.9, 34.64, 1, "14.9", "34.6"},
        BoundsCase{14.95, 34.65, 0, "15", "34"}, BoundsCase{12, 12, 0, "12", "12"},
        // A bound a little above 0.3 is not reached by a typed 0.3.
        BoundsCase{0.1 + 0.2, 5, 1, "0.4", "5.0"},
        BoundsCase{std::nextafter(14.9, 0.0), std::nextafter(34.6, 99.0), 1, "14.9", "34.6"},
        // No height with one decimal lies inside: as many decimals as it takes.
        BoundsCase{20.04, 20.06, 1, "20.04", "20.06"}));

// Covers both kinds of failure: a height below the table, whose message quotes a range, and a
// negative height, whose message quotes the argument.
TEST(AssessStand, SlovakReasonsWriteNumbersWithTheMarkGiven) {
    const double lowest = Series(1, 0, 12)(RowOfAge(60), kHS_ZP);
    const StandInput below{1, {}, 60, HeightKind::kMean, lowest - 0.55, std::nullopt};
    const StandInput negative{1, {}, 60, HeightKind::kMean, -1.5, std::nullopt};
    for (const StandInput& stand : {below, negative}) {
        const auto comma = AssessStand(BuiltInGrids(), stand);
        const auto point = AssessStand(BuiltInGrids(), stand, DecimalMark::kPoint);
        ASSERT_FALSE(comma.Ok());
        ASSERT_FALSE(point.Ok());
        // The mark concerns the Slovak text alone.
        EXPECT_EQ(point.Failure().english, comma.Failure().english);
        EXPECT_THAT(comma.Failure().slovak, ::testing::ContainsRegex("[0-9],[0-9]"));
        EXPECT_THAT(point.Failure().slovak,
                    ::testing::Not(::testing::ContainsRegex("[0-9],[0-9]")));
        EXPECT_THAT(point.Failure().slovak, ::testing::ContainsRegex("[0-9]\\.[0-9]"));
        // Rebuilds the expected text from the comma version. Only a comma between two digits is a
        // decimal mark; a comma that belongs to the sentence has to stay.
        std::string pointed = comma.Failure().slovak;
        // Both neighbours are read, so the first and last characters are left out. Writing i + 1 <
        // size() also avoids the unsigned wrap-around that size() - 1 has on an empty string. The
        // cast matters because isdigit is undefined for negative values, which UTF-8 bytes can be
        // as plain char.
        for (std::size_t i = 1; i + 1 < pointed.size(); ++i)
            if (pointed[i] == ',' && std::isdigit(static_cast<unsigned char>(pointed[i - 1])) &&
                std::isdigit(static_cast<unsigned char>(pointed[i + 1])))
                pointed[i] = '.';
        EXPECT_EQ(point.Failure().slovak, pointed);
    }
}

struct RemarkCase {
    const char* name;
    // Goes into the stand as its measured value.
    std::optional<double> basalArea;
    // Goes into the assessment result; empty together with a basal area means that the tables had
    // nothing to divide by.
    std::optional<double> stocking;
    std::optional<std::string> english;  // none: no remark
    // Written with the decimal point; the test derives the comma version from it.
    std::string slovakPoint;
};

class StockingRemarks : public ::testing::TestWithParam<RemarkCase> {};

// The result is filled by hand with just the stocking, so the choice of remark is tested apart
// from the tables. The age of 20 is the one quoted in the expected texts.
TEST_P(StockingRemarks, SayWhyThereIsNoneOrThatTheStandLiesOutsideTheTables) {
    const RemarkCase& c = GetParam();
    StandInput stand{1, {}, 20, HeightKind::kMean, 8, c.basalArea};
    StandAssessment result;
    result.stocking = c.stocking;
    const std::optional<Remark> remark = StockingRemark(stand, result, DecimalMark::kPoint);
    ASSERT_EQ(remark.has_value(), c.english.has_value());
    // Nothing to compare for a stocking within the limits, and dereferencing the empty optional
    // would be undefined.
    if (!remark) return;
    EXPECT_EQ(remark->english, *c.english);
    EXPECT_EQ(remark->slovak, c.slovakPoint);
    // Every point followed by a digit becomes a comma, so "0.3 až 1.3" turns into "0,3 až 1,3",
    // which is what the call without a mark must return.
    std::string comma = c.slovakPoint;
    for (std::size_t i = 1; i + 1 < comma.size(); ++i)
        if (comma[i] == '.' && std::isdigit(static_cast<unsigned char>(comma[i + 1])))
            comma[i] = ',';
    EXPECT_EQ(StockingRemark(stand, result)->slovak, comma);
}

// A std::string rather than a literal, since the cases put a literal in front of it with +, and
// two literals cannot be added.
const std::string kOutsideEnglish =
    ": the stand lies outside what the tables describe (0.3 to 1.3)";
const std::string kOutsideSlovak = ": porast je mimo rozsahu tabuliek (0.3 až 1.3)";

// The limits behave as if applied to the stocking rounded to two decimals: 0.2951 gives 0.30 and
// 1.304 gives 1.30, both without a remark, while 0.294 gives 0.29 and 1.31 stays above, so both
// get one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockingRemarks,
    ::testing::Values(
        RemarkCase{"NoBasalArea", std::nullopt, std::nullopt, "no measured basal area",
                   "bez nameranej kruhovej základne"},
        RemarkCase{"NoTableBasalArea", 12.0, std::nullopt,
                   "the table gives no basal area at age 20",
                   "tabuľky vo veku 20 rokov neudávajú kruhovú základňu"},
        RemarkCase{"Within", 30.0, 1.0, std::nullopt, ""},
        RemarkCase{"LowestShown", 30.0, 0.2951, std::nullopt, ""},
        RemarkCase{"HighestShown", 30.0, 1.304, std::nullopt, ""},
        RemarkCase{"Below", 30.0, 0.294, "below 0.3" + kOutsideEnglish, "pod 0.3" + kOutsideSlovak},
        RemarkCase{"Above", 30.0, 1.31, "above 1.3" + kOutsideEnglish, "nad 1.3" + kOutsideSlovak}),
    [](const auto& info) { return std::string(info.param.name); });

// Joins the two steps that the cases above keep apart: a real assessment leaves the stocking
// empty, and the remark explains it from that result.
TEST(AssessStand, YoungStandsBasalAreaHasAReasonForItsMissingStocking) {
    // At age 15 spruce's tables give heights but no basal area.
    const double h = Series(1, 0, 30)(RowOfAge(15), kHS_ZP);
    const StandInput stand{1, {}, 15, HeightKind::kMean, h, 10.0};
    const auto young = AssessStand(BuiltInGrids(), stand);
    ASSERT_TRUE(young.Ok());
    const std::optional<Remark> remark = StockingRemark(stand, young.Value());
    ASSERT_TRUE(remark.has_value());
    EXPECT_EQ(remark->slovak, "tabuľky vo veku 15 rokov neudávajú kruhovú základňu");
}

// A request for a height kind that the species' tables lack is a wrong argument, not a height
// outside the table: no other height value would help.
TEST(AssessStand, TopHeightOfASpeciesWithoutOneIsRefused) {
    for (const SpeciesCode code : {5, 11, 12, 13}) {
        EXPECT_FALSE(GivesTopHeight(BuiltInGrids(), code, {}));
        const auto r =
            AssessStand(BuiltInGrids(), {code, {}, 50, HeightKind::kTop, 15, std::nullopt});
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Failure().kind, ErrorKind::kWrongArgument);
        EXPECT_THAT(r.Failure().english, HasSubstr("no top height"));
        EXPECT_THAT(r.Failure().slovak, HasSubstr("hornú výšku"));
    }
    // The counterpart, so that a function that always answers false would not pass.
    EXPECT_TRUE(GivesTopHeight(BuiltInGrids(), 1, {}));
}

struct AgeCase {
    int age;
    bool accepted;
};

class Ages : public ::testing::TestWithParam<AgeCase> {};

// Both entry points have to agree on the age limits. Ok() is all that is asked of the interpolated
// value, because at an accepted age the cell may still be empty.
TEST_P(Ages, OnlyFiveToOneHundredSeventyFive) {
    const auto [age, accepted] = GetParam();
    const auto value = InterpolatedValue(BuiltInGrids(), 1, {}, kHH_ZP, 30, age);
    EXPECT_EQ(value.Ok(), accepted);
    const auto stand =
        AssessStand(BuiltInGrids(), {1, {}, age, HeightKind::kTop, 20, std::nullopt});
    if (accepted) {
        // At age 5 the tables give no height: outside the table, not a wrong argument.
        if (!stand.Ok()) {
            EXPECT_EQ(stand.Failure().kind, ErrorKind::kOutsideTable);
        }
    } else {
        ASSERT_FALSE(stand.Ok());
        EXPECT_EQ(stand.Failure().kind, ErrorKind::kWrongArgument);
        EXPECT_THAT(stand.Failure().english, HasSubstr("outside 5 to 175"));
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, Ages,
                         ::testing::Values(AgeCase{4, false}, AgeCase{5, true}, AgeCase{175, true},
                                           AgeCase{176, false}, AgeCase{-5, false}));

// Row 175 has no successor, so the search must manage with the last row alone instead of looking
// for one after it.
TEST(AssessStand, AtTheLastAgeAGridHeightGivesItsSiteIndex) {
    const double h = Series(1, 0, 33)(RowOfAge(175), kHS_ZP);
    const auto r = AssessStand(BuiltInGrids(), {1, {}, 175, HeightKind::kMean, h, std::nullopt});
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Value().siteIndex, 33);
}

struct ClassCase {
    SpeciesCode species;
    double siteIndex;
    int siteIndexClass;
};

class Classes : public ::testing::TestWithParam<ClassCase> {};

// Classes are the even numbers, and a site index exactly between two of them, an odd one, takes
// the higher.
TEST_P(Classes, NearestEvenSiteIndexATieGoingUp) {
    const auto [code, s, expected] = GetParam();
    EXPECT_EQ(SiteIndexClass(*FindSpecies(code), s), expected) << s;
}

// 26.999 and 27.001 straddle the tie at 27. 30.5 must give 30: rounding first to 31 and then up to
// the next even number would wrongly end at 32. 31.5 is nearer to 32, and the ends 12 and 42 keep
// their own class.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classes,
    ::testing::Values(ClassCase{1, 27, 28}, ClassCase{1, 26.999, 26}, ClassCase{1, 27.001, 28},
                      ClassCase{1, 13, 14}, ClassCase{1, 12, 12}, ClassCase{1, 12.4, 12},
                      ClassCase{1, 41, 42}, ClassCase{1, 42, 42}, ClassCase{1, 30, 30},
                      ClassCase{1, 31.5, 32}, ClassCase{1, 30.5, 30}, ClassCase{7, 8.9, 8},
                      ClassCase{7, 9, 10}, ClassCase{7, 17, 18}, ClassCase{5, 43, 44}));

// Heights between two grids are linear in the site index, so the mean of both heights lies at
// 27.5. That is half a unit above the tie at 27, so a rounding error in the search cannot change
// the class.
TEST(AssessStand, ClassFollowsTheFoundSiteIndex) {
    // A height half-way between the grids of 27 and 28 at a row: site index 27.5, class 28.
    const double h27 = Series(1, 0, 27)(RowOfAge(80), kHS_ZP);
    const double h28 = Series(1, 0, 28)(RowOfAge(80), kHS_ZP);
    const auto r =
        AssessStand(BuiltInGrids(), {1, {}, 80, HeightKind::kMean, (h27 + h28) / 2, std::nullopt});
    ASSERT_TRUE(r.Ok());
    EXPECT_NEAR(r.Value().siteIndex, 27.5, 1e-12);
    EXPECT_EQ(r.Value().siteIndexClass, 28);
}

TEST(AssessStand, StockingIsTheBasalAreaOverTheTables) {
    // Age 63 lies between rows, so the table's basal area is itself an interpolated value here.
    const auto r = AssessStand(BuiltInGrids(), {1, {}, 63, HeightKind::kMean, 20, 31.5});
    ASSERT_TRUE(r.Ok());
    // Asked at the site index that the assessment found, since the stocking compares the stand
    // with a table stand of the same site index.
    const auto g = InterpolatedValue(BuiltInGrids(), 1, {}, kG_ZP, r.Value().siteIndex, 63);
    ASSERT_TRUE(g.Ok() && g.Value().has_value());
    ASSERT_TRUE(r.Value().stocking.has_value());
    // Exact, as both sides divide the same two numbers.
    EXPECT_EQ(*r.Value().stocking, 31.5 / *g.Value());
    // The equality would hold for any table value shared by both calls; these limits also check
    // that its magnitude makes sense for such a stand.
    EXPECT_GT(*r.Value().stocking, 0.5);
    EXPECT_LT(*r.Value().stocking, 1.5);

    EXPECT_FALSE(AssessStand(BuiltInGrids(), {1, {}, 63, HeightKind::kMean, 20, std::nullopt})
                     .Value()
                     .stocking.has_value());
    // At age 15 spruce's tables give heights but no basal area.
    const double h = Series(1, 0, 30)(RowOfAge(15), kHS_ZP);
    // A zero here would be refused as a height outside the table and the checks below would never
    // be reached.
    ASSERT_GT(h, 0);
    const auto young = AssessStand(BuiltInGrids(), {1, {}, 15, HeightKind::kMean, h, 10.0});
    ASSERT_TRUE(young.Ok());
    // The empty table value must lead to an empty stocking, not to a division by zero.
    EXPECT_FALSE(young.Value().values[kG_ZP].has_value());
    EXPECT_FALSE(young.Value().stocking.has_value());
}

// Repeats one stand with and without a level, so that a level accepted but then ignored would be
// noticed.
TEST(AssessStand, DifferentiatedTablesUseTheirLevel) {
    const auto undifferentiated =
        AssessStand(BuiltInGrids(), {1, {}, 70, HeightKind::kMean, 22, 40.0});
    const auto level1 = AssessStand(BuiltInGrids(), {1, {1}, 70, HeightKind::kMean, 22, 40.0});
    ASSERT_TRUE(undifferentiated.Ok() && level1.Ok());
    // Read at the site index of the level 1 result, because the two assessments may find different
    // ones for the same height.
    const auto g1 =
        InterpolatedValue(BuiltInGrids(), 1, {1}, kG_ZP, level1.Value().siteIndex, 70).Value();
    EXPECT_EQ(level1.Value().values[kG_ZP], g1);
    // Guards the check above, which would also pass if both calls fell back on the
    // undifferentiated tables.
    EXPECT_NE(level1.Value().values[kG_ZP], undifferentiated.Value().values[kG_ZP]);
}

struct ArgumentCase {
    const char* name;
    StandInput stand;
    ErrorKind kind;
    // A fragment that the message must contain, not the whole text.
    const char* english;
};

class WrongStands : public ::testing::TestWithParam<ArgumentCase> {};

// Invalid input has to end in a failure of the right kind and never in a computed result. The
// Slovak text is only required to exist and to differ from the English one.
TEST_P(WrongStands, AreErrorsNeverNumbers) {
    const ArgumentCase& c = GetParam();
    const auto r = AssessStand(BuiltInGrids(), c.stand);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure().kind, c.kind);
    EXPECT_THAT(r.Failure().english, HasSubstr(c.english));
    EXPECT_FALSE(r.Failure().slovak.empty());
    EXPECT_NE(r.Failure().slovak, r.Failure().english);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// kWrongArgument means that the input itself is invalid, kNotComputable that it is valid but the
// coefficients are absent. So code 2 is unknown, while 3 and 8 are known species and merely not
// installed, with or without a level. The NaN case uses a top height to show that the message
// names the kind of height given.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongStands,
    ::testing::Values(ArgumentCase{"NegativeHeight",
                                   {1, {}, 50, HeightKind::kMean, -1, std::nullopt},
                                   ErrorKind::kWrongArgument,
                                   "mean height -1 is not a finite number >= 0"},
                      ArgumentCase{"NaNHeight",
                                   {1, {}, 50, HeightKind::kTop, kNaN, std::nullopt},
                                   ErrorKind::kWrongArgument,
                                   "top height"},
                      ArgumentCase{"InfiniteHeight",
                                   {1, {}, 50, HeightKind::kMean, kInf, std::nullopt},
                                   ErrorKind::kWrongArgument,
                                   "not a finite number"},
                      ArgumentCase{"NegativeBasalArea",
                                   {1, {}, 50, HeightKind::kMean, 15, -3.0},
                                   ErrorKind::kWrongArgument,
                                   "basal area -3"},
                      ArgumentCase{"InfiniteBasalArea",
                                   {1, {}, 50, HeightKind::kMean, 15, kInf},
                                   ErrorKind::kWrongArgument,
                                   "basal area inf"},
                      ArgumentCase{"LevelWithoutDifferentiatedTables",
                                   {12, {2}, 50, HeightKind::kMean, 15, std::nullopt},
                                   ErrorKind::kWrongArgument,
                                   "Agát has no differentiated tables"},
                      ArgumentCase{"LevelFour",
                                   {1, {4}, 50, HeightKind::kMean, 15, std::nullopt},
                                   ErrorKind::kWrongArgument,
                                   "not one of 1, 2, 3"},
                      ArgumentCase{"SpruceAliasIsNoCatalogueSpecies",
                                   {2, {}, 50, HeightKind::kMean, 15, std::nullopt},
                                   ErrorKind::kWrongArgument,
                                   "unknown species code 2"},
                      ArgumentCase{"NotInstalled",
                                   {3, {}, 50, HeightKind::kMean, 15, std::nullopt},
                                   ErrorKind::kNotComputable,
                                   "coefficients of Jedľa are not installed"},
                      ArgumentCase{"NotInstalledDifferentiated",
                                   {8, {1}, 50, HeightKind::kMean, 15, std::nullopt},
                                   ErrorKind::kNotComputable,
                                   "coefficients of Buk"}),
    [](const auto& info) { return std::string(info.param.name); });

// Species 3 is refused with the built-in grids above; with coefficient blocks supplied it goes
// through the same path as spruce. The expected height must come from the same blocks, or the
// search would not return exactly 24.
TEST(AssessStand, InstalledCoefficientsMakeASpeciesComputable) {
    const ReferenceGrids grids(TestBlocks());
    const double h = Series(3, 0, 24, TestBlocks())(RowOfAge(60), kHS_ZP);
    const auto r = AssessStand(grids, {3, {}, 60, HeightKind::kMean, h, std::nullopt});
    ASSERT_TRUE(r.Ok()) << r.Failure().english;
    EXPECT_EQ(r.Value().siteIndex, 24);
}

// Unlike Interpolate, which answers such requests with an empty optional, this entry point reports
// a failure, so a caller can tell a bad request from a gap in the tables.
TEST(InterpolatedValue, RefusesSiteIndicesOutsideTheRangeAndUnknownColumns) {
    EXPECT_FALSE(InterpolatedValue(BuiltInGrids(), 1, {}, kHS_ZP, 11.99, 50).Ok());
    EXPECT_FALSE(InterpolatedValue(BuiltInGrids(), 1, {}, kHS_ZP, 42.01, 50).Ok());
    EXPECT_FALSE(InterpolatedValue(BuiltInGrids(), 1, {}, kHS_ZP, kNaN, 50).Ok());
    EXPECT_FALSE(InterpolatedValue(BuiltInGrids(), 1, {}, kColumnCount, 30, 50).Ok());
    // The upper end itself is part of the range.
    EXPECT_TRUE(InterpolatedValue(BuiltInGrids(), 1, {}, kHS_ZP, 42, 50).Ok());
}

struct NameCase {
    const char* text;
    // 0 stands in for the null pointer that SpeciesOfText returns when nothing matches.
    int code;  // 0: no species
};

class SpeciesNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SpeciesNames, ByNameOrCodeCaseAndDiacriticsAside) {
    const SpeciesInfo* s = SpeciesOfText(GetParam().text);
    EXPECT_EQ(s ? s->code : 0, GetParam().code) << GetParam().text;
}

// Surrounding spaces, case and diacritics do not count, but the whole text has to match: "Dub" is
// 6 although the name of 7 starts with it, and a trailing " x" matches nothing. Numbers are looked
// up as catalogue codes, so "2" and "99" give no species.
INSTANTIATE_TEST_SUITE_P(Cases, SpeciesNames,
                         ::testing::Values(NameCase{"Jedľa", 3}, NameCase{"jedla", 3},
                                           NameCase{" JEDĽA ", 3}, NameCase{"3", 3},
                                           NameCase{"Dub", 6}, NameCase{"dub vymladkovy", 7},
                                           NameCase{"Hrab výmladkový", 9}, NameCase{"TOPOL", 13},
                                           NameCase{"2", 0}, NameCase{"99", 0}, NameCase{"", 0},
                                           NameCase{"Smrekovec", 0},
                                           NameCase{"Dub výmladkový x", 0}));

// Eight threads ask for two grids, site indices 30 and 31 in turn, so four of them compete for
// each one.
TEST(ReferenceGrids, EachGridIsComputedOnceAndShared) {
    const ReferenceGrids grids;
    std::vector<std::thread> threads;
    // Sized beforehand so that each thread writes to its own element and the vector never
    // reallocates under them. The index is captured by value because the loop goes on changing it.
    std::vector<const SeriesGrid*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back(
            [&, i] { seen[i] = &grids.Grid(1, {}, 30 + static_cast<int>(i % 2)); });
    // Joining comes first: only then are the pointers written by the threads complete and readable
    // without a race.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(grids.ComputedCount(), 2);
    // Two distinct addresses among eight answers show that the threads share the grids instead of
    // getting copies.
    EXPECT_EQ(std::set<const SeriesGrid*>(seen.begin(), seen.end()).size(), 2u);
    EXPECT_EQ((*seen[0])(RowOfAge(50), kHS_ZP), Series(1, 0, 30)(RowOfAge(50), kHS_ZP));
    // At this lower level a bad site index or table level throws, whereas AssessStand reports bad
    // input as a failure.
    EXPECT_THROW(grids.Grid(1, {}, 0), std::out_of_range);
    EXPECT_THROW(grids.Grid(1, {4}, 30), std::out_of_range);
}

// The fan: every even site index's height curve, and the stand's own curve through its height.
TEST(SiteIndexFanCurves, ClassesAndTheStandsOwnCurve) {
    const StandInput stand{1, {2}, 60, HeightKind::kTop, 24.0, std::nullopt};
    const auto result = AssessStand(BuiltInGrids(), stand);
    ASSERT_TRUE(result.Ok());
    const FanCurves fan = SiteIndexFanCurves(BuiltInGrids(), stand, result.Value().siteIndex);
    EXPECT_EQ(fan.column, kHH_ZP);
    // From 12 to 42 in steps of 2 there are (42 - 12) / 2 + 1 = 16 curves.
    ASSERT_EQ(fan.classes.size(), 16u);  // 12, 14, ..., 42
    for (std::size_t i = 0; i < fan.classes.size(); ++i) {
        const int s = 12 + 2 * static_cast<int>(i);
        EXPECT_EQ(fan.classes[i].siteIndex, s);
        // Each curve must come from the grid of the stand's own level, cut into segments as a
        // chart does it.
        EXPECT_EQ(fan.classes[i].segments,
                  ChartSegments(BuiltInGrids().Grid(1, {2}, s), kGridPeriods, kHH_ZP));
    }
    // Stays false if the curve has no point at the stand's age, so a curve that merely passes by
    // does not count.
    bool throughTheStand = false;
    for (const ChartSegment& segment : fan.standCurve)
        for (const ChartPoint& p : segment)
            if (p.age == 60) throughTheStand = std::abs(p.value - 24.0) < 1e-9;
    EXPECT_TRUE(throughTheStand);

    // Without a site index there is no curve of the stand's own to draw.
    EXPECT_TRUE(SiteIndexFanCurves(BuiltInGrids(), stand, std::nullopt).standCurve.empty());
    // Fir without its coefficients: nothing to draw.
    EXPECT_TRUE(SiteIndexFanCurves(BuiltInGrids(), {3, {}, 60, HeightKind::kMean, 20, std::nullopt},
                                   std::nullopt)
                    .classes.empty());
}

}  // namespace
}  // namespace vovazed::assessment
