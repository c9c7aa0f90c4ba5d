// The growth-table book of a species: the series of every site index it offers (start age 5,
// 35 periods), for the command line's book and the web page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "series/number_format.h"
#include "series/series.h"

namespace vovazed {

struct ComputedSeries {
    RunRequest request;
    SeriesGrid grid;
};

// One request per offered site index (the even ones of the species' range), lowest first,
// every characteristic shown; `level` 1 to 3 for differentiated tables, none for the
// undifferentiated ones.
std::vector<RunRequest> BookRequests(SpeciesCode species, std::optional<int> level);

// The series of the requests under the CSV export's conventions, as a yield table file
// (tables/yield_table.h) reads them: the metadata lines (title with species and stocking
// level, class, species, source), the column titles with BONITA before VEK, then every
// series' rows with its site index in front; a cell the model could not give is empty, as in
// the export.
std::string BookCsv(const std::vector<ComputedSeries>& book, DecimalMark mark);

}  // namespace vovazed
