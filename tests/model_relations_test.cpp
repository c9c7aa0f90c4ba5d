// Relations the stand model keeps for any coefficient block: anchored curves pass through
// their anchors, whole = main + secondary stand, stocking-level independence, the height
// inversion, the stem numbers of successive ages, code 2 = code 1. Run on the synthetic
// test blocks, so that every species branch is exercised.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "model/species.h"
#include "tests/model_test_support.h"

namespace vovazed {
namespace {

using GM = GrowthModel;

class ModelRelations : public ::testing::Test {
  protected:
    ModelRelations() : m(TestBlocks()) {}

    const CoefficientBlock& Block(SpeciesCode sp) const { return m.Table().BlockOf(sp); }

    const GrowthModel m;
};

// Catalogue row of a code; code 2 is spruce's alias.
const SpeciesInfo& Row(SpeciesCode sp) {
    return *FindSpecies(sp == 2 ? SpeciesCode{1} : sp);
}

bool InRange(SpeciesCode sp, SiteIndex s) {
    return s >= Row(sp).minSiteIndex && s <= Row(sp).maxSiteIndex;
}

// Age at which the mean-height curve passes through the site index.
Age ReferenceAge(SpeciesCode sp) {
    if (sp == 13) return 30;
    if (sp == 7 || sp == 9 || sp == 10 || sp == 11 || sp == 12) return 50;
    return 100;
}

TEST_F(ModelRelations, EveryCatalogueSpeciesCanBeComputedWithTheTestBlocks) {
    for (const SpeciesInfo& row : kSpeciesCatalogue)
        EXPECT_TRUE(m.Table().CanCompute(row.code)) << row.name;
    EXPECT_TRUE(m.Table().CanCompute(2));
}

// ---- anchored curves ----

// An anchor value from two coefficients: c[k] * S + c[k+1], or 10^(c[k] * log10 S + c[k+1]).
enum class Form { kLinear, kLogLinear };

double AnchorValue(const CoefficientBlock& c, Form form, int k, SiteIndex s) {
    if (form == Form::kLinear) return c[k] * s + c[k + 1];
    return std::pow(10.0, c[k] * std::log10(double(s)) + c[k + 1]);
}

struct AnchorCase {
    const char* name;
    double (*function)(const GrowthModel&, SpeciesCode, SiteIndex, Age, StockingLevel);
    Age age;
    Form form;
    int k;
    std::vector<SpeciesCode> codes;
};
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class Anchors : public ModelRelations {
  protected:
    // Checks actual(S, level) against expected(S, level) for S = 1 .. 100 and every level: in
    // the catalogue range wherever the anchor is positive, outside it wherever the curve
    // could be evaluated at all.
    template <class Actual, class Expected>
    void ExpectThroughAnchor(SpeciesCode sp, Actual actual, Expected expected,
                             double absTolerance = 0) {
        int inRange = 0;
        for (SiteIndex s = 1; s <= 100; ++s) {
            for (StockingLevel l : kStockingLevels) {
                const double want = expected(s, l);
                const double got = actual(s, l);
                if (want <= 0 || (!InRange(sp, s) && got == 0)) continue;
                inRange += InRange(sp, s);
                EXPECT_NEAR(got, want, 1e-12 * want + absTolerance)
                    << "code " << int(sp) << ", S " << s << ", level " << l;
            }
        }
        EXPECT_GT(inRange, 0) << "code " << int(sp) << ": no positive anchor in the range";
    }
};

class AnchoredCurves : public Anchors, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchoredCurves, PassThroughTheirAnchors) {
    const AnchorCase& t = GetParam();
    for (SpeciesCode sp : t.codes)
        ExpectThroughAnchor(
            sp, [&](SiteIndex s, StockingLevel l) { return t.function(m, sp, s, t.age, l); },
            [&](SiteIndex s, StockingLevel) { return AnchorValue(Block(sp), t.form, t.k, s); });
}

const AnchorCase kAnchorCases[] = {
    {"PineWholeStandDiameter", &WithoutLevel<&GM::CalcDS_ZP>, 100, Form::kLinear, 5, {4}},
    {"CoppiceWholeStandHbkVolume", &WithLevel<&GM::CalcV_HBK_ZP>, 50, Form::kLogLinear, 13, {7, 9}},
    {"AlderWholeStandHbkVolume", &WithLevel<&GM::CalcV_HBK_ZP>, 50, Form::kLinear, 13, {10}},
    {"CoppiceMainStandHbkVolume", &WithLevel<&GM::CalcV_HBK_HP>, 50, Form::kLogLinear, 31, {7, 9}},
    {"AlderMainStandHbkVolume", &WithLevel<&GM::CalcV_HBK_HP>, 50, Form::kLinear, 31, {10}},
    {"MainStandDiameter", &WithoutLevel<&GM::CalcDS_HP>, 50, Form::kLinear, 25, {7, 9, 10}},
    {"MainStandHeight", &WithoutLevel<&GM::CalcHS_HP>, 50, Form::kLinear, 19, {7, 9, 10}},
    {"SecondaryStandHeight", &WithoutLevel<&GM::CalcHS_PP>, 50, Form::kLinear, 43, {7, 9, 10}},
    {"SecondaryStandDiameter", &WithoutLevel<&GM::CalcDS_PP>, 50, Form::kLinear, 49, {7, 9, 10}},
};

INSTANTIATE_TEST_SUITE_P(Model, AnchoredCurves, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Anchors, MeanHeightIsTheSiteIndexAtTheReferenceAge) {
    for (SpeciesCode sp = 1; sp <= 13; ++sp)
        ExpectThroughAnchor(
            sp, [&](SiteIndex s, StockingLevel) { return m.CalcHS_ZP(sp, s, ReferenceAge(sp)); },
            [](SiteIndex s, StockingLevel) { return double(s); });
}

TEST_F(Anchors, PineKskVolumeAt100IsItsAnchorTimesTheStockingFactor) {
    const CoefficientBlock& c = Block(4);
    ExpectThroughAnchor(
        4, [&](SiteIndex s, StockingLevel l) { return m.CalcV_KSK_ZP(4, s, 100, l); },
        [&](SiteIndex s, StockingLevel l) {
            return (c[33] + c[34] * s) * StockingFactor(4, l, m.CalcHS_ZP(4, s, 100));
        });
}

// The mean-tree volume curve of the main stand passes through its anchor too.
TEST_F(Anchors, MainStandStemNumberAt50IsVolumeOverTheMeanTreeAnchor) {
    for (SpeciesCode sp : {7, 9, 10})
        ExpectThroughAnchor(
            sp, [&](SiteIndex s, StockingLevel l) { return double(m.CalcN_HP(sp, s, 50, l)); },
            [&](SiteIndex s, StockingLevel l) {
                return m.CalcV_HBK_HP(sp, s, 50, l) /
                       AnchorValue(Block(sp), Form::kLogLinear, 37, s);
            },
            0.5);
}

// ---- whole = main + secondary stand ----

enum class Part { kWhole, kMain, kSecondary };

struct PartsCase {
    const char* quantity;
    // Which of the three the model derives from the other two, by species code.
    Part (*derived)(SpeciesCode);
    double (*whole)(const GrowthModel&, SpeciesCode, SiteIndex, Age, StockingLevel);
    double (*main)(const GrowthModel&, SpeciesCode, SiteIndex, Age, StockingLevel);
    double (*secondary)(const GrowthModel&, SpeciesCode, SiteIndex, Age, StockingLevel);
};
void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.quantity;
}

bool HasVolumeEquation(SpeciesCode sp) {
    return sp == 1 || sp == 2 || sp == 3 || sp == 4 || sp == 6 || sp == 8;
}

class WholeIsMainPlusSecondary : public ModelRelations,
                                 public ::testing::WithParamInterface<PartsCase> {};

// A value derived as a difference is cut to 0 where the difference is negative; the
// relation holds wherever that did not happen. A sum is never cut.
TEST_P(WholeIsMainPlusSecondary, WhereverTheDerivedPartWasNotCutToZero) {
    const PartsCase& t = GetParam();
    for (SpeciesCode sp = 1; sp <= 13; ++sp) {
        int allPositive = 0;
        const Part derived = t.derived(sp);
        for (SiteIndex s = Row(sp).minSiteIndex; s <= Row(sp).maxSiteIndex; s += 2) {
            for (Age a = 5; a <= 200; a += 5) {
                for (StockingLevel l : {1.0, 2.2, 3.0}) {
                    const double whole = t.whole(m, sp, s, a, l);
                    const double main = t.main(m, sp, s, a, l);
                    const double secondary = t.secondary(m, sp, s, a, l);
                    const double value = derived == Part::kWhole  ? whole
                                         : derived == Part::kMain ? main
                                                                  : secondary;
                    if (derived != Part::kWhole && value == 0) continue;
                    if (whole > 0 && main > 0 && secondary > 0) ++allPositive;
                    EXPECT_NEAR(whole, main + secondary, 1e-12 * whole)
                        << t.quantity << ": code " << int(sp) << ", S " << s << ", A " << a
                        << ", level " << l << "; main " << main << ", secondary " << secondary;
                }
            }
        }
        EXPECT_GT(allPositive, 0) << t.quantity << ": code " << int(sp) << " never split";
    }
}

Part StemNumberDerived(SpeciesCode sp) {
    return HasVolumeEquation(sp) ? Part::kMain : Part::kSecondary;
}
Part BasalAreaDerived(SpeciesCode sp) {
    if (HasVolumeEquation(sp)) return Part::kMain;
    return sp == 11 || sp == 12 ? Part::kSecondary : Part::kWhole;
}
Part HbkVolumeDerived(SpeciesCode sp) {
    return sp == 7 || sp == 9 || sp == 10 ? Part::kSecondary : Part::kMain;
}

const PartsCase kPartsCases[] = {
    {"StemNumber", &StemNumberDerived, &WithLevel<&GM::CalcN_ZP>, &WithLevel<&GM::CalcN_HP>,
     &WithLevel<&GM::CalcN_PP>},
    {"BasalArea", &BasalAreaDerived, &WithLevel<&GM::CalcG_ZP>, &WithLevel<&GM::CalcG_HP>,
     &WithLevel<&GM::CalcG_PP>},
    {"HbkVolume", &HbkVolumeDerived, &WithLevel<&GM::CalcV_HBK_ZP>, &WithLevel<&GM::CalcV_HBK_HP>,
     &WithLevel<&GM::CalcV_HBK_PP>},
};

INSTANTIATE_TEST_SUITE_P(Model, WholeIsMainPlusSecondary, ::testing::ValuesIn(kPartsCases),
                         [](const auto& info) { return std::string(info.param.quantity); });

// ---- stem numbers of successive ages ----

TEST_F(ModelRelations, StemNumbersOfSuccessiveAges) {
    for (SpeciesCode sp = 1; sp <= 13; ++sp) {
        for (SiteIndex s = Row(sp).minSiteIndex; s <= Row(sp).maxSiteIndex; s += 2) {
            for (StockingLevel l : {1.0, 2.2, 3.0}) {
                for (Age a = 5; a <= 200; a += 5) {
                    SCOPED_TRACE(::testing::Message() << "code " << int(sp) << ", S " << s << ", A "
                                                      << a << ", level " << l);
                    if (HasVolumeEquation(sp)) {
                        // The main stand keeps the trees the whole stand still has five
                        // years on.
                        EXPECT_EQ(m.CalcN_HP(sp, s, a, l),
                                  std::min(m.CalcN_ZP(sp, s, a, l), m.CalcN_ZP(sp, s, a + 5, l)));
                    } else {
                        // The whole stand has the trees of the main stand five years earlier.
                        EXPECT_EQ(m.CalcN_ZP(sp, s, a, l), m.CalcN_HP(sp, s, a - 5, l));
                    }
                }
            }
        }
        EXPECT_GT(m.CalcN_ZP(sp, Row(sp).minSiteIndex + 4, 60, 2.2), 0) << int(sp);
    }
}

// ---- stocking level ----

// The species without a stocking factor: not one of their functions depends on the level.
TEST_F(ModelRelations, NoStockingLevelDependenceForSpeciesWithoutAStockingFactor) {
    for (SpeciesCode sp : {5, 7, 9, 10, 11, 12, 13}) {
        bool anyPositive = false;
        for (SiteIndex s = Row(sp).minSiteIndex; s <= Row(sp).maxSiteIndex; s += 2) {
            for (Age a = 5; a <= 150; a += 5) {
                for (const Characteristic& f : kCharacteristics) {
                    if (!f.takesLevel) continue;
                    const double atTwo = f.eval(m, sp, s, a, 2.0);
                    anyPositive = anyPositive || atTwo > 0;
                    for (StockingLevel l : kStockingLevels)
                        EXPECT_EQ(f.eval(m, sp, s, a, l), atTwo)
                            << f.name << ": code " << int(sp) << ", S " << s << ", A " << a
                            << ", level " << l;
                }
            }
        }
        EXPECT_TRUE(anyPositive) << int(sp);
    }
}

// For the species with a stocking factor the level reaches the stand through the KSK volume,
// while the mean diameter of the main stand is always the one at level 2.
TEST_F(ModelRelations, StockingLevelReachesTheStandButNotTheMainStandDiameter) {
    for (SpeciesCode sp : {1, 3, 4, 6, 8}) {
        const SiteIndex s = (Row(sp).minSiteIndex + Row(sp).maxSiteIndex) / 2;
        SCOPED_TRACE(::testing::Message() << "code " << int(sp) << ", S " << s);
        EXPECT_LT(m.CalcV_KSK_ZP(sp, s, 60, 1), m.CalcV_KSK_ZP(sp, s, 60, 2));
        EXPECT_LT(m.CalcV_KSK_ZP(sp, s, 60, 2), m.CalcV_KSK_ZP(sp, s, 60, 3));
        EXPECT_NE(m.CalcN_ZP(sp, s, 60, 1), m.CalcN_ZP(sp, s, 60, 3));
    }
    // Pine has no diameter correction: the main stand's mean diameter is the diameter of its
    // tree of mean basal area at level 2.
    for (SiteIndex s = 12; s <= 34; s += 2) {
        for (Age a = 50; a <= 150; a += 10) {
            const double g = m.CalcG_HP(4, s, a, 2.0);
            const double n = m.CalcN_HP(4, s, a, 2.0);
            ASSERT_GT(n, 0) << "S " << s << ", A " << a;
            EXPECT_NEAR(m.CalcDS_HP(4, s, a), std::sqrt(40000 * g / (std::numbers::pi * n)),
                        1e-12 * m.CalcDS_HP(4, s, a))
                << "S " << s << ", A " << a;
        }
    }
}

// ---- height inversion ----

// The mean height of the secondary stand is the height at which a tree of its mean
// diameter has the volume of the whole stand's mean tree times the volume ratio.
TEST_F(ModelRelations, SecondaryStandHeightGivesBackTheTargetTreeVolume) {
    for (SpeciesCode sp : {1, 2, 3, 4}) {
        const CoefficientBlock& c = Block(sp);
        int inverted = 0;
        for (SiteIndex s = Row(sp).minSiteIndex - 4; s <= Row(sp).maxSiteIndex + 4; ++s) {
            for (Age a = 5; a <= 300; a += 5) {
                const double h = m.CalcHS_PP(sp, s, a);
                if (h == 0) continue;
                ++inverted;
                const double ratio =
                    sp == 4 ? (c[49] * a + c[50]) / 100 : c[8] + c[9] * std::log(double(a));
                const double target =
                    m.TreeVolume(sp, kKSK, m.CalcDS_ZP(sp, s, a), m.CalcHS_ZP(sp, s, a)) * ratio;
                EXPECT_NEAR(m.TreeVolume(sp, kKSK, m.CalcDS_PP(sp, s, a), h), target,
                            1e-10 * target)
                    << "code " << int(sp) << ", S " << s << ", A " << a << ", height " << h;
            }
        }
        EXPECT_GT(inverted, 0) << int(sp);
    }
}

// ---- code 2 ----

TEST_F(ModelRelations, Code2IsSpruceInEveryFunction) {
    for (SiteIndex s : {-2, 0, 1, 12, 21, 30, 42, 70}) {
        for (Age a = 0; a <= 300; a += a < 5 ? 1 : 10) {
            for (StockingLevel l : kStockingLevels)
                for (const Characteristic& f : kCharacteristics)
                    EXPECT_EQ(f.eval(m, 2, s, a, l), f.eval(m, 1, s, a, l))
                        << f.name << ": S " << s << ", A " << a << ", level " << l;
        }
    }
    for (std::uint8_t kind : {1, 4, 5})
        for (double d : {0.0, 3.0, 17.5, 40.0})
            for (double h : {0.0, 2.0, 18.25, 35.0})
                EXPECT_EQ(m.TreeVolume(2, kind, d, h), m.TreeVolume(1, kind, d, h));
}

// ---- stem numbers beyond the 32-bit range ----

struct HugeStemNumberCase {
    const char* name;
    SpeciesCode owner;
    // Changes the block so that the stem number's quotient becomes `quotient`.
    void (*setQuotient)(const GrowthModel& base, std::vector<double>& block, double quotient);
    std::int32_t (*stemNumber)(const GrowthModel&);
};
void PrintTo(const HugeStemNumberCase& c, std::ostream* os) {
    *os << c.name;
}

class StemNumberBeyond32Bits : public ModelRelations,
                               public ::testing::WithParamInterface<HugeStemNumberCase> {};

// 2^32 + 12345 rounds to a value whose low 32 bits are 12345: it must give 0, not 12345;
// just below 2^31 the stem number is still held.
TEST_P(StemNumberBeyond32Bits, GivesZeroNotAWrappedValue) {
    const HugeStemNumberCase& t = GetParam();
    const auto stemNumberFor = [&](double quotient) {
        const CoefficientBlock& c = Block(t.owner);
        std::vector<double> block(static_cast<std::size_t>(BlockLayoutOf(t.owner)->size));
        for (std::size_t k = 0; k < block.size(); ++k) block[k] = c[static_cast<int>(k) + 1];
        t.setQuotient(m, block, quotient);
        CoefficientTable table = TestBlocks();
        table.SetBlock(t.owner, block);
        return t.stemNumber(GrowthModel(table));
    };
    const double limit = std::numeric_limits<std::int32_t>::max();
    EXPECT_NEAR(stemNumberFor(limit - 1000), limit - 1000, 1);
    EXPECT_EQ(stemNumberFor(4294967296.0 + 12345), 0);
    EXPECT_EQ(stemNumberFor(1e12), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Model, StemNumberBeyond32Bits,
    ::testing::Values(
        // Pine at 100 years: the KSK volume P = c33 + c34 * S over the mean tree's volume.
        HugeStemNumberCase{
            "WholeStandFromKskVolume", 4,
            [](const GrowthModel& base, std::vector<double>& block, double quotient) {
                const double tree = base.TreeVolume(4, kKSK, base.CalcDS_ZP(4, 24, 100),
                                                    base.CalcHS_ZP(4, 24, 100));
                block[33 - 1] = quotient * tree;
                block[34 - 1] = 0;
            },
            [](const GrowthModel& m) { return m.CalcN_ZP(4, 24, 100, 2.0); }},
        // Alder at 50 years: the main stand's HBK volume over a tiny mean-tree volume
        // Y = 10^(c37 log10 S + c38), with the increment 10^(c39 log10 S + c40) kept at 4 %
        // of it.
        HugeStemNumberCase{
            "MainStandFromMeanTreeVolume", 10,
            [](const GrowthModel& base, std::vector<double>& block, double quotient) {
                const double y = std::log10(base.CalcV_HBK_HP(10, 20, 50, 2.0) / quotient);
                block[37 - 1] = 0;
                block[38 - 1] = y;
                block[39 - 1] = 0;
                block[40 - 1] = y + std::log10(0.04);
            },
            [](const GrowthModel& m) { return m.CalcN_HP(10, 20, 50, 2.0); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vovazed
