// Every characteristic function and the tree volume give a finite value >= 0 for any
// argument: every species code, site indices and ages inside and far outside their ranges,
// every stocking level a run can pass, with the built-in table alone and with the synthetic
// test blocks. The full product of the arguments would take hours (nothing is cached, one
// call evaluates hundreds of others), so the sweep samples it: every code at a few points,
// the species codes densely over the site index with boundary and pseudo-random ages, and
// extreme integers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "tests/model_test_support.h"

namespace vovazed {
namespace {

struct SweepTable {
    const char* name;
    const CoefficientTable& (*table)();
};
void PrintTo(const SweepTable& t, std::ostream* os) {
    *os << t.name;
}

class ModelSweep : public ::testing::TestWithParam<SweepTable> {
  protected:
    ModelSweep() : m(GetParam().table()) {}

    // All nineteen functions at one point, those with a stocking level at every level.
    void CheckPoint(SpeciesCode sp, SiteIndex s, Age a) {
        for (const Characteristic& f : kCharacteristics) {
            if (!f.takesLevel) {
                Check(f.eval(m, sp, s, a, 2.0), f.name, sp, s, a, 0);
                continue;
            }
            for (StockingLevel l : kStockingLevels)
                Check(f.eval(m, sp, s, a, l), f.name, sp, s, a, l);
        }
    }

    void Check(double v, const char* name, SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) {
        if (std::isfinite(v) && v >= 0) return;
        ADD_FAILURE() << name << "(" << int(sp) << ", " << s << ", " << a << ", " << l
                      << ") = " << v;
    }

    const GrowthModel m;
};

// Deterministic pseudo-random numbers (splitmix64), the same on every platform.
class Sequence {
  public:
    // Uniform in [lo, hi].
    int Next(int lo, int hi) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return lo + static_cast<int>(z % static_cast<std::uint64_t>(hi - lo + 1));
    }

  private:
    std::uint64_t state_ = 20240229;
};

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

TEST_P(ModelSweep, EverySpeciesCodeAtAFewPoints) {
    for (int code = 0; code <= 255; ++code)
        for (SiteIndex s : {-2, 0, 1, 30})
            for (Age a : {0, 4, 5, 50, 300}) CheckPoint(static_cast<SpeciesCode>(code), s, a);
}

// Site indices -2 to 100, each with the boundary ages 0, 4, 5 and 300 and three
// pseudo-random ages in between.
TEST_P(ModelSweep, SpeciesCodesOverTheSiteIndexRange) {
    Sequence random;
    for (SpeciesCode sp = 1; sp <= 13; ++sp) {
        for (SiteIndex s = -2; s <= 100; ++s) {
            for (Age a : {0, 4, 5, 300}) CheckPoint(sp, s, a);
            for (int i = 0; i < 3; ++i) CheckPoint(sp, s, random.Next(6, 299));
        }
    }
}

TEST_P(ModelSweep, ExtremeSiteIndicesAndAges) {
    for (SpeciesCode sp = 1; sp <= 13; ++sp)
        for (SiteIndex s : {kMinInt, 20, 101, 1000, kMaxInt})
            for (Age a : {kMinInt, 50, 1000, kMaxInt - 5, kMaxInt - 4, kMaxInt})
                CheckPoint(sp, s, a);
}

TEST_P(ModelSweep, TreeVolume) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sizes[] = {-inf, -1, 0, 1e-9, 0.5, 20, 60, 1e6, 1e300, inf, nan};
    for (int code = 0; code <= 255; ++code)
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 255})
            for (double d : sizes)
                for (double h : sizes) {
                    const double v = m.TreeVolume(static_cast<SpeciesCode>(code),
                                                  static_cast<std::uint8_t>(kind), d, h);
                    EXPECT_TRUE(std::isfinite(v) && v >= 0)
                        << "TreeVolume(" << code << ", " << kind << ", " << d << ", " << h
                        << ") = " << v;
                }
}

INSTANTIATE_TEST_SUITE_P(Tables, ModelSweep,
                         ::testing::Values(SweepTable{"BuiltIn", &CoefficientTable::BuiltIn},
                                           SweepTable{"TestBlocks", &TestBlocks}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vovazed
