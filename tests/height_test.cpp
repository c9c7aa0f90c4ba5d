// Whole-stand mean and top height.
#include <gtest/gtest.h>

#include "model/growth_model.h"

namespace vovazed {
namespace {

struct HeightCase {
    SpeciesCode sp;
    SiteIndex s;
    Age a;
    double hs;  // CalcHS_ZP, to four decimals
};

// The tolerance is half a unit of the fourth decimal. Rows where the height equals the site index
// show the age at which it is reached: 100 for codes 1 and 5, 50 for 11 and 12, 30 for 13.
TEST(WholeStandHeight, ReferenceValues) {
    const GrowthModel m;
    const HeightCase cases[] = {
        {5, 36, 50, 22.2593},  {11, 20, 20, 9.2243}, {12, 20, 10, 8.0999}, {13, 30, 50, 34.4190},
        {5, 36, 5, 0.0033},    {1, 30, 30, 9.5683},  {1, 30, 50, 17.9711}, {1, 30, 100, 30.0000},
        {13, 66, 30, 66.0000}, {5, 40, 100, 40.0},   {11, 20, 50, 20.0},   {12, 24, 50, 24.0},
    };
    for (const HeightCase& c : cases)
        EXPECT_NEAR(m.CalcHS_ZP(c.sp, c.s, c.a), c.hs, 5e-5)
            << "code " << int(c.sp) << " S " << c.s << " A " << c.a;
}

// Same arguments as three rows of the mean height table; each top height is larger, such as
// 12.6626 against 9.5683 at age 30.
TEST(WholeStandHeight, TopHeightReferenceValues) {
    const GrowthModel m;
    EXPECT_NEAR(m.CalcHH_ZP(1, 30, 30), 12.6626, 5e-5);
    EXPECT_NEAR(m.CalcHH_ZP(1, 30, 50), 21.5961, 5e-5);
    EXPECT_NEAR(m.CalcHH_ZP(1, 30, 100), 33.1453, 5e-5);
}

// Pins the lower age limit from both sides: age 4 gives zero, while age 5 gives a positive mean
// height for code 1.
TEST(WholeStandHeight, BadArgumentsAndUnknownSpeciesGiveZero) {
    const GrowthModel m;
    for (SpeciesCode sp = 1; sp <= 13; ++sp) {
        for (SiteIndex s : {0, -2}) {
            EXPECT_EQ(m.CalcHS_ZP(sp, s, 50), 0);
            EXPECT_EQ(m.CalcHH_ZP(sp, s, 50), 0);
        }
        EXPECT_EQ(m.CalcHS_ZP(sp, 30, 4), 0);
        EXPECT_EQ(m.CalcHH_ZP(sp, 30, 4), 0);
    }
    EXPECT_GT(m.CalcHS_ZP(1, 30, 5), 0);
    for (SpeciesCode sp : {0, 14, 255}) {
        EXPECT_EQ(m.CalcHS_ZP(sp, 30, 50), 0);
        EXPECT_EQ(m.CalcHH_ZP(sp, 30, 50), 0);
    }
}

// Compared exactly, without a tolerance, at ages 5, 20 and so on up to 200.
TEST(WholeStandHeight, Code2IsSpruce) {
    const GrowthModel m;
    for (Age a = 5; a <= 200; a += 15) {
        EXPECT_EQ(m.CalcHS_ZP(2, 30, a), m.CalcHS_ZP(1, 30, a));
        EXPECT_EQ(m.CalcHH_ZP(2, 30, a), m.CalcHH_ZP(1, 30, a));
    }
}

// Code 13 still gives a height at site index 66 in the reference table, but none at 68.
TEST(WholeStandHeight, FailingLogarithmGivesZero) {
    const GrowthModel m;
    for (Age a = 5; a <= 300; a += 5) EXPECT_EQ(m.CalcHS_ZP(13, 68, a), 0) << a;  // Q < 0
    EXPECT_EQ(m.CalcHS_ZP(5, 672, 50), 0);                                        // Q < 0
}

// The last check shows that code 12 does have a mean height, so its zero top height is not an
// unknown species.
TEST(WholeStandHeight, TopHeightOnlyForSpeciesWithAnEquation) {
    const GrowthModel m;
    for (SpeciesCode sp : {5, 7, 9, 10, 11, 12, 13})
        for (Age a : {5, 50, 150}) {
            EXPECT_EQ(m.CalcHH_ZP(sp, 20, a), 0) << int(sp);
        }
    EXPECT_GT(m.CalcHS_ZP(12, 20, 50), 0);
}

}  // namespace
}  // namespace vovazed
