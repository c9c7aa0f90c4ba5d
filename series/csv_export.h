// The series as a CSV file for spreadsheets.
#pragma once

#include <string>
#include <string_view>

#include "series/series_report.h"

namespace vovazed {

// "," after numbers with ".", ";" after numbers with a decimal comma.
char CsvSeparator(DecimalMark mark);

// A field as CSV writes it: in double quotes, with quotes doubled, when it holds the
// separator, a quote, a line break or leading or trailing blanks.
std::string CsvField(std::string_view text, char separator);

// UTF-8 with a byte-order mark, lines ended by CR LF: the heading (label and value in cells of
// their own), a row of column titles, then one row per computed age with the visible
// columns, each number with its field's decimals; a cell the model could not give is empty.
std::string SeriesCsv(const RunRequest& request, const SeriesGrid& grid, DecimalMark mark);

}  // namespace vovazed
