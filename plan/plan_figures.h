// What a management plan writes down for a species' part of a stand, and why a figure is
// missing. Below the assessment rule: a result carries its plan, and the rule on the model's
// tables and on a yield table both fill it through PlanOf.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/message_text.h"
#include "model/species.h"
#include "plan/function_ref.h"
#include "series/fields.h"
#include "series/number_format.h"
#include "words/labels.h"

namespace vovazed::assessment {

using vovazed::Language;

// Why a planner's figure is missing: only what the reason depends on, so that a batch of a
// million stands words a reason only where it writes one, in the one language it writes.
struct MissingReason {
    enum class Kind : std::uint8_t {
        kNoStocking,        // neither a stocking nor a basal area was given
        kNoTableBasalArea,  // a basal area was given, but the table has no G_ZP at `age`
        kNoValue,           // the table gives no `column` at `age`
        kTableEnds,         // the thinning needs the secondary stand at `age`, past `lastAge`
        kNoArea,            // the part needs the stand's area
    };
    Kind kind = Kind::kNoArea;
    int column = 0;   // kNoValue
    int age = 0;      // kNoTableBasalArea, kNoValue, kTableEnds
    int lastAge = 0;  // kTableEnds

    // The reason as a person reads it; Append adds it to `out`.
    std::string Text(Language language) const;
    void Append(std::string& out, Language language) const;

    // Equal reasons read the same, and different ones differently.
    bool operator==(const MissingReason&) const = default;
};

// A planner's figure and, when it has none, why.
struct Figure {
    std::optional<double> value;
    std::optional<MissingReason> missing;  // set exactly when value is not
};

// What a management plan writes down for a species' part of a stand, from the table's values
// at the stand's age and site index times its stocking: per hectare, and for the part
// (per hectare × share / 100 × area; none without an area).
//   growing stock  V_HBK_ZP × stocking                                     m³/ha, m³
//   increment      CBP × stocking                                          m³/ha/rok, m³/rok
//   thinning       V_HBK_PP of the two five-year periods of the next ten years × stocking
//                  (ThinningAges)                                          m³/ha, m³
struct PlanFigures {
    Figure growingStockHa, growingStock;
    Figure incrementHa, increment;
    Figure thinningHa, thinning;
};

// The plan's figures by name, as the command line's json, the batch's columns and the
// windows show them; one decimal in the batch and the tables.
struct PlanFigureInfo {
    std::string_view name;
    std::string_view label;  // Slovak
    std::string_view unit;
    Figure PlanFigures::*figure;
};
inline constexpr std::array<PlanFigureInfo, 6> kPlanFigures{{
    {"growing_stock_ha", label::kGrowingStockHa, "m³/ha", &PlanFigures::growingStockHa},
    {"growing_stock", label::kGrowingStock, "m³", &PlanFigures::growingStock},
    {"increment_ha", label::kIncrementHa, "m³/ha/rok", &PlanFigures::incrementHa},
    {"increment", label::kIncrement, "m³/rok", &PlanFigures::increment},
    {"thinning_ha", label::kThinningHa, "m³/ha", &PlanFigures::thinningHa},
    {"thinning", label::kThinning, "m³", &PlanFigures::thinning},
}};
inline constexpr int kPlanDecimals = 1;

// Why figures of the plan are missing, each reason once, joined by "; "; the reasons of a
// part whose per-hectare figure is there (no area) only with `withArea`. AppendPlanNotes adds
// them to `out`.
std::string PlanNotes(const PlanFigures& plan, Language language, bool withArea = false);
void AppendPlanNotes(std::string& out, const PlanFigures& plan, Language language,
                     bool withArea = false);

// What the plan reads of a measured stand: its age, whether a basal area was measured (which
// tells why a stocking is missing), the species' share and the stand's area.
struct PlanStand {
    int age = 0;
    bool basalAreaGiven = false;
    double share = 100;          // %
    std::optional<double> area;  // ha
};

// Why a stand has no stocking: none given, or the table gives no basal area at its age.
MissingReason NoStocking(const PlanStand& stand);

// The plan's figures of a stand from the values its table gives at the stand's site index
// (`value(column, age)`, nullopt: none), the ages whose V_HBK_PP make the next ten years'
// thinning, and the table's last age.
PlanFigures PlanOf(const PlanStand& stand, const std::optional<double>& stocking,
                   FunctionRef<std::optional<double>(int column, int age)> value,
                   const std::array<int, 2>& thinningAges, int lastAge);

// The two ages whose V_HBK_PP make up the thinning of the ten years after age A. The model's
// secondary stand of age A is, for species 1, 2, 3, 4, 6 and 8, what leaves in the five years
// after A: A and A + 5. For 5, 7, 9, 10, 11, 12 and 13 it is what left in the five years
// before A: A + 5 and A + 10.
std::array<int, 2> ThinningAges(SpeciesCode species, int age);

// "123.4 m³", or "–" followed by the reason in brackets.
std::string FigureText(const PlanFigureInfo& info, const Figure& figure, DecimalMark mark);

// --- PlanOf inline: the rule calls it for every stand of a batch, and inlined there the values
// it asks for are read in place rather than through a call each ---

namespace plan_detail {

inline Figure Missing(const MissingReason& why) {
    return Figure{std::nullopt, why};
}

// The per-hectare figure: the value times the stocking.
inline Figure PerHectare(const std::optional<double>& value,
                         const std::optional<MissingReason>& lacking, const PlanStand& stand,
                         const std::optional<double>& stocking) {
    if (lacking) return Missing(*lacking);
    if (!stocking) return Missing(NoStocking(stand));
    return Figure{*value * *stocking, std::nullopt};
}

// The species' part of the stand.
inline Figure Part(const Figure& perHectare, const PlanStand& stand) {
    if (!perHectare.value) return perHectare;
    if (!stand.area) return Missing({MissingReason::Kind::kNoArea});
    return Figure{*perHectare.value * stand.share / 100 * *stand.area, std::nullopt};
}

}  // namespace plan_detail

inline PlanFigures PlanOf(const PlanStand& stand, const std::optional<double>& stocking,
                          FunctionRef<std::optional<double>(int column, int age)> value,
                          const std::array<int, 2>& thinningAges, int lastAge) {
    using plan_detail::Missing;
    using plan_detail::Part;
    using plan_detail::PerHectare;
    const auto tableValue = [&](int column, int age, std::optional<double>& v) {
        v = value(column, age);
        return v ? std::nullopt
                 : std::optional<MissingReason>({MissingReason::Kind::kNoValue, column, age});
    };
    PlanFigures plan;
    std::optional<double> v;
    std::optional<MissingReason> lacking = tableValue(kV_HBK_ZP, stand.age, v);
    plan.growingStockHa = PerHectare(v, lacking, stand, stocking);
    lacking = tableValue(kCBP, stand.age, v);
    plan.incrementHa = PerHectare(v, lacking, stand, stocking);

    const std::array<int, 2>& ages = thinningAges;
    std::optional<double> thinning;
    if (ages[1] > lastAge) {
        lacking = MissingReason{MissingReason::Kind::kTableEnds, 0, ages[1], lastAge};
    } else {
        std::optional<double> first, second;
        lacking = tableValue(kV_HBK_PP, ages[0], first);
        if (!lacking) lacking = tableValue(kV_HBK_PP, ages[1], second);
        if (!lacking) thinning = *first + *second;
    }
    plan.thinningHa = PerHectare(thinning, lacking, stand, stocking);

    plan.growingStock = Part(plan.growingStockHa, stand);
    plan.increment = Part(plan.incrementHa, stand);
    plan.thinning = Part(plan.thinningHa, stand);
    return plan;
}

}  // namespace vovazed::assessment
