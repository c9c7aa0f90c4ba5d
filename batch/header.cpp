/*
 * Turns the header row into the layout by which the data rows are read, and writes the output's
 * own header from it. The bytes are brought to UTF-8, checked for being blank or having an open
 * quote, split at the separator found and matched to the known columns by name. The output header
 * is written only after the last check, so a refusal, which throws, leaves headerOutput as it was.
 * The names added at its end must stay in the order in which the row code appends its cells.
 */
#include "batch/header.h"

#include <optional>
#include <string_view>

#include "batch/cells.h"
#include "batch/refusal.h"
#include "plan/plan_figures.h"
#include "series/fields.h"
#include "words/csv_cells.h"
#include "words/text.h"

namespace vovazed::assessment::batch {

Layout ReadHeader(const Record& record, const BatchOptions& options, std::string& headerOutput) {
    std::string_view bytes = record.bytes;
    std::string decoded;
    // From here on bytes may be a view of decoded, which therefore has to live as long as bytes is
    // used.
    if (!IsUtf8(bytes)) {
        AppendWindows1250AsUtf8(decoded, bytes);
        bytes = decoded;
    }
    Layout layout;
    // A header that ends the input without a line end has an empty eol; the layout's default then
    // serves for the output.
    if (!record.eol.empty()) layout.eol = std::string(record.eol);
    if (TrimmedCell(bytes).empty())
        Refuse("line 1: the header row is empty", "riadok 1: hlavička je prázdna");
    if (record.openQuote)
        Refuse("line 1: a quoted column name is not closed",
               "riadok 1: názov stĺpca v úvodzovkách nie je uzavretý");
    layout.sep = HeaderSeparator(bytes);
    // The decimal mark follows the separator: beside semicolons a comma can stand in a number, as
    // in 12,5, while beside commas it would split the cell in two.
    layout.mark = layout.sep == ';' ? DecimalMark::kComma : DecimalMark::kPoint;
    Cells cells;
    if (!cells.Split(bytes, layout.sep))
        Refuse("line 1: a quoted column name is not closed",
               "riadok 1: názov stĺpca v úvodzovkách nie je uzavretý");
    const std::size_t count = cells.Count();
    if (count > options.maxColumns) {
        const std::string n = std::to_string(count), max = std::to_string(options.maxColumns);
        Refuse("line 1: the header has " + n + " columns, more than the " + max +
                   " an inventory may have",
               "riadok 1: hlavička má " + n + " stĺpcov, viac ako " + max +
                   ", ktoré môže mať inventarizácia");
    }
    layout.columns = count;
    // -1 has to be set explicitly, since the array starts as zeros and 0 means the first cell.
    layout.position.fill(-1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<StandField> field = FieldOfColumnName(cells[i]);
        // An unknown column gets no place in the layout, but its name still goes to the output
        // header.
        if (!field) continue;
        int& p = layout.position[static_cast<std::size_t>(*field)];
        const StandColumn& column = ColumnOf(*field);
        // p still holds the earlier cell here. Messages count columns from 1, so cells 0 and 3 are
        // reported as columns 1 and 4.
        if (p >= 0) {
            const std::string a = std::to_string(p + 1), b = std::to_string(i + 1);
            Refuse("line 1: the column " + std::string(column.english) +
                       " appears twice (columns " + a + " and " + b + ")",
                   "riadok 1: stĺpec " + std::string(column.names[1]) +
                       " je uvedený dvakrát (stĺpce " + a + " a " + b + ")");
        }
        p = static_cast<int>(i);
    }
    std::string missing, chybajuce;
    const auto present = [&](StandField f) {
        return layout.position[static_cast<std::size_t>(f)] >= 0;
    };
    // Gathers the lacking columns instead of refusing at the first, so that one message names them
    // all.
    const auto require = [&](bool ok, std::string_view english, std::string_view slovak) {
        if (ok) return;
        missing += missing.empty() ? "" : ", ";
        missing += english;
        chybajuce += chybajuce.empty() ? "" : ", ";
        chybajuce += slovak;
    };
    // With a table for every row, a row needs neither.
    require(present(StandField::kSpecies) || present(StandField::kTable) || !options.table.empty(),
            "species (drevina) or table (tabulka)", "drevina (species) alebo tabulka (table)");
    require(present(StandField::kAge), "age (vek)", "vek (age)");
    require(present(StandField::kMeanHeight) || present(StandField::kTopHeight),
            "mean_height (stredna_vyska) or top_height (horna_vyska)",
            "stredna_vyska (mean_height) alebo horna_vyska (top_height)");
    if (!missing.empty())
        Refuse("line 1: the header has no column " + missing,
               "riadok 1: hlavičke chýba stĺpec " + chybajuce);

    headerOutput.assign(kUtf8Bom);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) headerOutput += layout.sep;
        AppendCell(headerOutput, cells[i], layout.sep);
    }
    for (std::string_view name : {"site_index", "site_index_class", "stocking"}) {
        headerOutput += layout.sep;
        headerOutput += name;
    }
    for (const FieldInfo& f : kFields) {
        headerOutput += layout.sep;
        headerOutput += f.name;
    }
    for (const PlanFigureInfo& f : kPlanFigures) {
        headerOutput += layout.sep;
        headerOutput += f.name;
    }
    headerOutput += layout.sep;
    headerOutput += "notes";
    headerOutput += layout.sep;
    headerOutput += kTableColumnName;
    if (options.extrapolate) {
        headerOutput += layout.sep;
        headerOutput += kExtrapolatedColumnName;
    }
    headerOutput += layout.sep;
    headerOutput += "error";
    headerOutput += layout.eol;
    return layout;
}

}  // namespace vovazed::assessment::batch
