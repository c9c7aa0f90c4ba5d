/*
 * Computes a stand's growth table by reading the model's range at one fixed site index for age
 * after age. ProjectStand turns down yield-table assessments, stands that fail their check, period
 * counts out of range and a missing stocking before it builds a row, then asks ScalesWithStocking
 * which values to multiply.
 */
#include "request/projection.h"

#include <string>
#include <string_view>

#include "request/request.h"
#include "words/catalogue.h"

namespace vovazed::assessment {

bool ScalesWithStocking(int column) {
    // Column 0, the age, and indexes outside the table are ruled out before kFields is read.
    return column > 0 && column < kColumnCount &&
           kFields[static_cast<std::size_t>(column)].unit.find("/ha") != std::string_view::npos;
}

Outcome<std::vector<ProjectionRow>> ProjectStand(const ReferenceGrids& grids,
                                                 const StandInput& stand,
                                                 const StandResult& assessment, int periods) {
    if (assessment.Tabulated()) return WrongArgument(words::Word::kProjectionOnModelOnly);
    if (auto e = CheckStand(grids.Table(), stand)) return *e;
    if (periods < 1 || periods > kGridPeriods)
        return WrongArgument(words::Word::kPeriodsOutside,
                             {std::to_string(periods), std::to_string(kGridPeriods)});
    if (!assessment.stocking) {
        const MissingReason why = NoStocking(PlanStandOf(stand));
        return Error{ErrorKind::kWrongArgument,
                     "the stand's growth table needs its stocking: " + why.Text(Language::kEnglish),
                     "Rastová tabuľka porastu potrebuje jeho zakmenenie: " +
                         why.Text(Language::kSlovak) + "."};
    }
    const GridRange range = grids.CatalogueRange(stand.species, stand.variant);
    std::vector<ProjectionRow> rows;
    // Steps from the stand's own age, not from a multiple of five: with a last age of 175, age 163
    // gives at most the rows 163, 168 and 173.
    for (int age = stand.age; age <= kMaxAge && static_cast<int>(rows.size()) < periods; age += 5) {
        ProjectionRow& row = rows.emplace_back();
        row.values[kVEK] = age;
        for (int c = 1; c < kColumnCount; ++c) {
            std::optional<double> v = Interpolate(range, c, assessment.siteIndex, age);
            // A missing value stays missing; 500 per hectare at stocking 0.8 becomes 400.
            if (v && ScalesWithStocking(c)) *v *= *assessment.stocking;
            row.values[static_cast<std::size_t>(c)] = v;
        }
    }
    return rows;
}

}  // namespace vovazed::assessment
