// What the assessment tests share: the reference grids of the built-in and the synthetic
// coefficients, and a whole series computed straight through ComputeSeries.
#pragma once

#include "assessment/assessment.h"
#include "model/growth_model.h"
#include "model_test_support.h"
#include "series/series.h"

namespace vovazed::test {

using assessment::ReferenceGrids;

inline const ReferenceGrids& BuiltInGrids() {
    static const ReferenceGrids grids;
    return grids;
}

inline const ReferenceGrids& TestBlockGrids() {
    static const ReferenceGrids grids(TestBlocks());
    return grids;
}

inline SeriesGrid Series(SpeciesCode species, int level, int siteIndex,
                         const CoefficientTable& table = CoefficientTable::BuiltIn()) {
    RunRequest request;
    request.species = species;
    request.siteIndex = siteIndex;
    request.startAge = 5;
    request.periodCount = 35;
    request.stockingLevel = RunStockingLevel(species, level > 0, level - 1);
    const GrowthModel model(table);
    return ComputeSeries(model, request);
}

// The row of an age in such a series.
inline int RowOfAge(int age) {
    return (age - 5) / 5;
}

}  // namespace vovazed::test
