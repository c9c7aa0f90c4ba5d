// The curves of the site-index fan: the height curve of every site-index class of a species
// and, for an assessed stand, the curve at its own site index.
#pragma once

#include <optional>
#include <vector>

#include "assessment/assessment.h"
#include "request/stand_result.h"
#include "series/chart_data.h"
#include "tables/table_assessment.h"

namespace vovazed::assessment {

struct FanClass {
    int siteIndex = 0;
    std::vector<ChartSegment> segments;  // the measured height kind against age, 5 to 175
    double classValue = 0;               // a yield table's class (5.1); the site index else
};

struct FanCurves {
    int column = kHS_ZP;                   // HS_ZP or HH_ZP: the height the stand gives
    std::vector<FanClass> classes;         // every even site index of the range, lowest first
    std::vector<ChartSegment> standCurve;  // at the stand's site index; empty without one
    int lastAge = kMaxAge;                 // the last age of the curves
    TablePtr table;                        // the yield table drawn (StandFan); null: the model's
};

// The curves for the stand's species, variant and height kind; no classes where the species
// cannot be computed. `siteIndex` is the stand's, if it has been assessed.
FanCurves SiteIndexFanCurves(const ReferenceGrids& grids, const StandInput& stand,
                             std::optional<double> siteIndex);

// The same on a yield table: every tabulated class over the table's ages (a gap where a class
// has no value), and the curve at the stand's class value `siteIndex`, if it has one. No
// classes where the table gives no height of the stand's kind.
FanCurves TableFanCurves(const TabulatedTable& table, HeightKind kind,
                         std::optional<double> siteIndex);

// The fan every front end draws for a stand: of the table its result was assessed on, else of
// the table that would serve it (TableOfStand), else of the model's tables. `result` is the
// stand's assessment, if it has one; `tables` may be null (the model's tables only).
FanCurves StandFan(const ReferenceGrids& grids, const TableCache* tables, const StandInput& stand,
                   const StandResult* result);

}  // namespace vovazed::assessment
