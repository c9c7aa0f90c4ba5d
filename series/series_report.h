// What every report of a computed series shows: the heading of the run, the visible columns
// (the age and the chosen characteristics) and the text of each cell.
#pragma once

#include <string>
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

// Title of a column in reports: its list label, "VEK" for the age.
std::string ColumnTitle(int column);

// A cell as the result table stores it, with the field's decimals.
std::string CellText(const SeriesGrid& grid, int row, int column, DecimalMark mark);

// The rows a request computed: its period count, kept within the grid.
int ComputedRows(const RunRequest& request);

}  // namespace vovazed
