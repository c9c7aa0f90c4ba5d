// Test support for the growth model: the synthetic coefficient blocks and the nineteen
// characteristic functions behind one signature, for tests that treat them alike.
#pragma once

#include <array>

#include "model/coefficient_file.h"
#include "model/growth_model.h"

namespace vovazed {

// The built-in table plus the synthetic blocks of tests/data (made-up values, not
// growth-table coefficients), loaded once.
inline const CoefficientTable& TestBlocks() {
    static const CoefficientTable table = LoadCoefficientFile(VOVAZED_TEST_DATA "/test_blocks.csv");
    return table;
}

struct Characteristic {
    const char* name;
    bool takesLevel;  // the functions without a stocking level ignore the last argument
    double (*eval)(const GrowthModel&, SpeciesCode, SiteIndex, Age, StockingLevel);
};

#define VOVAZED_WITHOUT_LEVEL(f)                                                       \
    Characteristic {                                                                   \
        #f, false, [](const GrowthModel& m, SpeciesCode sp, SiteIndex s, Age a,        \
                      StockingLevel) -> double { return m.f(sp, s, a); }               \
    }
#define VOVAZED_WITH_LEVEL(f)                                                          \
    Characteristic {                                                                   \
        #f, true, [](const GrowthModel& m, SpeciesCode sp, SiteIndex s, Age a,         \
                     StockingLevel l) -> double { return m.f(sp, s, a, l); }           \
    }

inline const std::array<Characteristic, 19> kCharacteristics{{
    VOVAZED_WITHOUT_LEVEL(CalcHH_ZP), VOVAZED_WITHOUT_LEVEL(CalcHS_ZP),
    VOVAZED_WITHOUT_LEVEL(CalcDS_ZP), VOVAZED_WITH_LEVEL(CalcN_ZP),
    VOVAZED_WITH_LEVEL(CalcG_ZP),     VOVAZED_WITH_LEVEL(CalcV_KSK_ZP),
    VOVAZED_WITH_LEVEL(CalcV_SSK_ZP), VOVAZED_WITH_LEVEL(CalcV_HBK_ZP),
    VOVAZED_WITH_LEVEL(CalcF_HBK_ZP), VOVAZED_WITHOUT_LEVEL(CalcHS_HP),
    VOVAZED_WITHOUT_LEVEL(CalcDS_HP), VOVAZED_WITH_LEVEL(CalcN_HP),
    VOVAZED_WITH_LEVEL(CalcG_HP),     VOVAZED_WITH_LEVEL(CalcV_HBK_HP),
    VOVAZED_WITHOUT_LEVEL(CalcHS_PP), VOVAZED_WITHOUT_LEVEL(CalcDS_PP),
    VOVAZED_WITH_LEVEL(CalcN_PP),     VOVAZED_WITH_LEVEL(CalcG_PP),
    VOVAZED_WITH_LEVEL(CalcV_HBK_PP),
}};

#undef VOVAZED_WITHOUT_LEVEL
#undef VOVAZED_WITH_LEVEL

// The stocking levels a run can pass: none, the three levels and the two species defaults.
inline constexpr std::array<StockingLevel, 6> kStockingLevels{0, 1, 2, 2.2, 2.9, 3};

}  // namespace vovazed
