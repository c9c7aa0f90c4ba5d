// The stands of an inventory file in the order they first appear, and their sums by stand and
// for the whole file. Internal to the batch.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "batch/batch.h"
#include "batch/header.h"
#include "batch/records.h"
#include "batch/rows.h"
#include "words/csv_cells.h"

namespace vovazed::assessment::batch {

// The stands of a file in the order they first appear, and their sums; kept by the thread
// that reads the input, in input order.
class StandBook {
  public:
    StandBook(const Layout& layout) : layout_(layout) {}

    // What the rows before say of this record's stand; registers the stand and its area.
    RowContext Enter(const Record& record);

    void Add(const RowFigures& row);

    StandTotals Whole() const;

    std::string Text(Language language) const;

  private:
    struct Entry {
        StandTotals totals;
        std::uint64_t areaLine = 0;
    };

    std::string_view Cell(StandField field) const;

    static void Count(StandTotals& t, const RowFigures& row);

    void Line(std::string& out, const StandTotals& t, std::string_view name) const;

    const Layout& layout_;
    Cells cells_;
    std::string decoded_;
    std::unordered_map<std::string, std::int32_t> index_;
    std::deque<Entry> stands_;
    StandTotals whole_;
};

}  // namespace vovazed::assessment::batch
