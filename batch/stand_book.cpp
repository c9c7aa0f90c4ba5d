/*
 * Numbers the stands by name as records arrive and gathers sums under those numbers. Enter turns a
 * record into a stand index plus any area an earlier row gave; RowFigures carries such an index to
 * Add, so a stand must be registered by Enter before its rows are added. Area takes its own path:
 * Enter stores it once per stand, Count leaves it alone, and Whole sums it on demand. Text prints
 * the stands in index order, then the whole.
 */
#include "batch/stand_book.h"

#include <array>

#include "assessment/assessment.h"
#include "batch/cells.h"
#include "plan/plan_figures.h"
#include "request/stand_row.h"
#include "words/text.h"

namespace vovazed::assessment::batch {

RowContext StandBook::Enter(const Record& record) {
    RowContext context;
    std::string_view line = record.bytes;
    if (line.empty() || record.openQuote) return context;
    if (!IsUtf8(line)) {
        decoded_.clear();
        AppendWindows1250AsUtf8(decoded_, line);
        line = decoded_;
    }
    if (!cells_.Split(line, layout_.sep)) return context;
    const std::string_view stand = Cell(StandField::kStand);
    if (stand.empty()) return context;
    // The 0 is a placeholder: a new stand gets the deque's size before the append, so the third
    // distinct name gets index 2.
    auto [it, added] = index_.try_emplace(std::string(stand), 0);
    if (added) {
        it->second = static_cast<std::int32_t>(stands_.size());
        stands_.emplace_back().totals.stand = it->first;
    }
    Entry& entry = stands_[static_cast<std::size_t>(it->second)];
    context.stand = it->second;
    // The row that first supplies the area returns further down with context.area still empty,
    // because no earlier row gave it.
    if (entry.totals.area) {
        context.area = entry.totals.area;
        context.areaLine = entry.areaLine;
        return context;
    }
    const std::string_view areaText = Cell(StandField::kArea);
    if (areaText.empty()) return context;
    const Outcome<double> area = ReadNumber(areaText, layout_.mark, ColumnOf(StandField::kArea));
    // An area that fails to parse or to pass CheckArea leaves the entry unset, so a later row of
    // the stand can still supply it.
    if (area && !CheckArea(area.Value())) {
        entry.totals.area = area.Value();
        entry.areaLine = record.line;
    }
    return context;
}

void StandBook::Add(const RowFigures& row) {
    Count(whole_, row);
    // A row with index -1 counts in the whole only, so the stand lines may add up to fewer rows
    // than the last line.
    if (row.stand >= 0) Count(stands_[static_cast<std::size_t>(row.stand)].totals, row);
}

StandTotals StandBook::Whole() const {
    StandTotals whole = whole_;
    // Area enters once per stand: three rows of a 2.50 stand add 2.50, not 7.50.
    for (const Entry& e : stands_)
        if (e.totals.area) whole.area = whole.area.value_or(0) + *e.totals.area;
    return whole;
}

std::string StandBook::Text(Language language) const {
    const char sep = layout_.sep;
    std::string out(kUtf8Bom);
    for (std::string_view name : {"stand", "area", "growing_stock", "increment", "thinning", "rows",
                                  "rows_with_errors", "rows_incomplete"}) {
        if (name != "stand") out += sep;
        out += name;
    }
    out += layout_.eol;
    for (const Entry& e : stands_) Line(out, e.totals, e.totals.stand);
    Line(out, Whole(), language == Language::kSlovak ? "(spolu)" : "(total)");
    return out;
}

std::string_view StandBook::Cell(StandField field) const {
    const int p = layout_.position[static_cast<std::size_t>(field)];
    if (p < 0 || static_cast<std::size_t>(p) >= cells_.Count()) return {};
    return TrimmedCell(cells_[static_cast<std::size_t>(p)]);
}

void StandBook::Count(StandTotals& t, const RowFigures& row) {
    ++t.rows;
    if (row.failed) {
        ++t.withErrors;
        return;
    }
    std::array<std::optional<double>*, 3> sums{&t.growingStock, &t.increment, &t.thinning};
    bool incomplete = false;
    // The order of sums must match that of RowFigures::parts. A sum stays empty until some row
    // supplies it, and a row lacking two parts still raises incomplete by one.
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (row.parts[i])
            *sums[i] = sums[i]->value_or(0) + *row.parts[i];
        else
            incomplete = true;
    }
    t.incomplete += incomplete;
}

void StandBook::Line(std::string& out, const StandTotals& t, std::string_view name) const {
    const char sep = layout_.sep;
    AppendCell(out, name, sep);
    std::array<char, kMaxFixedLength + 1> buffer;
    for (const std::optional<double>* v : {&t.area, &t.growingStock, &t.increment, &t.thinning}) {
        out += sep;
        // An empty sum leaves its cell blank, but the separator is already written, so later
        // columns stay in place.
        if (*v) {
            const int decimals = v == &t.area ? 2 : kPlanDecimals;
            out.append(buffer.data(), PutFixed(buffer.data(), **v, decimals, layout_.mark));
        }
    }
    for (std::uint64_t n : {t.rows, t.withErrors, t.incomplete}) {
        out += sep;
        out += std::to_string(n);
    }
    out += layout_.eol;
}

}  // namespace vovazed::assessment::batch
