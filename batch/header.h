// The header row of an inventory file: where each known column is, the separator, decimal
// mark and line end of the rows, and the output's header line. Internal to the batch.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "batch/batch.h"
#include "batch/records.h"
#include "request/stand_row.h"
#include "series/number_format.h"

namespace vovazed::assessment::batch {

struct Layout {
    char sep = ',';
    DecimalMark mark = DecimalMark::kPoint;
    std::string eol = "\n";
    std::size_t columns = 0;                       // cells of the header
    std::array<int, kStandFieldCount> position{};  // cell of each known column, -1 = absent
};

// Reads the header record: the layout of the rows and the output's header line.
Layout ReadHeader(const Record& record, const BatchOptions& options, std::string& headerOutput);

}  // namespace vovazed::assessment::batch
