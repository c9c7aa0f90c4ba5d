/*
 * Builds the curves of a height chart: one per even site index of the stand's species, and the
 * stand's own curve once it has an assessment result.
 */
#include "assessment/fan.h"

namespace vovazed::assessment {

FanCurves SiteIndexFanCurves(const ReferenceGrids& grids, const StandInput& stand,
                             const std::optional<StandAssessment>& result) {
    FanCurves fan;
    fan.column = HeightColumn(stand.heightKind);
    const SpeciesInfo* species = FindSpecies(stand.species);
    // These checks come before any grid is asked for; a stand that fails them gets a fan with only
    // the column set.
    if (species == nullptr || stand.variant.level < 0 || stand.variant.level > 3 ||
        (stand.variant.level > 0 && !species->differentiatedTables) ||
        !grids.Table().CanCompute(stand.species))
        return fan;
    // A range of 15 to 21 gives the classes 16, 18 and 20.
    for (int s = species->minSiteIndex; s <= species->maxSiteIndex; ++s)
        if (s % 2 == 0)
            fan.classes.push_back({s, ChartSegments(grids.Grid(stand.species, stand.variant, s),
                                                    kGridPeriods, fan.column)});
    if (!result) return fan;
    bool open = false;
    for (int age = kMinAge; age <= kMaxAge; age += 5) {
        const auto height = InterpolatedHeight(grids, stand.species, stand.variant,
                                               stand.heightKind, result->siteIndex, age);
        // A failure and a missing height both end the current piece, so the next height starts a
        // new one and no line spans the gap.
        if (!height || !height.Value()) {
            open = false;
            continue;
        }
        if (!open) fan.standCurve.emplace_back();
        fan.standCurve.back().push_back({static_cast<double>(age), *height.Value()});
        open = true;
    }
    return fan;
}

}  // namespace vovazed::assessment
