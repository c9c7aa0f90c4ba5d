// What every report of a computed series shows: the heading of the run, the visible columns
// (the age and the chosen characteristics) and the text of each cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "series/number_format.h"
#include "series/series.h"

namespace vovazed {

struct HeadingItem {
    std::string label;  // "Drevina:", "Bonita:", "ZU:"
    std::string value;
};

// Species, site index and, when one applies (not 0), the stocking level, labelled as the
// result dialog labels them.
std::vector<HeadingItem> SeriesHeading(const RunRequest& request, DecimalMark mark);

// The heading as one line: "Drevina: Smrek   Bonita: 30   ZU: 2.2".
std::string SeriesHeadingLine(const RunRequest& request, DecimalMark mark);

// VEK, then the columns of the chosen list labels in field order; a label that names no
// column is left out, a repeated one counts once.
std::vector<int> VisibleColumns(const std::vector<std::string>& characteristics);

// Title of a column in reports: its list label, "VEK" for the age, with the unit:
// "horná výška ZP [m]", "VEK [roky]".
std::string ColumnTitle(int column);

// Every value of the series is positive where the model gave one, so a cell of 0 (or less) is
// one it could not give. The result table and the grid keep such a cell as 0.
inline bool IsMissingValue(double value) {
    return !(value > 0);
}

// A cell as the result table stores it, with the field's decimals.
std::string CellText(const SeriesGrid& grid, int row, int column, DecimalMark mark);

// A cell of a report: as CellText, but `missing` for a characteristic the model could not give.
std::string ReportCellText(const SeriesGrid& grid, int row, int column, DecimalMark mark,
                           std::string_view missing);

// The rows a request computed: its period count, kept within the grid.
int ComputedRows(const RunRequest& request);

}  // namespace vovazed
