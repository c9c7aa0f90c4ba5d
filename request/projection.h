// A stand's own growth table: the rows from its age on at its site index, scaled by its
// stocking, as every front end shows and exports it (projection_text.h).
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "assessment/assessment.h"
#include "assessment/reference_grids.h"
#include "request/stand_result.h"
#include "series/fields.h"

namespace vovazed::assessment {

// One row of a stand's own growth table per five-year step from its age: the table's values at
// its site index, the per-hectare quantities (stem numbers, basal areas, volumes, increments:
// the columns whose unit is per hectare) times its stocking; heights, diameters and the form
// factor as the table gives them.
struct ProjectionRow {
    std::array<std::optional<double>, kColumnCount> values;  // VEK first; none = no value
};

// Whether a column is scaled by the stocking in a stand's growth table.
bool ScalesWithStocking(int column);

// The growth table of an assessed stand from its age to 175, at most `periods` rows (1 to 35).
// An error when it has no stocking, or when it was assessed on a yield table (the growth table
// is made on the model's tables only).
Outcome<std::vector<ProjectionRow>> ProjectStand(const ReferenceGrids& grids,
                                                 const StandInput& stand,
                                                 const StandResult& assessment, int periods = 35);

}  // namespace vovazed::assessment
