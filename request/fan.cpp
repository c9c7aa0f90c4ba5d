/*
 * Builds the curves of a fan from one of two sources, the model's reference grids or a yield
 * table. StandFan picks the source and hands the work to one of the other two functions, which
 * return a partly filled result when there is nothing to draw. A curve is a list of segments, so
 * an age without a value breaks the line instead of being bridged.
 */
#include "request/fan.h"

#include <cmath>
#include <utility>

namespace vovazed::assessment {

FanCurves SiteIndexFanCurves(const ReferenceGrids& grids, const StandInput& stand,
                             std::optional<double> siteIndex) {
    FanCurves fan;
    fan.column = HeightColumn(stand.heightKind);
    const SpeciesInfo* species = FindSpecies(stand.species);
    // The column is set before this return, so the caller gets it even without classes. A level
    // above 0 also needs a species with differentiated tables.
    if (species == nullptr || stand.variant.level < 0 || stand.variant.level > 3 ||
        (stand.variant.level > 0 && !species->differentiatedTables) ||
        !grids.Table().CanCompute(stand.species))
        return fan;
    for (int s = species->minSiteIndex; s <= species->maxSiteIndex; ++s)
        if (s % 2 == 0)
            fan.classes.push_back({s,
                                   ChartSegments(grids.Grid(stand.species, stand.variant, s),
                                                 kGridPeriods, fan.column),
                                   static_cast<double>(s)});
    if (!siteIndex) return fan;
    bool open = false;
    for (int age = kMinAge; age <= kMaxAge; age += 5) {
        const auto height = InterpolatedHeight(grids, stand.species, stand.variant,
                                               stand.heightKind, *siteIndex, age);
        if (!height || !height.Value()) {
            // Closing the segment makes the next age with a height start a new one: heights at 5,
            // 10 and 20 but none at 15 give one segment for 5 and 10 and another for 20. A gap
            // before the first height adds no empty segment.
            open = false;
            continue;
        }
        if (!open) fan.standCurve.emplace_back();
        fan.standCurve.back().push_back({static_cast<double>(age), *height.Value()});
        open = true;
    }
    return fan;
}

FanCurves TableFanCurves(const TabulatedTable& table, HeightKind kind,
                         std::optional<double> siteIndex) {
    FanCurves fan;
    const std::optional<int> column = table.HeightColumnOf(kind);
    fan.column = column.value_or(HeightColumn(kind));
    const std::vector<int> ages = table.Ages();
    if (!ages.empty()) fan.lastAge = ages.back();
    if (!column) return fan;
    // A curve through the ages that have a value; a gap where one has none.
    const auto curve = [&](const auto& valueAt) {
        std::vector<ChartSegment> segments;
        bool open = false;
        for (const int age : ages) {
            const std::optional<double> value = valueAt(age);
            if (!value) {
                open = false;
                continue;
            }
            if (!open) segments.emplace_back();
            segments.back().push_back({static_cast<double>(age), *value});
            open = true;
        }
        return segments;
    };
    // The whole-number class loses the fraction, so 5.1 becomes 5 and two close classes can share
    // a number; classValue keeps them apart.
    for (int i = 0; i < table.ClassCount(); ++i)
        fan.classes.push_back({static_cast<int>(std::lround(table.ClassValue(i))),
                               curve([&](int age) { return table.ClassCurve(i, *column, age); }),
                               table.ClassValue(i)});
    if (!siteIndex) return fan;
    fan.standCurve = curve([&](int age) -> std::optional<double> {
        const auto value = TableValue(table, *column, *siteIndex, age);
        return value ? value.Value() : std::nullopt;
    });
    return fan;
}

FanCurves StandFan(const ReferenceGrids& grids, const TableCache* tables, const StandInput& stand,
                   const StandResult* result) {
    std::optional<double> siteIndex;
    TablePtr table;
    // A given assessment decides alone: when it holds no table the model's grids are drawn and
    // `tables` is not searched. Without an assessment there is no site index and so no stand
    // curve.
    if (result != nullptr) {
        siteIndex = result->siteIndex;
        table = result->table;
    } else if (tables != nullptr) {
        table = TableOfStand(grids, *tables, stand);
    }
    if (!table) return SiteIndexFanCurves(grids, stand, siteIndex);
    FanCurves fan = TableFanCurves(*table, stand.heightKind, siteIndex);
    fan.table = std::move(table);
    return fan;
}

}  // namespace vovazed::assessment
