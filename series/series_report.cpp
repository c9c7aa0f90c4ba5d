/*
 * Supplies the texts of a report on a computed series: the run's heading, column titles and cells.
 * VisibleColumns picks the column numbers that the title and cell functions take, and ComputedRows
 * gives the number of rows to show. The functions keep no state and leave the grid unchanged.
 */
#include "series/series_report.h"

#include <algorithm>

namespace vovazed {

std::vector<HeadingItem> SeriesHeading(const RunRequest& request, DecimalMark mark) {
    std::vector<HeadingItem> items = {{"Drevina:", request.speciesName},
                                      {"Bonita:", std::to_string(request.siteIndex)}};
    if (request.stockingLevel != 0)
        items.push_back({"ZU:", WithDecimalMark(FormatGeneral(request.stockingLevel), mark)});
    return items;
}

std::string SeriesHeadingLine(const RunRequest& request, DecimalMark mark) {
    std::string line;
    for (const HeadingItem& item : SeriesHeading(request, mark)) {
        if (!line.empty()) line += "   ";
        line += item.label + " " + item.value;
    }
    return line;
}

std::vector<int> VisibleColumns(const std::vector<std::string>& characteristics) {
    std::vector<int> columns = {kVEK};
    // Looping over the fields rather than the labels gives field order and drops repeats and
    // unknown labels. It starts at 1 because VEK is already in the list.
    for (int c = 1; c < kColumnCount; ++c) {
        const std::string_view label = kFields[static_cast<std::size_t>(c)].label;
        if (std::find(characteristics.begin(), characteristics.end(), label) !=
            characteristics.end())
            columns.push_back(c);
    }
    return columns;
}

std::string ColumnTitle(int column) {
    const FieldInfo& field = kFields[static_cast<std::size_t>(column)];
    return WithUnit(std::string(column == kVEK ? field.name : field.label), column);
}

std::string CellText(const SeriesGrid& grid, int row, int column, DecimalMark mark) {
    return WithDecimalMark(
        FormatFixed(grid(row, column), kFields[static_cast<std::size_t>(column)].decimals), mark);
}

std::string ReportCellText(const SeriesGrid& grid, int row, int column, DecimalMark mark,
                           std::string_view missing) {
    // The age is exempt and is shown as it stands. A NaN counts as missing too, since it is not
    // greater than 0.
    if (column != kVEK && IsMissingValue(grid(row, column))) return std::string(missing);
    return CellText(grid, row, column, mark);
}

int ComputedRows(const RunRequest& request) {
    // The same clamp as in ComputeSeries: 40 gives 35 and -1 gives 0. Grid rows beyond this hold
    // an age but no results.
    return std::clamp(request.periodCount, 0, kMaxPeriods);
}

}  // namespace vovazed
