// Stocking factor and the tree volume equation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/growth_model.h"

namespace vovazed {
namespace {

TEST(StockingFactor, BelowOneCentimetreOfHeightIsOne) {
    for (SpeciesCode sp : {0, 1, 4, 5, 13, 200})
        for (double level : {0.0, 1.0, 2.2, 3.0}) {
            EXPECT_EQ(StockingFactor(sp, level, 0.0), 1.0);
            EXPECT_EQ(StockingFactor(sp, level, 0.0099), 1.0);
        }
    EXPECT_EQ(StockingFactor(1, 0.0, 0.01), 0.0);  // 0.01 takes the species branch
}

TEST(StockingFactor, LevelTwoIsNeutralAndLevelZeroGivesNone) {
    for (SpeciesCode sp : {1, 2, 3, 4, 6, 8})
        for (double h : {0.01, 0.5, 12.0, 40.0}) {
            EXPECT_EQ(StockingFactor(sp, 2.0, h), 1.0) << int(sp) << " " << h;
            EXPECT_EQ(StockingFactor(sp, 0.0, h), 0.0) << int(sp) << " " << h;
        }
    for (SpeciesCode sp : {5, 7, 9, 10, 11, 12, 13, 0, 14})
        EXPECT_EQ(StockingFactor(sp, 2.0, 10.0), 0.0) << int(sp);
}

TEST(StockingFactor, PineIsLinearInTheLevel) {
    for (double h : {0.01, 10.0, 30.0}) {
        EXPECT_NEAR(StockingFactor(4, 1.0, h), 0.85, 1e-15);
        EXPECT_NEAR(StockingFactor(4, 2.9, h), 1.135, 1e-15);
        EXPECT_NEAR(StockingFactor(4, 3.0, h), 1.15, 1e-15);
    }
    EXPECT_NEAR(StockingFactor(4, 8.6, 10.0), 1.99, 1e-12);
    EXPECT_EQ(StockingFactor(4, 8.7, 10.0), 0.0);  // just above 2
}

TEST(StockingFactor, SmallHeightsMakeTheHeightTermLarge) {
    // Spruce at 0.5 m: S is about 1058.
    EXPECT_EQ(StockingFactor(1, 1.0, 0.5), 0.0);  // F < 0
    EXPECT_EQ(StockingFactor(1, 3.0, 0.5), 0.0);  // F > 2
    EXPECT_NEAR(StockingFactor(1, 2.2, 0.5), 1.705, 0.01);
    // At stand heights the shift is (Z - 2) * S / 3 per cent.
    const double s = 34.7926218 * std::exp(1.936081369 * std::pow(20.0, -0.818598659));
    EXPECT_NEAR(StockingFactor(1, 3.0, 20.0), 1 + s / 300, 1e-12);
}

class TreeVolumeTest : public ::testing::Test {
  protected:
    // A block whose only non-zero coefficient is c[k] = 1.
    static GrowthModel UnitBlock(SpeciesCode owner, int size, int k) {
        std::vector<double> values(static_cast<std::size_t>(size), 0.0);
        values[static_cast<std::size_t>(k - 1)] = 1.0;
        CoefficientTable table;
        table.SetBlock(owner, values);
        return GrowthModel(table);
    }
};

TEST_F(TreeVolumeTest, NonPositiveDiameterOrHeightGivesZero) {
    const GrowthModel m;
    for (std::uint8_t kind : {1, 4, 5})
        for (const auto& [d, h] : {std::pair{0.0, 20.0}, {20.0, 0.0}, {-1.0, 20.0}, {20.0, -3.0}})
            EXPECT_EQ(m.TreeVolume(1, kind, d, h), 0.0);
}

TEST_F(TreeVolumeTest, SpruceEquationsAndTheirFailures) {
    const GrowthModel m;
    const double expected = 4.013841e-05 * std::pow(21.0, 1.821816) * std::pow(20.0, 1.132062);
    EXPECT_NEAR(m.TreeVolume(1, 1, 20, 20), expected, 1e-12);
    for (std::uint8_t kind : {1, 4, 5})
        EXPECT_EQ(m.TreeVolume(2, kind, 23.5, 21.25), m.TreeVolume(1, kind, 23.5, 21.25));
    EXPECT_GT(m.TreeVolume(1, 4, 20, 20), 0.0);
    EXPECT_EQ(m.TreeVolume(1, 4, 1, 2), 0.0);       // second term exceeds the first
    EXPECT_EQ(m.TreeVolume(1, 1, 1e300, 20), 0.0);  // overflow
    EXPECT_EQ(m.TreeVolume(1, 2, 20, 20), 0.0);     // kind without an equation
    EXPECT_EQ(m.TreeVolume(5, 1, 20, 20), 0.0);     // species without an equation
}

TEST_F(TreeVolumeTest, FirKindFiveIsASumOfTwoTerms) {
    std::vector<double> fir(101, 0.0);
    fir[96 - 1] = 1, fir[97 - 1] = 1, fir[98 - 1] = 1;    // (D + 1) * H
    fir[99 - 1] = 2, fir[100 - 1] = 0, fir[101 - 1] = 0;  // + 2
    CoefficientTable table;
    table.SetBlock(3, fir);
    EXPECT_NEAR(GrowthModel(table).TreeVolume(3, 5, 9, 3), 10 * 3 + 2, 1e-12);
}

TEST_F(TreeVolumeTest, PineKindOneHasALogarithmicExponent) {
    std::vector<double> pine(55, 0.0);
    pine[11 - 1] = 0.5, pine[12 - 1] = 1.5, pine[13 - 1] = 0.25, pine[14 - 1] = 0.75;
    CoefficientTable table;
    table.SetBlock(4, pine);
    const double d = 19, h = 16;
    const double expected =
        0.5 * std::pow(d + 1, 1.5 + 0.25 * std::log10(d + 1)) * std::pow(h, 0.75);
    EXPECT_NEAR(GrowthModel(table).TreeVolume(4, 1, d, h), expected, 1e-12);
    EXPECT_EQ(GrowthModel(table).TreeVolume(4, 4, d, h), 0.0);
}

struct FormFactorTerm {
    SpeciesCode sp;
    std::uint8_t kind;
    int k;
    double term;  // at D = 2, H = 3
};

class FormFactorTerms : public TreeVolumeTest,
                        public ::testing::WithParamInterface<FormFactorTerm> {};

// V = pi D^2 / 40000 * H * F, where F is the coefficient's term alone.
TEST_P(FormFactorTerms, EachCoefficientCarriesItsTerm) {
    const FormFactorTerm& t = GetParam();
    const GrowthModel m = UnitBlock(t.sp, t.sp == 6 ? 137 : 133, t.k);
    const double d = 2, h = 3;
    const double expected = std::numbers::pi * d * d / 40000 * h * t.term;
    EXPECT_NEAR(m.TreeVolume(t.sp, t.kind, d, h), expected, 1e-15 * std::abs(expected) + 1e-18);
}

INSTANTIATE_TEST_SUITE_P(
    OakAndBeech, FormFactorTerms,
    ::testing::Values(
        // oak kind 1: 1, 1/D, 1/D², 1/D³, H, D·H, D²·H, D³·H
        FormFactorTerm{6, 1, 86, 1}, FormFactorTerm{6, 1, 87, 0.5}, FormFactorTerm{6, 1, 88, 0.25},
        FormFactorTerm{6, 1, 89, 0.125}, FormFactorTerm{6, 1, 90, 3}, FormFactorTerm{6, 1, 91, 6},
        FormFactorTerm{6, 1, 92, 12}, FormFactorTerm{6, 1, 93, 24},
        // oak kind 4: 1, 1/H, 1/H², 1/D, H/D, H²/D, 1/D², H/D², H²/D², 1/D³, H/D³, H²/D³
        FormFactorTerm{6, 4, 114, 1}, FormFactorTerm{6, 4, 115, 1.0 / 3},
        FormFactorTerm{6, 4, 116, 1.0 / 9}, FormFactorTerm{6, 4, 117, 0.5},
        FormFactorTerm{6, 4, 118, 1.5}, FormFactorTerm{6, 4, 119, 4.5},
        FormFactorTerm{6, 4, 120, 0.25}, FormFactorTerm{6, 4, 121, 0.75},
        FormFactorTerm{6, 4, 122, 2.25}, FormFactorTerm{6, 4, 123, 0.125},
        FormFactorTerm{6, 4, 124, 0.375}, FormFactorTerm{6, 4, 125, 1.125},
        // oak kind 5: the same terms on c[126] to c[137]
        FormFactorTerm{6, 5, 126, 1}, FormFactorTerm{6, 5, 128, 1.0 / 9},
        FormFactorTerm{6, 5, 131, 4.5}, FormFactorTerm{6, 5, 137, 1.125},
        // beech kind 1: 1, D, D², D³, H, D·H, D²·H, D³·H
        FormFactorTerm{8, 1, 90, 1}, FormFactorTerm{8, 1, 91, 2}, FormFactorTerm{8, 1, 92, 4},
        FormFactorTerm{8, 1, 93, 8}, FormFactorTerm{8, 1, 94, 3}, FormFactorTerm{8, 1, 95, 6},
        FormFactorTerm{8, 1, 96, 12}, FormFactorTerm{8, 1, 97, 24},
        // beech kind 4: 1, 1/D, 1/D², 1/D³, H, D·H, D²·H, D³·H
        FormFactorTerm{8, 4, 114, 1}, FormFactorTerm{8, 4, 115, 0.5},
        FormFactorTerm{8, 4, 116, 0.25}, FormFactorTerm{8, 4, 117, 0.125},
        FormFactorTerm{8, 4, 118, 3}, FormFactorTerm{8, 4, 121, 24},
        // beech kind 5: 1, 1/D, 1/H², 1/D, H/D, H²/D, 1/D², 1/(D²H), 1/(D²H²), 1/D³, H/D³, H²/D³
        FormFactorTerm{8, 5, 122, 1}, FormFactorTerm{8, 5, 123, 0.5},
        FormFactorTerm{8, 5, 124, 1.0 / 9}, FormFactorTerm{8, 5, 125, 0.5},
        FormFactorTerm{8, 5, 126, 1.5}, FormFactorTerm{8, 5, 127, 4.5},
        FormFactorTerm{8, 5, 128, 0.25}, FormFactorTerm{8, 5, 129, 1.0 / 12},
        FormFactorTerm{8, 5, 130, 1.0 / 36}, FormFactorTerm{8, 5, 131, 0.125},
        FormFactorTerm{8, 5, 132, 0.375}, FormFactorTerm{8, 5, 133, 1.125}));

TEST_F(TreeVolumeTest, NegativeFormFactorGivesZero) {
    std::vector<double> oak(137, 0.0);
    oak[86 - 1] = -1;
    CoefficientTable table;
    table.SetBlock(6, oak);
    EXPECT_EQ(GrowthModel(table).TreeVolume(6, 1, 20, 20), 0.0);
}

}  // namespace
}  // namespace vovazed
