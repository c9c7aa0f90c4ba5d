#include "request/stand_result.h"

#include <utility>
#include <vector>

#include "words/labels.h"

namespace vovazed::assessment {

StandResult ResultOf(const StandAssessment& assessment) {
    StandResult result;
    result.siteIndex = assessment.siteIndex;
    result.siteIndexClass = assessment.siteIndexClass;
    result.stocking = assessment.stocking;
    result.values = assessment.values;
    result.plan = assessment.plan;
    return result;
}

StandAssessment ModelAssessmentOf(const StandResult& result) {
    StandAssessment assessment;
    assessment.siteIndex = result.siteIndex;
    assessment.siteIndexClass = static_cast<int>(result.siteIndexClass);
    assessment.stocking = result.stocking;
    assessment.values = result.values;
    assessment.plan = result.plan;
    return assessment;
}

StandResult ResultOf(const TableAssessment& assessment, TablePtr table) {
    StandResult result;
    result.siteIndex = assessment.siteIndex;
    result.siteIndexClass = assessment.siteIndexClass;
    result.stocking = assessment.stocking;
    result.values = assessment.values;
    result.table = std::move(table);
    return result;
}

Outcome<StandResult> AssessStand(const TablePtr& table, const StandInput& stand,
                                 DecimalMark slovakMark) {
    const Outcome<TableAssessment> outcome = AssessStand(*table, stand, slovakMark);
    if (!outcome) return outcome.Failure();
    StandResult result = ResultOf(outcome.Value(), table);
    if (stand.stocking) result.stocking = *stand.stocking + 0.0;
    // A printed table's secondary stand is the removal at the row's age, the five years before
    // it: the next ten years are the rows five and ten years on.
    const std::vector<int> ages = table->Ages();
    result.plan = PlanOf(
        PlanStandOf(stand), result.stocking,
        [&](int column, int age) -> std::optional<double> {
            if (age == stand.age) return result.values[static_cast<std::size_t>(column)];
            const Outcome<std::optional<double>> v =
                TableValue(*table, column, result.siteIndex, age);
            return v ? v.Value() : std::nullopt;
        },
        {stand.age + 5, stand.age + 10}, ages.empty() ? stand.age : ages.back());
    return result;
}

Outcome<StandResult> AssessStand(const ReferenceGrids& grids, const TableCache* tables,
                                 const StandInput& stand, DecimalMark slovakMark) {
    if (!stand.table.empty()) {
        if (tables == nullptr)
            return Error{ErrorKind::kWrongArgument, "no yield tables are offered here",
                         "Tabuľky sa tu neponúkajú."};
        const Outcome<TablePtr> table = tables->Table(stand.table);
        if (!table) return table.Failure();
        return AssessStand(table.Value(), stand, slovakMark);
    }
    const Outcome<StandAssessment> model = AssessStand(grids, stand, slovakMark);
    if (model) return ResultOf(model.Value());
    // A level is the model's: a table has none to offer.
    if (tables == nullptr || model.Failure().kind != ErrorKind::kNotComputable ||
        stand.variant.level != 0)
        return model.Failure();
    const Outcome<std::optional<TablePtr>> table = tables->TableOfSpecies(stand.species);
    if (!table) return table.Failure();
    if (!table.Value()) return model.Failure();
    return AssessStand(*table.Value(), stand, slovakMark);
}

TablePtr TableOfStand(const ReferenceGrids& grids, const TableCache& tables,
                      const StandInput& stand) {
    if (!stand.table.empty()) {
        const Outcome<TablePtr> table = tables.Table(stand.table);
        return table ? table.Value() : nullptr;
    }
    if (FindSpecies(stand.species) == nullptr || grids.Table().CanCompute(stand.species) ||
        stand.variant.level != 0)
        return nullptr;
    const Outcome<std::optional<TablePtr>> served = tables.TableOfSpecies(stand.species);
    return served && served.Value() ? *served.Value() : nullptr;
}

std::string TabulatedNote(const StandResult& result, Language language) {
    if (!result.Tabulated()) return {};
    return language == Language::kSlovak ? label::TabulatedText(result.table->Name())
                                         : "tabulated: " + result.table->Name();
}

}  // namespace vovazed::assessment
