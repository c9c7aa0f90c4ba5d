/*
 * Checks how a series grid becomes chart lines. ChartSegments cuts one column into unbroken runs
 * of age and value points, and BuildChartPanels sorts the chosen columns into one panel per unit,
 * each line holding such runs. The segment cases fill a grid by hand; two of the panel tests
 * compute site index 30 of species 1 with the default model, so their expected numbers depend on
 * its coefficients.
 */
#include "series/chart_data.h"

#include <gtest/gtest.h>

namespace vovazed {
namespace {

using Points = std::vector<ChartPoint>;

// Expected holds one list of points per unbroken run. The name also becomes part of the test's
// name, so it may contain only letters, digits and underscores.
struct SegmentCase {
    friend void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<double> column;  // HH_ZP of ages 30, 35, ...
    std::vector<Points> expected;
};

class ChartSegmentsTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(ChartSegmentsTest, MissingCellsBreakTheLine) {
    SeriesGrid grid;
    InitialiseGrid(grid, 30);
    const auto& values = GetParam().column;
    for (std::size_t r = 0; r < values.size(); ++r) grid(static_cast<int>(r), kHH_ZP) = values[r];
    // A valid value just below the last row: if the row count were ignored, an extra point of 50
    // would appear. With no rows at all it stands in row 0.
    grid(static_cast<int>(values.size()), kHH_ZP) = 50;  // past the rows in use
    EXPECT_EQ(ChartSegments(grid, static_cast<int>(values.size()), kHH_ZP), GetParam().expected);
}

// Zero and negative values both count as missing. In the second case ages 30, 45 and 60 are gaps,
// leaving the runs 35 to 40 and 50 to 55. A lone point stays a run of its own, and a column
// without values gives no runs rather than an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartSegmentsTest,
    ::testing::Values(
        SegmentCase{"Complete", {12.5, 15, 17.5}, {{{30, 12.5}, {35, 15}, {40, 17.5}}}},
        SegmentCase{"LeadingMiddleAndTrailingZeros",
                    {0, 12, 15, 0, 20, 22, 0},
                    {{{35, 12}, {40, 15}}, {{50, 20}, {55, 22}}}},
        SegmentCase{"LonePointBetweenGaps", {0, 7, 0, 9, 11}, {{{35, 7}}, {{45, 9}, {50, 11}}}},
        SegmentCase{"NegativeIsMissing", {3, -1, 4}, {{{30, 3}}, {{40, 4}}}},
        SegmentCase{"NothingGiven", {0, 0, 0}, {}}, SegmentCase{"NoRows", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Smrek 30 as the result dialog computes it, chosen: heights, stem numbers and volumes.
TEST(ChartPanels, OnePanelPerUnitGroupLinesInFieldOrder) {
    RunRequest q;
    q.species = 1;
    q.speciesName = "Smrek";
    q.siteIndex = 30;
    q.stockingLevel = 2.2;
    q.startAge = 30;
    q.periodCount = 5;
    const SeriesGrid grid = ComputeSeries(GrowthModel(), q);
    // The choice is deliberately untidy: out of order, with kHH_ZP twice and with the age column
    // kVEK. The panels must show kHH_ZP once, leave kVEK out and put the lines in field order.
    const std::vector<ChartPanel> panels = BuildChartPanels(
        grid, 5, {kV_HBK_ZP, kVEK, kN_ZP, kHS_ZP, kHH_ZP, kN_HP, kV_HBK_HP, kHH_ZP, kCOP_HBK});
    ASSERT_EQ(panels.size(), 3u);
    const std::pair<UnitGroup, std::vector<int>> expected[] = {
        {UnitGroup::kHeight, {kHH_ZP, kHS_ZP}},
        {UnitGroup::kStemNumber, {kN_ZP, kN_HP}},
        {UnitGroup::kVolume, {kV_HBK_ZP, kV_HBK_HP, kCOP_HBK}}};
    for (std::size_t p = 0; p < panels.size(); ++p) {
        EXPECT_EQ(panels[p].group, expected[p].first);
        std::vector<int> columns;
        for (const ChartLine& line : panels[p].lines) {
            columns.push_back(line.column);
            EXPECT_EQ(line.label, kFields[line.column].label);
            // All five ages have values, so there is a single run; the indexing below needs both
            // this and its length.
            ASSERT_EQ(line.segments.size(), 1u) << line.label;
            ASSERT_EQ(line.segments[0].size(), 5u);
            for (int r = 0; r < 5; ++r)
                EXPECT_EQ(line.segments[0][r], (ChartPoint{30.0 + 5 * r, grid(r, line.column)}));
        }
        EXPECT_EQ(columns, expected[p].second);
    }
    // Half a unit of the fourth decimal is allowed for the height at age 30. The stem number at
    // age 50, row 4, must be exactly 2009.
    EXPECT_NEAR(panels[0].lines[0].segments[0][0].value, 12.6626, 5e-5);
    EXPECT_EQ(panels[1].lines[0].segments[0][4].value, 2009);
}

TEST(ChartPanels, EveryCharacteristicHasAGroupOfItsUnit) {
    std::vector<int> all;
    for (int c = 0; c < kColumnCount; ++c) all.push_back(c);
    // No growth is computed, as only the grouping matters here: a column gets its line whatever
    // its values. kVEK is among the chosen columns but belongs to no panel.
    SeriesGrid grid;
    InitialiseGrid(grid, 5);
    std::vector<std::pair<UnitGroup, std::vector<int>>> got;
    for (const ChartPanel& p : BuildChartPanels(grid, 1, all)) {
        got.push_back({p.group, {}});
        for (const ChartLine& line : p.lines) got.back().second.push_back(line.column);
    }
    const std::vector<std::pair<UnitGroup, std::vector<int>>> expected = {
        {UnitGroup::kHeight, {kHH_ZP, kHS_ZP, kHS_HP, kHS_PP}},
        {UnitGroup::kDiameter, {kDS_ZP, kDS_HP, kDS_PP}},
        {UnitGroup::kStemNumber, {kN_ZP, kN_HP, kN_PP}},
        {UnitGroup::kBasalArea, {kG_ZP, kG_HP}},
        {UnitGroup::kVolume,
         {kV_KSK_ZP, kV_SSK_ZP, kV_HBK_ZP, kV_HBK_HP, kV_HBK_PP, kSUM_HBK_PP, kCOP_HBK}},
        {UnitGroup::kIncrement, {kBP_HBK_HP, kCBP, kCPP}},
        {UnitGroup::kFormFactor, {kF_HBK_ZP}}};
    EXPECT_EQ(got, expected);
}

TEST(ChartPanels, IncrementsOfTheFirstAndLastAgeAreGaps) {
    RunRequest q;
    q.species = 1;
    q.siteIndex = 30;
    q.stockingLevel = 2.2;
    q.startAge = 30;
    q.periodCount = 5;
    const SeriesGrid grid = ComputeSeries(GrowthModel(), q);
    const auto panels = BuildChartPanels(grid, 5, {kCBP});
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_EQ(panels[0].lines[0].segments.size(), 1u);
    const ChartSegment& s = panels[0].lines[0].segments[0];
    // Of the ages 30 to 50, the first and last have no increment, which leaves 35, 40 and 45 as
    // one run of three points.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s.front().age, 35);
    EXPECT_EQ(s.back().age, 45);
}

}  // namespace
}  // namespace vovazed
