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

template <auto F>
double WithoutLevel(const GrowthModel& m, SpeciesCode sp, SiteIndex s, Age a, StockingLevel) {
    return static_cast<double>((m.*F)(sp, s, a));
}

template <auto F>
double WithLevel(const GrowthModel& m, SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) {
    return static_cast<double>((m.*F)(sp, s, a, l));
}

inline const std::array<Characteristic, 19> kCharacteristics{{
    {"CalcHH_ZP", false, &WithoutLevel<&GrowthModel::CalcHH_ZP>},
    {"CalcHS_ZP", false, &WithoutLevel<&GrowthModel::CalcHS_ZP>},
    {"CalcDS_ZP", false, &WithoutLevel<&GrowthModel::CalcDS_ZP>},
    {"CalcN_ZP", true, &WithLevel<&GrowthModel::CalcN_ZP>},
    {"CalcG_ZP", true, &WithLevel<&GrowthModel::CalcG_ZP>},
    {"CalcV_KSK_ZP", true, &WithLevel<&GrowthModel::CalcV_KSK_ZP>},
    {"CalcV_SSK_ZP", true, &WithLevel<&GrowthModel::CalcV_SSK_ZP>},
    {"CalcV_HBK_ZP", true, &WithLevel<&GrowthModel::CalcV_HBK_ZP>},
    {"CalcF_HBK_ZP", true, &WithLevel<&GrowthModel::CalcF_HBK_ZP>},
    {"CalcHS_HP", false, &WithoutLevel<&GrowthModel::CalcHS_HP>},
    {"CalcDS_HP", false, &WithoutLevel<&GrowthModel::CalcDS_HP>},
    {"CalcN_HP", true, &WithLevel<&GrowthModel::CalcN_HP>},
    {"CalcG_HP", true, &WithLevel<&GrowthModel::CalcG_HP>},
    {"CalcV_HBK_HP", true, &WithLevel<&GrowthModel::CalcV_HBK_HP>},
    {"CalcHS_PP", false, &WithoutLevel<&GrowthModel::CalcHS_PP>},
    {"CalcDS_PP", false, &WithoutLevel<&GrowthModel::CalcDS_PP>},
    {"CalcN_PP", true, &WithLevel<&GrowthModel::CalcN_PP>},
    {"CalcG_PP", true, &WithLevel<&GrowthModel::CalcG_PP>},
    {"CalcV_HBK_PP", true, &WithLevel<&GrowthModel::CalcV_HBK_PP>},
}};

// The stocking levels a run can pass: none, the three levels and the two species defaults.
inline constexpr std::array<StockingLevel, 6> kStockingLevels{0, 1, 2, 2.2, 2.9, 3};

}  // namespace vovazed
