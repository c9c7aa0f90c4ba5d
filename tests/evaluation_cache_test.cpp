// The evaluation cache of one computation: series computed with it are bit for bit those
// computed without it, it computes each distinct evaluation once, keeps -0 and 0 apart, does
// not hold NaN levels, nests, and never serves the values of another coefficient table.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "series/series.h"
#include "tests/model_test_support.h"

namespace vovazed {
namespace {

// The steps of ComputeSeries on a model with no cache attached.
SeriesGrid UncachedSeries(const GrowthModel& model, const RunRequest& request) {
    SeriesGrid grid;
    InitialiseGrid(grid, request.startAge);
    FillCharacteristics(model, request, grid);
    ApplyCorrectionPass(grid, request.periodCount);
    CapStemNumbers(grid, request.periodCount);
    ApplySumsAndMeanIncrement(grid, request.periodCount);
    ApplyCurrentIncrements(grid, request.periodCount);
    return grid;
}

// The first cell whose bits differ, as "row r, column c: x vs y"; empty when none does.
std::string FirstDifference(const SeriesGrid& a, const SeriesGrid& b) {
    for (int r = 0; r < kMaxPeriods; ++r)
        for (int c = 0; c < kColumnCount; ++c)
            if (std::bit_cast<std::uint64_t>(a(r, c)) != std::bit_cast<std::uint64_t>(b(r, c)))
                return "row " + std::to_string(r) + ", " + std::string(kFields[c].name) + ": " +
                       std::to_string(a(r, c)) + " vs " + std::to_string(b(r, c));
    return {};
}

RunRequest Request(SpeciesCode sp, SiteIndex s, StockingLevel level, int startAge = 5) {
    RunRequest q;
    q.species = sp;
    q.siteIndex = s;
    q.stockingLevel = level;
    q.startAge = startAge;
    q.periodCount = kMaxPeriods;
    return q;
}

class CacheBitIdentity : public ::testing::TestWithParam<SpeciesInfo> {};

// Every offered site index, every stocking variant the input dialog offers and start ages
// from the first to the last one.
TEST_P(CacheBitIdentity, EverySeriesOfTheSpecies) {
    const SpeciesInfo& info = GetParam();
    const GrowthModel model(TestBlocks());
    std::vector<StockingLevel> variants = {RunStockingLevel(info.code, false, 0)};
    if (info.differentiatedTables)
        for (int level = 0; level < 3; ++level)
            variants.push_back(RunStockingLevel(info.code, true, level));
    int series = 0;
    for (SiteIndex s = info.minSiteIndex; s <= info.maxSiteIndex; ++s)
        for (const StockingLevel level : variants)
            for (const int startAge : {5, 35, 100}) {
                const RunRequest q = Request(info.code, s, level, startAge);
                const std::uint64_t before = model.Evaluations();
                const SeriesGrid uncached = UncachedSeries(model, q);
                const std::uint64_t uncachedCount = model.Evaluations() - before;
                EvaluationCache cache;
                const SeriesGrid cached = ComputeSeries(model, q, cache);
                const std::uint64_t cachedCount = model.Evaluations() - before - uncachedCount;
                ASSERT_EQ(FirstDifference(cached, uncached), "")
                    << "site index " << s << ", level " << level << ", start age " << startAge;
                // Computed once each: every computed evaluation is held, none twice.
                ASSERT_EQ(cachedCount, cache.Evaluations());
                ASSERT_LT(cachedCount, uncachedCount);
                ++series;
            }
    EXPECT_EQ(series,
              (info.maxSiteIndex - info.minSiteIndex + 1) * static_cast<int>(variants.size()) * 3);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CacheBitIdentity, ::testing::ValuesIn(kSpeciesCatalogue),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// The value of one function at one point and the evaluations it computed.
struct Evaluated {
    double value;
    std::uint64_t computed;
};
template <class F>
Evaluated Evaluate(const GrowthModel& model, F&& f) {
    const std::uint64_t before = model.Evaluations();
    const double value = f();
    return {value, model.Evaluations() - before};
}

TEST(EvaluationCache, NegativeAndPositiveZeroAreDifferentKeys) {
    EXPECT_NE(EvaluationKey::Characteristic(ModelFunction::kN_ZP, 1, 30, 50, 0.0),
              EvaluationKey::Characteristic(ModelFunction::kN_ZP, 1, 30, 50, -0.0));
    EXPECT_NE(EvaluationKey::TreeVolume(1, kKSK, 0.0, 20),
              EvaluationKey::TreeVolume(1, kKSK, -0.0, 20));

    const GrowthModel model;
    EvaluationCache cache;
    const ModelCacheScope scope(model, cache);
    const auto kskAt = [&](StockingLevel l) {
        return Evaluate(model, [&] { return model.CalcV_KSK_ZP(1, 30, 50, l); });
    };
    const Evaluated zero = kskAt(0.0);
    EXPECT_GT(zero.computed, 0u);
    EXPECT_EQ(kskAt(0.0).computed, 0u);
    const std::size_t held = cache.Size();
    // -0 is computed anew (the level-free heights inside are cached) and stored apart.
    const Evaluated negativeZero = kskAt(-0.0);
    EXPECT_EQ(negativeZero.computed, 1u);
    EXPECT_EQ(cache.Size(), held + 1);
    EXPECT_EQ(negativeZero.value, zero.value);
    EXPECT_EQ(kskAt(-0.0).computed, 0u);
}

TEST(EvaluationCache, NanLevelsAreNotCached) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(EvaluationKey::Characteristic(ModelFunction::kG_ZP, 1, 30, 50, nan).Cacheable());
    EXPECT_FALSE(EvaluationKey::TreeVolume(1, kKSK, nan, 20).Cacheable());
    EXPECT_FALSE(EvaluationKey::TreeVolume(1, kKSK, 20, nan).Cacheable());

    const GrowthModel model;
    const double uncached = model.CalcV_KSK_ZP(1, 30, 50, nan);
    EvaluationCache cache;
    const ModelCacheScope scope(model, cache);
    const auto ksk = [&] { return model.CalcV_KSK_ZP(1, 30, 50, nan); };
    const Evaluated first = Evaluate(model, ksk);
    const std::size_t held = cache.Size();
    const Evaluated second = Evaluate(model, ksk);
    EXPECT_EQ(second.computed, 1u);  // the function itself; the height inside is cached
    EXPECT_EQ(cache.Size(), held);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(first.value), std::bit_cast<std::uint64_t>(uncached));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(second.value), std::bit_cast<std::uint64_t>(uncached));
}

TEST(EvaluationCache, NestedComputationsKeepTheirOwnCaches) {
    const GrowthModel model;
    const RunRequest q = Request(1, 30, 2.2);
    const SeriesGrid alone = ComputeSeries(model, q);

    EvaluationCache outer;
    const ModelCacheScope scope(model, outer);
    const Evaluated n = Evaluate(model, [&] { return model.CalcN_ZP(1, 24, 40, 2.2); });
    const std::size_t held = outer.Size();
    ASSERT_GT(n.computed, 0u);

    // A whole series inside: its own cache, its own values.
    EXPECT_EQ(FirstDifference(ComputeSeries(model, q), alone), "");
    EXPECT_EQ(outer.Size(), held);

    // The outer cache is attached again and still serves.
    EXPECT_EQ(Evaluate(model, [&] { return model.CalcN_ZP(1, 24, 40, 2.2); }).computed, 0u);

    // A series on the outer cache itself adds its values there.
    EXPECT_EQ(FirstDifference(ComputeSeries(model, q, outer), alone), "");
    EXPECT_GT(outer.Size(), held);
    EXPECT_EQ(Evaluate(model, [&] { return model.CalcHS_ZP(1, 30, 100); }).computed, 0u);
}

// The terms a computation keeps per site index give the values, and the faults, of the
// formulas computed whole: at site indices far outside every range too, where they fail.
TEST(EvaluationCache, SiteTermsAsWithoutCache) {
    const GrowthModel model(TestBlocks());
    for (const SpeciesInfo& info : kSpeciesCatalogue)
        for (const SiteIndex s : {1, 3, info.minSiteIndex, info.maxSiteIndex, 150, 100000,
                                  std::numeric_limits<SiteIndex>::max()}) {
            EvaluationCache cache;
            for (const Age a : {5, 100, 5, 400, 100000, 50}) {
                for (const Characteristic& f : kCharacteristics) {
                    const double uncached = f.eval(model, info.code, s, a, 2.0);
                    const ModelCacheScope scope(model, cache);
                    const double cached = f.eval(model, info.code, s, a, 2.0);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(cached),
                              std::bit_cast<std::uint64_t>(uncached))
                        << f.name << "(" << int(info.code) << ", " << s << ", " << a << ")";
                }
            }
        }
}

// A copy outlives the scope that attached a cache to its original, so it takes none along.
TEST(EvaluationCache, CopyOfAModelHasNoCacheAttached) {
    const GrowthModel model;
    EvaluationCache cache;
    const ModelCacheScope scope(model, cache);
    const GrowthModel copy = model;
    const auto height = [&] { return copy.CalcHS_ZP(1, 30, 50); };
    EXPECT_EQ(Evaluate(copy, height).computed, 1u);
    EXPECT_EQ(Evaluate(copy, height).computed, 1u);
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(EvaluationCache, ServesTheSeriesOfSeveralRequests) {
    const GrowthModel model(TestBlocks());
    EvaluationCache cache;
    for (SiteIndex s : {20, 22, 20})
        for (StockingLevel l : {1.0, 2.0, 3.0}) {
            const RunRequest q = Request(3, s, l);
            ASSERT_EQ(FirstDifference(ComputeSeries(model, q, cache), UncachedSeries(model, q)), "")
                << s << " " << l;
        }
}

TEST(EvaluationCache, IsClearedForAnotherCoefficientTable) {
    // Spruce with one coefficient of its height curve changed.
    CoefficientTable changed;
    std::vector<double> block(kSpruceCoefficients.begin(), kSpruceCoefficients.end());
    block[0] *= 1.01;
    changed.SetBlock(1, block);
    const GrowthModel builtIn, other(changed);
    const RunRequest q = Request(1, 30, 2.2);
    const SeriesGrid expected = UncachedSeries(other, q);
    ASSERT_NE(FirstDifference(expected, UncachedSeries(builtIn, q)), "");

    EvaluationCache cache;
    ComputeSeries(builtIn, q, cache);
    EXPECT_EQ(FirstDifference(ComputeSeries(other, q, cache), expected), "");
}

TEST(EvaluationCache, HoldsEveryValueAsItGrows) {
    EvaluationCache cache;
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        cache.Insert(EvaluationKey::TreeVolume(1, kKSK, i, 0.5 * i), 3.0 * i);
    for (int i = 0; i < count; ++i)
        cache.Insert(EvaluationKey::Characteristic(ModelFunction::kHS_ZP, 1, i, i % 40), -i);
    ASSERT_EQ(cache.Size(), 2u * count);
    for (int i = 0; i < count; ++i) {
        const double* v = cache.Find(EvaluationKey::TreeVolume(1, kKSK, i, 0.5 * i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(*v, 3.0 * i);
        const double* w =
            cache.Find(EvaluationKey::Characteristic(ModelFunction::kHS_ZP, 1, i, i % 40));
        ASSERT_NE(w, nullptr) << i;
        EXPECT_EQ(*w, -i);
    }
    EXPECT_EQ(cache.Find(EvaluationKey::TreeVolume(1, kHBK, 1, 0.5)), nullptr);
    EXPECT_EQ(cache.Find(EvaluationKey::Characteristic(ModelFunction::kHS_ZP, 2, 1, 1)), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Find(EvaluationKey::TreeVolume(1, kKSK, 1, 0.5)), nullptr);
}

}  // namespace
}  // namespace vovazed
