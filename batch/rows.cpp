/*
 * Turns each input record into one output line: the input's own cells, then the assessed figures
 * or the reason why there are none. A row goes from text to fields, to a checked stand, to the
 * assessment; the first step that fails sets the failure and the later ones are skipped. Whichever
 * way a row ends, its line has to keep the header's number of cells, blank lines aside. The
 * decoded text, cells and buffers are members reused from row to row, so one processor handles one
 * row at a time.
 */
#include "batch/rows.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "batch/cells.h"
#include "model/message_text.h"
#include "request/stand_row.h"
#include "tables/table_registry.h"
#include "words/text.h"

namespace vovazed::assessment::batch {

namespace {

Error AreaConflict(std::string_view stand, double area, double standArea, std::uint64_t line,
                   DecimalMark mark) {
    const std::string l = std::to_string(line);
    return Error{ErrorKind::kWrongArgument,
                 "area " + FormatShortest(area) + " differs from the area " +
                     FormatShortest(standArea) + " of stand " + QuotedText(stand) +
                     " given on line " + l,
                 "Výmera " + WithDecimalMark(FormatShortest(area), mark) + " sa líši od výmery " +
                     WithDecimalMark(FormatShortest(standArea), mark) + " porastu " +
                     QuotedText(stand) + " z riadku " + l + "."};
}

// A file a row's table cell names: taken only from `folder` (a relative name from it too);
// elsewhere it is refused unread, saying nothing of the file.
std::optional<Error> RowTableFile(std::string& table, const std::filesystem::path& folder) {
    const auto refused = [&] {
        return Error{ErrorKind::kWrongArgument,
                     "the table " + QuotedText(table) +
                         " is a file that is not beside the input file; a row names an "
                         "installed table, or a table file in the input file's folder",
                     "Tabuľka " + QuotedText(table, Language::kSlovak) +
                         " je súbor, ktorý neleží pri vstupnom súbore; riadok uvádza "
                         "nainštalovanú tabuľku alebo súbor tabuľky v priečinku vstupného "
                         "súboru."};
    };
    if (folder.empty()) return refused();
    std::filesystem::path file(table);
    if (file.is_relative()) file = folder / file;
    // Links resolved: a link beside the input to a file elsewhere is elsewhere.
    std::error_code e1, e2;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, e1);
    const std::filesystem::path place = std::filesystem::weakly_canonical(folder, e2);
    // Only files directly in the folder pass. With the folder /data/in, t.csv resolves to
    // /data/in/t.csv and is taken, while ../t.csv resolves to /data/t.csv, whose parent is /data,
    // and is refused.
    if (e1 || e2 || real.parent_path() != place) return refused();
    // The caller goes on with the resolved path that was checked, not with the name as the row
    // gave it.
    table = real.string();
    return std::nullopt;
}

}  // namespace

void RowProcessor::Process(const Record& record, const RowContext& context, std::string& out,
                           Counts& counts, std::vector<RowError>& errors,
                           std::vector<RowFigures>* figures) {
    std::string_view line = record.bytes;
    if (line.empty() && !record.openQuote) {  // a blank line is no stand; it stays one
        out.append(layout_.eol);
        return;
    }
    if (!IsUtf8(line)) {
        decoded_.clear();
        AppendWindows1250AsUtf8(decoded_, line);
        line = decoded_;
    }
    // Split comes first in the condition because it fills cells_; the other way round, a record
    // with an open quote would be handled with the cells of the row before.
    const bool closed = cells_.Split(line, layout_.sep) && !record.openQuote;
    const std::size_t count = cells_.Count();
    bool anyCell = false;
    for (std::size_t i = 0; i < count && !anyCell; ++i) anyCell = !TrimmedCell(cells_[i]).empty();
    // A plain line (no quotes, no blanks to keep) passes through as it is.
    if (count == layout_.columns && !HasQuoteOrBlank(line)) {
        out.append(line);
    } else {
        // Writes exactly the header's number of cells: with 3 columns, a row of 2 gets an empty
        // third, and a fourth cell is dropped.
        for (std::size_t i = 0; i < layout_.columns; ++i) {
            if (i > 0) out += layout_.sep;
            if (i < count) AppendCell(out, cells_[i], layout_.sep);
        }
    }
    // Such a row is not counted and adds no figures, yet it keeps its full width of separators.
    if (closed && !anyCell) {  // a row of empty cells, as spreadsheets leave them
        out.append(AddedColumns(), layout_.sep);
        out.append(layout_.eol);
        return;
    }
    ++counts.read;
    std::optional<Error> failure;
    if (!closed) {
        failure = Error{ErrorKind::kWrongArgument, "a quoted cell is not closed",
                        "Bunka v úvodzovkách nie je uzavretá."};
    } else if (count > layout_.columns && ExtraCellsFilled(count)) {
        const std::string n = std::to_string(count), h = std::to_string(layout_.columns);
        failure = Error{ErrorKind::kWrongArgument, "the row has " + n + " cells, the header " + h,
                        "Riadok má " + n + " buniek, hlavička " + h + "."};
    } else {
        StandRow row;
        row.mark = layout_.mark;
        for (std::size_t f = 0; f < kStandFieldCount; ++f) {
            // A column the header lacks, or one past the end of a short row, leaves its field
            // without text.
            const int p = layout_.position[f];
            if (p >= 0 && static_cast<std::size_t>(p) < count)
                row.fields[f].text = cells_[static_cast<std::size_t>(p)];
        }
        // The run's table for every row that names none itself.
        FieldValue& table = row[StandField::kTable];
        // Asked before the run's table is filled in below, because table refers to the same field.
        // Only a file that the row itself names is held to the input's folder.
        const bool ownTable = table.Given();
        if (!options_.table.empty() && !ownTable) table.text = options_.table;
        Outcome<StandInput> stand = ReadStand(row);
        if (stand && ownTable && NamesTableFile(stand.Value().table)) {
            StandInput named = stand.Value();
            if (const std::optional<Error> refused =
                    RowTableFile(named.table, options_.tableFolder))
                stand = *refused;
            else
                stand = named;
        }
        // context.area is the area that line areaLine gave for the stand. A row without an area
        // takes it, and a row with another one fails; the comparison is exact, so 2.5 against 2.51
        // is a conflict.
        if (stand && context.area) {
            if (!stand.Value().area) {
                StandInput taken = stand.Value();
                taken.area = context.area;
                stand = taken;
            } else if (*stand.Value().area != *context.area) {
                stand = AreaConflict(TrimmedCell(row[StandField::kStand].text), *stand.Value().area,
                                     *context.area, context.areaLine, DecimalMark::kComma);
            }
        }
        if (stand && options_.extrapolate) {
            StandInput extrapolated = stand.Value();
            extrapolated.extrapolate = true;
            stand = extrapolated;
        }
        if (!stand) {
            failure = stand.Failure();
        } else {
            const Outcome<StandResult> outcome =
                AssessStand(grids_, options_.tables, stand.Value());
            if (outcome) {
                // This and the failure branch below each complete the added cells, so a row must
                // go through just one of them.
                AppendResult(outcome.Value(), out);
                if (figures) {
                    const PlanFigures& plan = outcome.Value().plan;
                    figures->push_back(RowFigures{
                        context.stand,
                        false,
                        {plan.growingStock.value, plan.increment.value, plan.thinning.value}});
                }
            } else {
                failure = outcome.Failure();
            }
        }
    }
    // A failed row still gets its entry, without values, so figures grows by one for each row
    // counted as read.
    if (failure && figures) figures->push_back(RowFigures{context.stand, true, {}});
    if (!failure) {
        ++counts.assessed;
    } else {
        ++counts.withErrors;
        const std::string& message = failure->Message(options_.language);
        // One separator for each added column puts the message in the last one, error, so
        // AddedColumns must match the names that ReadHeader appends.
        out.append(AddedColumns(), layout_.sep);
        AppendCell(out, message, layout_.sep);
        if (errors.size() < options_.firstErrorsKept)
            errors.push_back(RowError{record.line, message, failure->slovak});
    }
    out.append(layout_.eol);
}

// Writes the added cells in ReadHeader's order, each behind its separator, and ends with one more
// separator, which opens the error cell and leaves it empty.
void RowProcessor::AppendResult(const StandResult& result, std::string& out) {
    const DecimalMark mark = layout_.mark;
    const char sep = layout_.sep;
    // The number cells are gathered here and appended in one go, so the buffer needs room for the
    // longest run of them, also after a column is added.
    char* p = cellsBuffer_.data();
    *p++ = sep;
    p = PutFixed(p, result.siteIndex, 2, mark);
    *p++ = sep;
    // A table's classes may be fractional (5.1, 0.5 steps); the model's are whole.
    p = PutShortest(p, result.siteIndexClass, mark);
    *p++ = sep;
    // The separator is already written, so a missing value leaves an empty cell; the two loops
    // below work the same way.
    if (result.stocking) p = PutFixed(p, *result.stocking, 2, mark);
    for (int c = 0; c < kColumnCount; ++c) {
        *p++ = sep;
        if (const auto& v = result.values[static_cast<std::size_t>(c)])
            p = PutFixed(p, *v, kFields[static_cast<std::size_t>(c)].decimals, mark);
    }
    for (const PlanFigureInfo& f : kPlanFigures) {
        *p++ = sep;
        if (const auto& v = (result.plan.*f.figure).value) p = PutFixed(p, *v, kPlanDecimals, mark);
    }
    *p++ = sep;
    out.append(cellsBuffer_.data(), static_cast<std::size_t>(p - cellsBuffer_.data()));
    const PlanFigures& plan = result.plan;
    if (plan.growingStockHa.missing || plan.incrementHa.missing || plan.thinningHa.missing) {
        notes_.clear();
        AppendPlanNotes(notes_, plan, options_.language);
        AppendCell(out, notes_, sep);
    }
    out += sep;
    if (result.Tabulated()) AppendCell(out, result.table->Name(), sep);
    out += sep;
    // ReadHeader adds the column's name under the same option; if the two differed, the error cell
    // would shift by one.
    if (options_.extrapolate) {
        out += result.extrapolated ? '1' : '0';
        out += sep;
    }
}

// Surplus cells are allowed while they are blank: with 5 columns, a row ending in two extra
// separators has 7 cells, of which cells 5 and 6 are empty, so the row is not refused for them.
bool RowProcessor::ExtraCellsFilled(std::size_t count) const {
    for (std::size_t i = layout_.columns; i < count; ++i)
        if (!TrimmedCell(cells_[i]).empty()) return true;
    return false;
}

}  // namespace vovazed::assessment::batch
