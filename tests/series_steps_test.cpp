// The passes after the characteristic columns, on small hand-made grids.
#include <gtest/gtest.h>

#include "series/series.h"

namespace vovazed {
namespace {

// Rows of (V_HBK_HP, V_HBK_PP, N_ZP, N_HP, N_PP); the other volumes follow V_HBK_HP.
struct Row {
    // Values go straight into the grid unchecked, so a row may contradict itself, such as N_HP
    // above N_ZP, to provoke a correction.
    double vhp, vpp, nzp, nhp, npp;
};

// Fills the leading rows in list order, at most 35 of them. Ages come from InitialiseGrid in steps
// of five years, and columns not set here keep what it left there.
SeriesGrid MakeGrid(int startAge, std::initializer_list<Row> rows) {
    SeriesGrid g;
    InitialiseGrid(g, startAge);
    int r = 0;
    for (const Row& row : rows) {
        g(r, kV_HBK_HP) = row.vhp;
        g(r, kV_HBK_PP) = row.vpp;
        g(r, kV_KSK_ZP) = g(r, kV_SSK_ZP) = g(r, kV_HBK_ZP) = row.vhp + row.vpp;
        // Nonzero so that a test can see it being cleared together with the HBK volume.
        g(r, kF_HBK_ZP) = 0.4;
        g(r, kN_ZP) = row.nzp;
        g(r, kN_HP) = row.nhp;
        g(r, kN_PP) = row.npp;
        ++r;
    }
    return g;
}

// The order matters: N_PP is formed from uncapped stem numbers, the sums must see volumes already
// cleared, and CBP is taken from the COP_HBK that the sums step fills.
void ApplySteps3To5(SeriesGrid& g, int periods) {
    ApplyCorrectionPass(g, periods);
    CapStemNumbers(g, periods);
    ApplySumsAndMeanIncrement(g, periods);
    ApplyCurrentIncrements(g, periods);
}

// The last row is 34 steps of five years after the first: 100 + 34 * 5 = 270.
TEST(SeriesSteps, InitialisedGridHoldsAgesOfAll35Rows) {
    SeriesGrid g;
    InitialiseGrid(g, 100);
    EXPECT_EQ(g(0, kVEK), 100);
    EXPECT_EQ(g(34, kVEK), 270);
    EXPECT_EQ(g(34, kHS_ZP), 0);
}

TEST(SeriesSteps, OnePeriodKeepsStemNumbersAndHasNoIncrements) {
    // 5000 - 3800 would be 1200, so 1285 shows whether the only row, which is also the last, was
    // left uncorrected.
    SeriesGrid g = MakeGrid(30, {{100, 10, 5000, 3800, 1285}});
    ApplySteps3To5(g, 1);
    EXPECT_EQ(g(0, kN_PP), 1285);  // as the model gave it, not N_ZP - N_HP
    EXPECT_EQ(g(0, kSUM_HBK_PP), 10);
    // Main stand volume plus the secondary volume summed so far: 100 + 10.
    EXPECT_EQ(g(0, kCOP_HBK), 110);
    EXPECT_NEAR(g(0, kCPP), 110.0 / 30, 1e-15);
    EXPECT_EQ(g(0, kBP_HBK_HP), 0);
    EXPECT_EQ(g(0, kCBP), 0);
}

TEST(SeriesSteps, TwoPeriodsCorrectTheFirstRowOnly) {
    SeriesGrid g = MakeGrid(30, {{100, 10, 5000, 3800, 1285}, {150, 12, 3800, 3000, 801}});
    ApplySteps3To5(g, 2);
    EXPECT_EQ(g(0, kN_PP), 1200);  // N_ZP - N_HP
    // The last row has no successor to be compared with; a correction would have given 3800 - 3000
    // = 800.
    EXPECT_EQ(g(1, kN_PP), 801);
    EXPECT_EQ(g(1, kSUM_HBK_PP), 22);
    // An increment needs a row on both sides, which neither of two rows has.
    for (int r : {0, 1}) {
        EXPECT_EQ(g(r, kBP_HBK_HP), 0);
        EXPECT_EQ(g(r, kCBP), 0);
    }
}

TEST(SeriesSteps, IncrementsAreTheMeanOfTheYearlyIncrementsAround) {
    SeriesGrid g = MakeGrid(30, {{100, 10, 0, 0, 0}, {150, 20, 0, 0, 0}, {180, 30, 0, 0, 0}});
    ApplySteps3To5(g, 3);
    EXPECT_DOUBLE_EQ(g(1, kBP_HBK_HP), (50.0 / 5 + 30.0 / 5) / 2);
    // COP_HBK: 110, 180, 240
    EXPECT_DOUBLE_EQ(g(1, kCBP), (70.0 / 5 + 60.0 / 5) / 2);
    EXPECT_EQ(g(0, kBP_HBK_HP), 0);
    EXPECT_EQ(g(2, kCBP), 0);
}

// Row 1 is cleared because 150 is above the 140 that follows. Row 0 keeps its volumes although its
// successor ends up as 0.
TEST(SeriesSteps, FallingVolumeClearsTheEarlierRowAndItsIncrements) {
    SeriesGrid g = MakeGrid(30, {{100, 5, 0, 0, 0},
                                 {150, 6, 0, 0, 0},
                                 {140, 7, 0, 0, 0},
                                 {160, 8, 0, 0, 0},
                                 {200, 9, 0, 0, 0}});
    ApplySteps3To5(g, 5);
    EXPECT_EQ(g(1, kV_HBK_HP), 0);
    EXPECT_EQ(g(1, kV_HBK_PP), 0);
    EXPECT_EQ(g(1, kV_HBK_ZP), 0);
    EXPECT_EQ(g(1, kF_HBK_ZP), 0);    // follows the cleared HBK volume
    EXPECT_EQ(g(1, kSUM_HBK_PP), 5);  // the row adds nothing
    EXPECT_EQ(g(2, kSUM_HBK_PP), 12);
    // Row 0 has no predecessor, row 1 is itself cleared, and row 2 would have to measure its
    // growth from the cleared row.
    for (int r : {0, 1, 2}) EXPECT_EQ(g(r, kBP_HBK_HP), 0) << r;
    // Both neighbours hold volumes again: (20 / 5 + 40 / 5) / 2 = 6.
    EXPECT_GT(g(3, kBP_HBK_HP), 0);
    EXPECT_EQ(g(4, kV_HBK_HP), 200);  // the last row is never corrected
}

// Only a strict fall in volume or a strict rise in stem number clears a value, so a stand that
// stays the same keeps its figures.
TEST(SeriesSteps, EqualVolumesAreLeftAlone) {
    SeriesGrid g = MakeGrid(30, {{150, 5, 900, 800, 100}, {150, 5, 900, 800, 100}});
    ApplySteps3To5(g, 2);
    EXPECT_EQ(g(0, kV_HBK_HP), 150);
    EXPECT_EQ(g(0, kN_ZP), 900);
    EXPECT_EQ(g(0, kN_HP), 800);
}

TEST(SeriesSteps, StemNumbersThatRiseAreClearedAndMainStandIsBoundedByWhole) {
    SeriesGrid g = MakeGrid(30, {{100, 5, 900, 1000, 0},  // N_HP above N_ZP
                                 {150, 5, 800, 700, 50},
                                 {160, 5, 700, 750, 10},  // N_HP rises next row
                                 {170, 5, 600, 760, 5}});
    ApplySteps3To5(g, 4);
    // 1000 does not rise to the next row's 700, so it is lowered to N_ZP instead of cleared, which
    // leaves N_PP = 900 - 900 = 0.
    EXPECT_EQ(g(0, kN_HP), 900);
    EXPECT_EQ(g(0, kN_PP), 0);
    EXPECT_EQ(g(1, kN_HP), 0);  // 700 < 750
    EXPECT_EQ(g(1, kN_PP), 800);
    EXPECT_EQ(g(2, kN_HP), 0);  // 750 < 760, then N_PP = N_ZP
    EXPECT_EQ(g(2, kN_PP), 700);
    // It even stays above its own N_ZP of 600, since the bound is not applied to the last row
    // either.
    EXPECT_EQ(g(3, kN_HP), 760);  // last row as computed
}

TEST(SeriesSteps, RisingWholeStemNumberIsCleared) {
    SeriesGrid g = MakeGrid(30, {{100, 5, 800, 700, 100}, {150, 5, 900, 600, 300}});
    ApplySteps3To5(g, 2);
    EXPECT_EQ(g(0, kN_ZP), 0);
    // 700 to 600 is no rise, so only the bound brings N_HP to 0.
    EXPECT_EQ(g(0, kN_HP), 0);  // bounded by the cleared N_ZP
    EXPECT_EQ(g(0, kN_PP), 0);
}

TEST(SeriesSteps, StemNumbersAreCappedAfterTheCorrection) {
    // A very dense young stand: the secondary stem number is formed before capping.
    SeriesGrid g = MakeGrid(
        5,
        {{1, 1, 21470348, 32203, 0}, {2, 1, 32203, 20000, 12203}, {3, 1, 100000, 99999, 100000}});
    ApplyCorrectionPass(g, 3);
    CapStemNumbers(g, 3);
    EXPECT_EQ(g(0, kN_ZP), 99999);
    EXPECT_EQ(g(0, kN_HP), 32203);
    // The difference is 21470348 - 32203 = 21438145, which is then capped by itself. After
    // capping, N_PP therefore need not equal N_ZP - N_HP.
    EXPECT_EQ(g(0, kN_PP), 99999);  // not 99999 - 32203
    EXPECT_EQ(g(2, kN_ZP), 99999);  // 100000 capped
    EXPECT_EQ(g(2, kN_HP), 99999);  // 99999 stays
}

TEST(SeriesSteps, RealColumnsAndMeanIncrementDropValuesBelowFiveHundredths) {
    EXPECT_EQ(RealColumnValue(0.0499999), 0);
    EXPECT_EQ(RealColumnValue(0.05), 0.05);
    EXPECT_EQ(RealColumnValue(12.5), 12.5);

    // With no secondary volume, COP_HBK equals the main volume, so the mean increment is simply
    // volume over age: 0.049 is dropped, while 5.5 / 105, about 0.052, is kept.
    SeriesGrid g = MakeGrid(100, {{4.9, 0, 0, 0, 0}, {5.5, 0, 0, 0, 0}});
    ApplySumsAndMeanIncrement(g, 2);
    EXPECT_EQ(g(0, kCPP), 0);  // 4.9 / 100
    EXPECT_EQ(g(1, kCPP), 5.5 / 105);
    SeriesGrid h = MakeGrid(100, {{5.0, 0, 0, 0, 0}});
    ApplySumsAndMeanIncrement(h, 1);
    EXPECT_EQ(h(0, kCPP), 0.05);  // exactly 0.05 stays
}

TEST(SeriesSteps, StockingLevelOfARun) {
    EXPECT_EQ(RunStockingLevel(4, false, 0), 2.9);
    EXPECT_EQ(RunStockingLevel(1, false, 2), 2.2);
    EXPECT_EQ(RunStockingLevel(1, true, 1), 2.0);
    EXPECT_EQ(RunStockingLevel(8, true, 2), 3.0);
    // A negative last argument gives 0.0, even for a species that has levels.
    EXPECT_EQ(RunStockingLevel(8, true, -1), 0.0);
    // These species have no level, whatever the other two arguments are.
    for (SpeciesCode sp : {5, 9, 11, 7, 10, 12, 13}) {
        EXPECT_EQ(RunStockingLevel(sp, false, 0), 0.0);
        EXPECT_EQ(RunStockingLevel(sp, true, 2), 0.0);
    }
}

}  // namespace
}  // namespace vovazed
