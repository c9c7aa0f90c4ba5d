/*
 * Turns a computed grid into chart panels made of unbroken line segments. BuildChartPanels cleans
 * the list of chosen columns, assigns each to a panel through UnitGroupOf and lets ChartSegments
 * cut its values into runs. TextOf is separate: a panel carries its group, from which the titles
 * can be fetched. Nothing is kept between calls.
 */
#include "series/chart_data.h"

#include <algorithm>

namespace vovazed {

UnitGroup UnitGroupOf(int column) {
    switch (column) {
        case kHH_ZP:
        case kHS_ZP:
        case kHS_HP:
        case kHS_PP:
            return UnitGroup::kHeight;
        case kDS_ZP:
        case kDS_HP:
        case kDS_PP:
            return UnitGroup::kDiameter;
        case kN_ZP:
        case kN_HP:
        case kN_PP:
            return UnitGroup::kStemNumber;
        case kG_ZP:
        case kG_HP:
            return UnitGroup::kBasalArea;
        case kBP_HBK_HP:
        case kCBP:
        case kCPP:
            return UnitGroup::kIncrement;
        case kF_HBK_ZP:
            return UnitGroup::kFormFactor;
        // Takes every column not listed above, the age column and numbers out of range too, so
        // callers filter first. A new column with another unit needs a case of its own.
        default:
            return UnitGroup::kVolume;
    }
}

UnitGroupText TextOf(UnitGroup group) {
    // The columns of a group share their unit; the axis takes it from one of them.
    switch (group) {
        case UnitGroup::kHeight:
            return {"Výšky", WithUnit("výška", kHS_ZP)};
        case UnitGroup::kDiameter:
            return {"Hrúbky", WithUnit("hrúbka", kDS_ZP)};
        case UnitGroup::kStemNumber:
            return {"Počty stromov", WithUnit("počet stromov", kN_ZP)};
        case UnitGroup::kBasalArea:
            return {"Kruhové základne", WithUnit("kruhová základňa", kG_ZP)};
        case UnitGroup::kVolume:
            return {"Zásoby a produkcia", WithUnit("objem", kV_HBK_ZP)};
        case UnitGroup::kIncrement:
            return {"Prírastky", WithUnit("prírastok", kCBP)};
        case UnitGroup::kFormFactor:
            return {"Výtvarnica", WithUnit("výtvarnica", kF_HBK_ZP)};
    }
    // Reached only with a value outside the enumeration; both texts are then empty.
    return {};
}

std::vector<ChartSegment> ChartSegments(const SeriesGrid& grid, int rows, int column) {
    std::vector<ChartSegment> segments;
    bool open = false;
    // The clamp keeps the row below kMaxPeriods whatever the caller passes; a negative count gives
    // no segments.
    for (int r = 0; r < std::clamp(rows, 0, kMaxPeriods); ++r) {
        const double value = grid(r, column);
        if (IsMissingValue(value)) {
            open = false;
            continue;
        }
        // A segment is created only when a value is at hand, so none is ever empty. The values 3,
        // missing, 5, 6 give one segment of one point and one of two.
        if (!open) segments.emplace_back();
        segments.back().push_back({grid(r, kVEK), value});
        open = true;
    }
    return segments;
}

std::vector<ChartPanel> BuildChartPanels(const SeriesGrid& grid, int rows,
                                         const std::vector<int>& columns) {
    std::vector<int> sorted;
    for (int c : columns)
        if (c > kVEK && c < kColumnCount) sorted.push_back(c);
    // unique drops only neighbouring duplicates, hence the sort first: 5, 3, 5 becomes 3, 5. It
    // also puts the lines of a panel in field order.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    std::vector<ChartPanel> panels;
    // kFormFactor is the loop's end and must stay the last enumerator; a group added after it
    // would get no panel.
    for (int g = 0; g <= static_cast<int>(UnitGroup::kFormFactor); ++g) {
        ChartPanel panel{static_cast<UnitGroup>(g), {}};
        for (int c : sorted)
            if (UnitGroupOf(c) == panel.group)
                panel.lines.push_back({c, std::string(kFields[static_cast<std::size_t>(c)].label),
                                       ChartSegments(grid, rows, c)});
        if (!panel.lines.empty()) panels.push_back(std::move(panel));
    }
    return panels;
}

}  // namespace vovazed
