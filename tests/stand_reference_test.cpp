// Reference values of the stand model: the branches with constants of their own and spruce
// with its built-in block.
#include <gtest/gtest.h>

#include <functional>

#include "model/growth_model.h"

namespace vovazed {
namespace {

using Call = std::function<double(const GrowthModel&, StockingLevel)>;

// One row of the reference table. The name becomes the test's suffix, and the call is evaluated at
// each entry of levels and compared with expected. Rows are filled by position, so the order of
// these fields is part of the table's format: a row that sets levels has to state its tolerance
// first, as the spruce rows do with 5e-5 or 0.
struct Reference {
    std::string name;
    // Takes a stocking level even where the model function has none, so that one signature serves
    // both kinds of row.
    Call call;
    double expected;  // four decimals unless the tolerance says otherwise
    // Half a unit of the fourth decimal: 16.8555 accepts results from 16.85545 to 16.85555. The
    // value 0 switches the test to exact equality.
    double tolerance = 5e-5;
    // Levels to evaluate at; constant branches must give the same for every level.
    std::vector<StockingLevel> levels = {0, 1, 2, 2.2, 3};
};

// For functions without a stocking level. The level handed in is ignored, so a row with the
// default levels repeats the same call five times.
#define CALL(fn, ...) [](const GrowthModel& m, StockingLevel) { return m.fn(__VA_ARGS__); }
// Appends the level as the last argument. The cast lets the stem numbers, which are 32-bit
// integers, share the double result, and a double holds them exactly.
#define CALL_L(fn, ...) \
    [](const GrowthModel& m, StockingLevel l) { return static_cast<double>(m.fn(__VA_ARGS__, l)); }

// For spruce rows that depend on the level. Its stocking factor is 1 at level 2 but 0 at level 0,
// so a single expected value cannot hold over the default levels.
const std::vector<StockingLevel> kLevel2 = {2};

// Fields left out at the end of a row take their defaults: G_ZP_12_20_5 gives just 4.8466 and is
// therefore checked to 5e-5 at five levels. A new row needs a name of its own made of letters,
// digits and underscores, because GoogleTest rejects duplicates and other characters in parameter
// names.
std::vector<Reference> References() {
    return {
        // Whole stand, spruce at site index 30 (stocking level 2: factor 1)
        {"DS_ZP_1_30_5", CALL(CalcDS_ZP, 1, 30, 5), 0},
        {"DS_ZP_1_30_10", CALL(CalcDS_ZP, 1, 30, 10), 0.8500},
        {"DS_ZP_1_30_50", CALL(CalcDS_ZP, 1, 30, 50), 16.8555},
        {"DS_ZP_1_30_100", CALL(CalcDS_ZP, 1, 30, 100), 32.7269},
        {"N_ZP_1_30_50", CALL_L(CalcN_ZP, 1, 30, 50), 1955, 0, kLevel2},
        {"N_ZP_1_30_100", CALL_L(CalcN_ZP, 1, 30, 100), 673, 0, kLevel2},
        {"G_ZP_1_30_50", CALL_L(CalcG_ZP, 1, 30, 50), 42.6603, 5e-5, kLevel2},
        {"G_ZP_1_30_100", CALL_L(CalcG_ZP, 1, 30, 100), 56.5038, 5e-5, kLevel2},
        {"V_KSK_ZP_1_30_50", CALL_L(CalcV_KSK_ZP, 1, 30, 50), 393.9397, 5e-5, kLevel2},
        {"V_KSK_ZP_1_30_100", CALL_L(CalcV_KSK_ZP, 1, 30, 100), 771.9086, 5e-5, kLevel2},
        {"V_SSK_ZP_1_30_50", CALL_L(CalcV_SSK_ZP, 1, 30, 50), 417.0365, 5e-5, kLevel2},
        {"V_SSK_ZP_1_30_100", CALL_L(CalcV_SSK_ZP, 1, 30, 100), 809.5626, 5e-5, kLevel2},
        {"V_HBK_ZP_1_30_50", CALL_L(CalcV_HBK_ZP, 1, 30, 50), 341.7521, 5e-5, kLevel2},
        {"V_HBK_ZP_1_30_100", CALL_L(CalcV_HBK_ZP, 1, 30, 100), 705.3305, 5e-5, kLevel2},
        {"F_HBK_ZP_1_30_50", CALL_L(CalcF_HBK_ZP, 1, 30, 50), 0.4458, 5e-5, kLevel2},
        {"F_HBK_ZP_1_30_100", CALL_L(CalcF_HBK_ZP, 1, 30, 100), 0.4161, 5e-5, kLevel2},
        // Whole stand, constant branches
        {"G_ZP_12_20_5", CALL_L(CalcG_ZP, 12, 20, 5), 4.8466},
        {"G_ZP_12_20_50", CALL_L(CalcG_ZP, 12, 20, 50), 23.0271},
        {"G_ZP_12_10_5", CALL_L(CalcG_ZP, 12, 10, 5), 0.4412},
        {"G_ZP_12_10_50", CALL_L(CalcG_ZP, 12, 10, 50), 10.2837},
        {"V_HBK_ZP_5_36_10", CALL_L(CalcV_HBK_ZP, 5, 36, 10), 0},
        {"V_HBK_ZP_5_36_20", CALL_L(CalcV_HBK_ZP, 5, 36, 20), 54.3826},
        {"V_HBK_ZP_5_36_50", CALL_L(CalcV_HBK_ZP, 5, 36, 50), 339.4741},
        {"V_HBK_ZP_13_30_5", CALL_L(CalcV_HBK_ZP, 13, 30, 5), 51.2695},
        {"V_HBK_ZP_13_30_50", CALL_L(CalcV_HBK_ZP, 13, 30, 50), 536.5920},
        {"V_HBK_ZP_11_20_50", CALL_L(CalcV_HBK_ZP, 11, 20, 50), 202.0740},
        {"V_HBK_ZP_12_20_10", CALL_L(CalcV_HBK_ZP, 12, 20, 10), 16.0041},
        {"V_SSK_ZP_11_20_5", CALL_L(CalcV_SSK_ZP, 11, 20, 5), 8.3936},
        {"V_SSK_ZP_11_20_50", CALL_L(CalcV_SSK_ZP, 11, 20, 50), 299.1356},
        {"V_SSK_ZP_12_20_5", CALL_L(CalcV_SSK_ZP, 12, 20, 5), 24.1850},
        {"V_SSK_ZP_12_20_50", CALL_L(CalcV_SSK_ZP, 12, 20, 50), 241.9071},
        // Main stand, constant branches
        {"DS_HP_5_40_50", CALL(CalcDS_HP, 5, 40, 50), 28.1517},
        {"G_HP_5_40_50", CALL_L(CalcG_HP, 5, 40, 50), 39.1168},
        {"N_HP_5_40_50", CALL_L(CalcN_HP, 5, 40, 50), 628, 0},
        {"V_HBK_HP_5_40_50", CALL_L(CalcV_HBK_HP, 5, 40, 50), 370.0338},
        {"DS_HP_11_20_50", CALL(CalcDS_HP, 11, 20, 50), 20.3192},
        {"G_HP_11_20_50", CALL_L(CalcG_HP, 11, 20, 50), 26.0195},
        {"N_HP_11_20_50", CALL_L(CalcN_HP, 11, 20, 50), 802, 0},
        {"V_HBK_HP_11_20_50", CALL_L(CalcV_HBK_HP, 11, 20, 50), 193.4011},
        {"DS_HP_12_20_50", CALL(CalcDS_HP, 12, 20, 50), 28.6993},
        {"G_HP_12_20_50", CALL_L(CalcG_HP, 12, 20, 50), 21.7228},
        {"N_HP_12_20_50", CALL_L(CalcN_HP, 12, 20, 50), 336, 0},
        {"V_HBK_HP_12_20_50", CALL_L(CalcV_HBK_HP, 12, 20, 50), 172.7345},
        {"DS_HP_13_24_50", CALL(CalcDS_HP, 13, 24, 50), 40.2713},
        {"G_HP_13_24_50", CALL_L(CalcG_HP, 13, 24, 50), 35.3436},
        {"N_HP_13_24_50", CALL_L(CalcN_HP, 13, 24, 50), 277, 0},
        {"V_HBK_HP_13_24_50", CALL_L(CalcV_HBK_HP, 13, 24, 50), 336.6912},
        {"DS_HP_5_32_5", CALL(CalcDS_HP, 5, 32, 5), 0},  // curve 0.54 less the offset 1
        {"N_HP_5_32_5", CALL_L(CalcN_HP, 5, 32, 5), 0, 0},
        // Main stand, spruce
        {"DS_HP_1_30_50", CALL(CalcDS_HP, 1, 30, 50), 17.5679},
        {"N_HP_1_30_50", CALL_L(CalcN_HP, 1, 30, 50), 1665, 0, kLevel2},
        {"G_HP_1_30_50", CALL_L(CalcG_HP, 1, 30, 50), 39.5086, 5e-5, kLevel2},
        {"V_HBK_HP_1_30_50", CALL_L(CalcV_HBK_HP, 1, 30, 50), 319.6026, 5e-5, kLevel2},
        {"DS_HP_1_30_100", CALL(CalcDS_HP, 1, 30, 100), 33.212, 5e-4},
        {"N_HP_1_30_100", CALL_L(CalcN_HP, 1, 30, 100), 630, 0, kLevel2},
        {"G_HP_1_30_100", CALL_L(CalcG_HP, 1, 30, 100), 54.4955, 5e-5, kLevel2},
        {"V_HBK_HP_1_30_100", CALL_L(CalcV_HBK_HP, 1, 30, 100), 682.5818, 5e-5, kLevel2},
        // Secondary stand, constant branches
        {"N_PP_5_40_50", CALL_L(CalcN_PP, 5, 40, 50), 128, 0},
        {"G_PP_5_40_50", CALL_L(CalcG_PP, 5, 40, 50), 4.6699},
        {"DS_PP_5_40_50", CALL(CalcDS_PP, 5, 40, 50), 21.5527},
        {"V_HBK_PP_5_40_50", CALL_L(CalcV_HBK_PP, 5, 40, 50), 38.9790},
        {"N_PP_11_20_50", CALL_L(CalcN_PP, 11, 20, 50), 113, 0},
        {"V_HBK_PP_11_20_50", CALL_L(CalcV_HBK_PP, 11, 20, 50), 8.6729},
        {"N_PP_12_20_50", CALL_L(CalcN_PP, 12, 20, 50), 53, 0},
        {"V_HBK_PP_12_20_50", CALL_L(CalcV_HBK_PP, 12, 20, 50), 8.8895},
        {"N_PP_13_24_50", CALL_L(CalcN_PP, 13, 24, 50), 12, 0},
        {"DS_PP_13_24_50", CALL(CalcDS_PP, 13, 24, 50), 25.7633},
        {"G_PP_13_24_50", CALL_L(CalcG_PP, 13, 24, 50), 0.6256},
        {"V_HBK_PP_13_24_50", CALL_L(CalcV_HBK_PP, 13, 24, 50), 4.9171},
        {"DS_PP_11_20_50", CALL(CalcDS_PP, 11, 20, 50), 16.2453},
        {"G_PP_11_20_50", CALL_L(CalcG_PP, 11, 20, 50), 2.3422},
        {"DS_PP_12_20_50", CALL(CalcDS_PP, 12, 20, 50), 18.1292},
        {"G_PP_12_20_50", CALL_L(CalcG_PP, 12, 20, 50), 1.3043},
        // Secondary stand, spruce
        {"DS_PP_1_30_50", CALL(CalcDS_PP, 1, 30, 50), 11.9353},
        {"N_PP_1_30_50", CALL_L(CalcN_PP, 1, 30, 50), 290, 0, kLevel2},
        {"G_PP_1_30_50", CALL_L(CalcG_PP, 1, 30, 50), 3.1517, 5e-5, kLevel2},
        {"V_HBK_PP_1_30_50", CALL_L(CalcV_HBK_PP, 1, 30, 50), 22.150, 5e-4, kLevel2},
        {"DS_PP_1_30_100", CALL(CalcDS_PP, 1, 30, 100), 24.5218},
        {"N_PP_1_30_100", CALL_L(CalcN_PP, 1, 30, 100), 43, 0, kLevel2},
        {"G_PP_1_30_100", CALL_L(CalcG_PP, 1, 30, 100), 2.0083, 5e-5, kLevel2},
        {"V_HBK_PP_1_30_100", CALL_L(CalcV_HBK_PP, 1, 30, 100), 22.7487, 5e-5, kLevel2},
        // Heights of the stand parts: poplar's correction of the whole-stand height
        {"HS_HP_over_HS_ZP_13_16_5",
         [](const GrowthModel& m, StockingLevel) {
             // The ratio isolates the correction from the whole-stand height itself. At age 5 the
             // main stand comes out 3.3519 times as tall. A whole-stand height of 0 would make the
             // quotient infinite or NaN, and either fails the comparison.
             return m.CalcHS_HP(13, 16, 5) / m.CalcHS_ZP(13, 16, 5);
         },
         3.3519},
        {"HS_HP_over_HS_ZP_13_16_50",
         [](const GrowthModel& m, StockingLevel) {
             // By age 50 the correction has shrunk to 0.067 per cent, so the reference has five
             // decimals and the tolerance is a tenth of the default.
             return m.CalcHS_HP(13, 16, 50) / m.CalcHS_ZP(13, 16, 50);
         },
         1.00067, 5e-6},
    };
}

#undef CALL
#undef CALL_L

// Holds no state; it binds the parameter type, so that every row runs and fails as a test of its
// own.
class StandReference : public ::testing::TestWithParam<Reference> {};

TEST_P(StandReference, MatchesPublishedValue) {
    const GrowthModel model;
    const Reference& r = GetParam();
    // With the default levels this also proves that a constant branch ignores the level:
    // N_HP_5_40_50 has to be 628 at 0, 1, 2, 2.2 and 3 alike.
    for (StockingLevel l : r.levels) {
        const double value = r.call(model, l);
        // The rows with tolerance 0 are the stem numbers, where a difference of one stem is
        // already an error.
        if (r.tolerance == 0)
            EXPECT_EQ(value, r.expected) << "stocking level " << l;
        else
            EXPECT_NEAR(value, r.expected, r.tolerance) << "stocking level " << l;
    }
}

// The row's name is passed through unchanged, which gives tests such as
// Model/StandReference.MatchesPublishedValue/DS_ZP_1_30_5 that can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Model, StandReference, ::testing::ValuesIn(References()),
                         [](const auto& info) { return info.param.name; });

// Five years before age 5 is age 0, where there is no stand to build on. The zeros are exact and
// hold for the species listed with each function, not for every quantity at this age.
TEST(StandModel, YoungStandsWithoutAMainStandFiveYearsEarlier) {
    const GrowthModel m;
    // The code is converted to int for the message because a byte-sized type would be streamed as
    // a character.
    for (SpeciesCode sp : {5, 7, 9, 10, 11, 12, 13}) {
        EXPECT_EQ(m.CalcN_ZP(sp, 20, 5, 0), 0) << int(sp);
        EXPECT_EQ(m.CalcDS_ZP(sp, 20, 5), 0) << int(sp);
    }
    // Checked for code 11 alone: at the same site index and age, code 12 has a basal area of
    // 4.8466 in the table above.
    EXPECT_EQ(m.CalcG_ZP(11, 20, 5, 0), 0);
    for (SpeciesCode sp : {5, 11, 12, 13}) {
        EXPECT_EQ(m.CalcN_PP(sp, 20, 5, 0), 0) << int(sp);
        EXPECT_EQ(m.CalcV_HBK_PP(sp, 20, 5, 0), 0) << int(sp);
    }
    EXPECT_EQ(m.CalcG_PP(5, 40, 5, 0), 0);
}

TEST(StandModel, VolumesNotModelledForASpeciesAreZero) {
    const GrowthModel m;
    for (SpeciesCode sp : {5, 7, 9, 10, 11, 12, 13})
        EXPECT_EQ(m.CalcV_KSK_ZP(sp, 20, 50, 2.2), 0) << int(sp);
    // Codes 11 and 12 are left out because this volume is modelled for them: at site index 20 and
    // age 50 the table above has 299.1356 and 241.9071.
    for (SpeciesCode sp : {5, 7, 9, 10}) EXPECT_EQ(m.CalcV_SSK_ZP(sp, 20, 50, 0), 0) << int(sp);
}

// Brackets the limit from both sides: site index 26 still gives a positive basal area, while 28,
// 30 and 40 give exactly 0 and not a negative number.
TEST(StandModel, BirchMainStandBasalAreaFailsFromSiteIndex28) {
    const GrowthModel m;
    EXPECT_GT(m.CalcG_HP(11, 26, 50, 0), 0);
    for (SiteIndex s : {28, 30, 40}) EXPECT_EQ(m.CalcG_HP(11, s, 50, 0), 0) << s;
}

TEST(StandModel, TinyMeanTreeGivesNoStemNumberNorBasalArea) {
    const GrowthModel m;
    // Spruce 12 at age 30: a diameter but a mean tree below 0.005 m³.
    const double d = m.CalcDS_ZP(1, 12, 30);
    // Both conditions are asserted first, so that the zeros below come from the tiny mean tree and
    // not from a missing diameter. Level 2 rules out the stocking factor as a cause, since it is 1
    // for spruce there.
    ASSERT_GT(d, 0);
    ASSERT_LT(m.TreeVolume(1, kKSK, d, m.CalcHS_ZP(1, 12, 30)), 0.005);
    EXPECT_EQ(m.CalcN_ZP(1, 12, 30, 2), 0);
    EXPECT_EQ(m.CalcG_ZP(1, 12, 30, 2), 0);
}

// The main-stand height of spruce, fir and their alias inverted the tree volume with a mean
// diameter of 0 and gave a main stand many times taller than the whole stand.
TEST(StandModel, MainStandHeightNeedsAMainStandDiameter) {
    const GrowthModel m;
    // Establishes the case under test. If a change of the model gave this stand a main-stand
    // diameter, the zeros below would no longer be the right expectation.
    ASSERT_EQ(m.CalcDS_HP(1, 20, 30), 0);
    EXPECT_LT(m.CalcHS_ZP(1, 20, 30), 5);
    EXPECT_EQ(m.CalcHS_HP(1, 20, 30), 0);
    // Code 2 shares the tree volume equations of code 1, so its main-stand height needs the same
    // guard.
    EXPECT_EQ(m.CalcHS_HP(2, 20, 30), 0);
    // Where the main stand has a diameter its height stays close to the whole stand's.
    EXPECT_NEAR(m.CalcHS_HP(1, 20, 60), m.CalcHS_ZP(1, 20, 60), 2.0);
}

TEST(StandModel, BadArgumentsAndNonSpeciesGiveZeroEverywhere) {
    const GrowthModel m;
    struct Arguments {
        SpeciesCode sp;
        SiteIndex s;
        Age a;
    };
    // Each row spoils one argument and keeps the others usable: site index 0 or -2, age 4, one
    // year short of the 5 used above, or a code outside 1 to 13. Codes 1 and 12 cover both the
    // coefficient block and the constant branches.
    const Arguments cases[] = {{1, 0, 50},  {1, -2, 50}, {1, 30, 4},   {12, 0, 50},  {12, 30, 4},
                               {5, -2, 50}, {0, 30, 50}, {14, 30, 50}, {255, 30, 50}};
    for (const auto& [sp, s, a] : cases) {
        // Names the failing row, since the values in the loops below carry no label of their own.
        SCOPED_TRACE(testing::Message() << "code " << int(sp) << " S " << s << " A " << a);
        // Level 2 is used because at level 0 the stocking factor alone could turn the results of
        // spruce into 0.
        for (double v :
             {m.CalcDS_ZP(sp, s, a), m.CalcG_ZP(sp, s, a, 2), m.CalcV_KSK_ZP(sp, s, a, 2),
              m.CalcV_SSK_ZP(sp, s, a, 2), m.CalcV_HBK_ZP(sp, s, a, 2), m.CalcF_HBK_ZP(sp, s, a, 2),
              m.CalcHS_HP(sp, s, a), m.CalcDS_HP(sp, s, a), m.CalcG_HP(sp, s, a, 2),
              m.CalcV_HBK_HP(sp, s, a, 2), m.CalcHS_PP(sp, s, a), m.CalcDS_PP(sp, s, a),
              m.CalcG_PP(sp, s, a, 2), m.CalcV_HBK_PP(sp, s, a, 2)})
            EXPECT_EQ(v, 0);
        // A loop of its own because a braced list in a range-for needs one element type, and stem
        // numbers are integers.
        for (std::int32_t n :
             {m.CalcN_ZP(sp, s, a, 2), m.CalcN_HP(sp, s, a, 2), m.CalcN_PP(sp, s, a, 2)})
            EXPECT_EQ(n, 0);
    }
}

TEST(StandModel, AgesAtTheEndOfTheIntegerRangeDoNotWrap) {
    const GrowthModel m;
    // Adding even one year to this age leaves the range of the type, so any look ahead in age has
    // to be checked before it is computed. The expected answer is 0, as for other unusable
    // arguments.
    const Age last = std::numeric_limits<Age>::max();
    EXPECT_EQ(m.CalcN_PP(1, 30, last, 2), 0);
    EXPECT_EQ(m.CalcHS_HP(1, 30, last), 0);
    EXPECT_EQ(m.CalcN_PP(1, std::numeric_limits<SiteIndex>::max(), 50, 2), 0);
}

}  // namespace
}  // namespace vovazed
