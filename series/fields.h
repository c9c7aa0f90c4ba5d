// The 24 columns of a growth series: field names, list labels, units and the width and
// decimals with which the result table stores them. Every report titles its columns from here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vovazed {

struct FieldInfo {
    std::string_view name;   // field of the result table
    std::string_view label;  // list label of the characteristic (empty for VEK)
    int length;              // characters in the result table
    int decimals;
    std::string_view unit;  // per hectare where the quantity is; empty for the form factor
};

inline constexpr int kColumnCount = 24;

// clang-format off
enum Column : int {
    kVEK, kHH_ZP, kHS_ZP, kDS_ZP, kN_ZP, kG_ZP, kV_KSK_ZP, kV_SSK_ZP, kV_HBK_ZP, kF_HBK_ZP,
    kHS_HP, kDS_HP, kN_HP, kG_HP, kV_HBK_HP, kBP_HBK_HP,
    kHS_PP, kDS_PP, kN_PP, kV_HBK_PP, kSUM_HBK_PP, kCOP_HBK, kCBP, kCPP,
};

inline constexpr std::array<FieldInfo, kColumnCount> kFields{{
    {"VEK", "", 3, 0, "roky"},
    {"HH_ZP", "horná výška ZP", 4, 1, "m"},
    {"HS_ZP", "stredná výška ZP", 4, 1, "m"},
    {"DS_ZP", "stredná hrúbka ZP", 4, 1, "cm"},
    {"N_ZP", "počet stromov ZP", 5, 0, "ks/ha"},
    {"G_ZP", "kruhová základňa ZP", 4, 1, "m²/ha"},
    {"V_KSK_ZP", "zásoba KSK ZP", 4, 0, "m³/ha"},
    {"V_SSK_ZP", "zásoba SSK ZP", 4, 0, "m³/ha"},
    {"V_HBK_ZP", "zásoba HBK ZP", 4, 0, "m³/ha"},
    {"F_HBK_ZP", "výtvarnica HBK ZP", 5, 3, ""},
    {"HS_HP", "stredná výška HP", 4, 1, "m"},
    {"DS_HP", "stredná hrúbka HP", 4, 1, "cm"},
    {"N_HP", "počet stromov HP", 5, 0, "ks/ha"},
    {"G_HP", "kruhová základňa HP", 4, 1, "m²/ha"},
    {"V_HBK_HP", "zásoba HBK HP", 4, 0, "m³/ha"},
    {"BP_HBK_HP", "bežný prírastok HBK HP", 4, 1, "m³/ha/rok"},
    {"HS_PP", "stredná výška PP", 4, 1, "m"},
    {"DS_PP", "stredná hrúbka PP", 4, 1, "cm"},
    {"N_PP", "počet stromov PP", 5, 0, "ks/ha"},
    {"V_HBK_PP", "zásoba HBK PP", 4, 0, "m³/ha"},
    {"SUM_HBK_PP", "suma HBK PP", 4, 0, "m³/ha"},
    {"COP_HBK", "celk.produkcia HBK", 4, 0, "m³/ha"},
    {"CBP", "celk.bežný prírastok", 4, 1, "m³/ha/rok"},
    {"CPP", "celk.priemerný prírastok", 4, 1, "m³/ha/rok"},
}};
// clang-format on

// What a column holds in words: its list label, "vek" for the age.
inline std::string FieldCaption(int column) {
    return column == kVEK ? std::string("vek")
                          : std::string(kFields[static_cast<std::size_t>(column)].label);
}

// The text followed by the column's unit in brackets, "horná výška ZP [m]"; the text alone
// where the column has no unit.
inline std::string WithUnit(std::string text, int column) {
    const std::string_view unit = kFields[static_cast<std::size_t>(column)].unit;
    if (!unit.empty()) text += " [" + std::string(unit) + "]";
    return text;
}

// Column of a list label (exact comparison), or nothing.
inline std::optional<int> ColumnOfLabel(std::string_view label) {
    for (int i = 1; i < kColumnCount; ++i)
        if (kFields[static_cast<std::size_t>(i)].label == label) return i;
    return std::nullopt;
}

}  // namespace vovazed
