// The rows of an inventory file: each record read as a stand, assessed, and written back with
// its added columns; what it adds to the counts and the totals. Internal to the batch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assessment/reference_grids.h"
#include "batch/batch.h"
#include "batch/header.h"
#include "batch/records.h"
#include "plan/plan_figures.h"
#include "request/stand_result.h"
#include "series/fields.h"
#include "series/number_format.h"
#include "words/csv_cells.h"

namespace vovazed::assessment::batch {

struct Counts {
    std::uint64_t read = 0;
    std::uint64_t assessed = 0;
    std::uint64_t withErrors = 0;
};

// site_index, site_index_class, stocking, the fields, the plan, notes, yield_table, error.
inline constexpr std::size_t kAddedColumns = 3 + kColumnCount + kPlanFigures.size() + 3;

// What the rows before a record said of its stand, worked out in input order.
struct RowContext {
    std::int32_t stand = -1;     // index in the stand book; -1: no stand named
    std::optional<double> area;  // the area an earlier row of the stand gave
    std::uint64_t areaLine = 0;  // and where
};

// What a row adds to the totals.
struct RowFigures {
    std::int32_t stand = -1;
    bool failed = false;
    std::array<std::optional<double>, 3> parts;  // growing stock, increment, thinning
};

// Turns records into output lines; one per thread.
class RowProcessor {
  public:
    RowProcessor(const ReferenceGrids& grids, const Layout& layout, const BatchOptions& options)
        : grids_(grids), layout_(layout), options_(options) {}

    // Appends the output record of one input record.
    void Process(const Record& record, const RowContext& context, std::string& out, Counts& counts,
                 std::vector<RowError>& errors, std::vector<RowFigures>* figures);

  private:
    // The added cells of an assessed stand, written in one piece.
    void AppendResult(const StandResult& result, std::string& out);

    std::size_t AddedColumns() const { return kAddedColumns + (options_.extrapolate ? 1 : 0); }

    bool ExtraCellsFilled(std::size_t count) const;

    const ReferenceGrids& grids_;
    const Layout& layout_;
    const BatchOptions& options_;
    Cells cells_;
    std::string decoded_;
    std::string notes_;
    std::array<char, (kAddedColumns + 1) * (kMaxFixedLength + 1)> cellsBuffer_;
};

}  // namespace vovazed::assessment::batch
