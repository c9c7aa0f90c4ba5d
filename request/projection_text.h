// The texts of a stand's own growth table, the same for the command line, the window, the
// Python module and the web page.
#pragma once

#include <string>
#include <vector>

#include "assessment/assessment.h"
#include "request/projection.h"
#include "series/number_format.h"
#include "series/series_report.h"

namespace vovazed::assessment {

// Species, tables, age, site index and stocking of the stand, labelled as the reports label.
std::vector<HeadingItem> ProjectionHeading(const StandInput& stand, const StandResult& assessment,
                                           DecimalMark mark);

// What the growth table assumes, in Slovak: which columns are scaled by which stocking.
std::string ProjectionNote(const StandResult& assessment, DecimalMark mark);

// A cell with the field's decimals; empty where the table has no value.
std::string ProjectionCell(const ProjectionRow& row, int column, DecimalMark mark);

// As the result window exports a series: byte-order mark, the heading, the note, the column
// titles with units, the rows; "," with ".", ";" with ","; lines end with CR LF.
std::string ProjectionCsv(const StandInput& stand, const StandResult& assessment,
                          const std::vector<ProjectionRow>& rows, DecimalMark mark);

// A list of rows keyed by the field names, VEK first, at full precision; null where the table
// has no value.
std::string ProjectionJson(const std::vector<ProjectionRow>& rows);

// For a person: the heading, the note, then the columns under their field names aligned
// right, "–" where the table has no value.
std::string ProjectionTable(const StandInput& stand, const StandResult& assessment,
                            const std::vector<ProjectionRow>& rows, DecimalMark mark);

}  // namespace vovazed::assessment
