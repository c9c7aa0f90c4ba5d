// The 24 columns of a growth series: field names, list labels and the width and decimals
// with which the result table stores them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vovazed {

struct FieldInfo {
    std::string_view name;   // field of the result table
    std::string_view label;  // list label of the characteristic (empty for VEK)
    int length;              // characters in the result table
    int decimals;
};

inline constexpr int kColumnCount = 24;

// clang-format off
enum Column : int {
    kVEK, kHH_ZP, kHS_ZP, kDS_ZP, kN_ZP, kG_ZP, kV_KSK_ZP, kV_SSK_ZP, kV_HBK_ZP, kF_HBK_ZP,
    kHS_HP, kDS_HP, kN_HP, kG_HP, kV_HBK_HP, kBP_HBK_HP,
    kHS_PP, kDS_PP, kN_PP, kV_HBK_PP, kSUM_HBK_PP, kCOP_HBK, kCBP, kCPP,
};

inline constexpr std::array<FieldInfo, kColumnCount> kFields{{
    {"VEK", "", 3, 0},
    {"HH_ZP", "horná výška ZP", 4, 1},
    {"HS_ZP", "stredná výška ZP", 4, 1},
    {"DS_ZP", "stredná hrúbka ZP", 4, 1},
    {"N_ZP", "počet stromov ZP", 5, 0},
    {"G_ZP", "kruhová základňa ZP", 4, 1},
    {"V_KSK_ZP", "zásoba KSK ZP", 4, 0},
    {"V_SSK_ZP", "zásoba SSK ZP", 4, 0},
    {"V_HBK_ZP", "zásoba HBK ZP", 4, 0},
    {"F_HBK_ZP", "výtvarnica HBK ZP", 5, 3},
    {"HS_HP", "stredná výška HP", 4, 1},
    {"DS_HP", "stredná hrúbka HP", 4, 1},
    {"N_HP", "počet stromov HP", 5, 0},
    {"G_HP", "kruhová základňa HP", 4, 1},
    {"V_HBK_HP", "zásoba HBK HP", 4, 0},
    {"BP_HBK_HP", "bežný prírastok HBK HP", 4, 1},
    {"HS_PP", "stredná výška PP", 4, 1},
    {"DS_PP", "stredná hrúbka PP", 4, 1},
    {"N_PP", "počet stromov PP", 5, 0},
    {"V_HBK_PP", "zásoba HBK PP", 4, 0},
    {"SUM_HBK_PP", "suma HBK PP", 4, 0},
    {"COP_HBK", "celk.produkcia HBK", 4, 0},
    {"CBP", "celk.bežný prírastok", 4, 1},
    {"CPP", "celk.priemerný prírastok", 4, 1},
}};
// clang-format on

// Column of a list label (exact comparison), or nothing.
inline std::optional<int> ColumnOfLabel(std::string_view label) {
    for (int i = 1; i < kColumnCount; ++i)
        if (kFields[static_cast<std::size_t>(i)].label == label) return i;
    return std::nullopt;
}

}  // namespace vovazed
