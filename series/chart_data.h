// The curves of a growth chart: the chosen characteristics against age, grouped by unit so
// that each group gets an axis of its own, with the cells the model could not give left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "series/series_report.h"

namespace vovazed {

// In panel order.
enum class UnitGroup {
    kHeight,
    kDiameter,
    kStemNumber,
    kBasalArea,
    kVolume,
    kIncrement,
    kFormFactor
};

UnitGroup UnitGroupOf(int column);  // column 1 to 23

struct UnitGroupText {
    std::string_view title;  // of the panel
    std::string axis;        // of its value axis, with the unit of its columns
};
UnitGroupText TextOf(UnitGroup group);

struct ChartPoint {
    double age;
    double value;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A run of consecutive ages with values; a line breaks where a cell is missing.
using ChartSegment = std::vector<ChartPoint>;

struct ChartLine {
    int column;
    std::string label;                   // list label
    std::vector<ChartSegment> segments;  // empty when the column has no value at all
};

struct ChartPanel {
    UnitGroup group;
    std::vector<ChartLine> lines;  // in field order
};

// A cell the model could not give (see IsMissingValue) becomes a break in the line, never a
// drop to zero.
std::vector<ChartSegment> ChartSegments(const SeriesGrid& grid, int rows, int column);

// One panel per unit group that has a chosen characteristic, in group order; the age column
// and columns outside 1 to 23 are ignored.
std::vector<ChartPanel> BuildChartPanels(const SeriesGrid& grid, int rows,
                                         const std::vector<int>& columns);

}  // namespace vovazed
