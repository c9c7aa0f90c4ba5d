/*
 * Turns the computed rows of a growth table into CSV, JSON and aligned plain text. The CSV and the
 * plain text share the heading, the note and ProjectionCell, so they show the same rounded values;
 * the JSON goes round these and writes the numbers from the rows directly. The functions keep no
 * state and leave the rows unchanged.
 */
#include "request/projection_text.h"

#include <algorithm>

#include "series/csv_export.h"
#include "series/fields.h"
#include "words/labels.h"

namespace vovazed::assessment {

namespace {

std::string Fixed(double value, int decimals, DecimalMark mark) {
    return WithDecimalMark(FormatFixed(value, decimals), mark);
}

// Display width of UTF-8 text: its characters, not its bytes.
std::size_t Width(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10, so skipping them counts one per character:
    // the dash "–" takes three bytes but counts 1. The cast keeps the test on plain byte values
    // where char is signed.
    for (const char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::vector<HeadingItem> ProjectionHeading(const StandInput& stand, const StandResult& assessment,
                                           DecimalMark mark) {
    const auto colon = [](std::string_view label) { return std::string(label) + ":"; };
    const SpeciesInfo* info = FindSpecies(stand.species);
    std::vector<HeadingItem> items{
        {colon(label::kSpecies), info ? std::string(info->name) : std::to_string(stand.species)},
        {colon(label::kTables), label::TablesText(stand.variant.level)},
        {colon(label::kAge), std::to_string(stand.age) + " " + std::string(FieldUnit(kVEK))},
        {colon(label::kSiteIndex), Fixed(assessment.siteIndex, 2, mark)},
    };
    // Without a stocking the item is left out, so the heading has four or five entries; the note
    // shows a dash instead.
    if (assessment.stocking)
        items.push_back({colon(label::kStocking), Fixed(*assessment.stocking, 2, mark)});
    return items;
}

std::string ProjectionNote(const StandResult& assessment, DecimalMark mark) {
    return label::ProjectionAssumption(assessment.stocking ? Fixed(*assessment.stocking, 2, mark)
                                                           : std::string("–"));
}

// `column` must lie between 0 and kColumnCount - 1, as it indexes both arrays unchecked.
std::string ProjectionCell(const ProjectionRow& row, int column, DecimalMark mark) {
    const auto& v = row.values[static_cast<std::size_t>(column)];
    if (!v) return {};
    return Fixed(*v, kFields[static_cast<std::size_t>(column)].decimals, mark);
}

std::string ProjectionCsv(const StandInput& stand, const StandResult& assessment,
                          const std::vector<ProjectionRow>& rows, DecimalMark mark) {
    const char sep = CsvSeparator(mark);
    std::string csv("\xEF\xBB\xBF");
    // The separator goes in front of each cell but the first of a line, so an empty text still
    // takes up its place and the later columns do not shift.
    const auto cell = [&](bool first, std::string_view text) {
        if (!first) csv += sep;
        csv += CsvField(text, sep);
    };
    cell(true, label::kStandGrowthTable);
    // Label and value are separate cells, so this line has 9 cells without a stocking and 11 with
    // one, whatever the number of table columns.
    for (const HeadingItem& item : ProjectionHeading(stand, assessment, mark)) {
        cell(false, item.label);
        cell(false, item.value);
    }
    csv += "\r\n";
    cell(true, ProjectionNote(assessment, mark));
    csv += "\r\n";
    for (int c = 0; c < kColumnCount; ++c) cell(c == 0, ColumnTitle(c));
    csv += "\r\n";
    for (const ProjectionRow& row : rows) {
        for (int c = 0; c < kColumnCount; ++c) cell(c == 0, ProjectionCell(row, c, mark));
        csv += "\r\n";
    }
    return csv;
}

std::string ProjectionJson(const std::vector<ProjectionRow>& rows) {
    std::string json = "[\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        json += "  {";
        for (int c = 0; c < kColumnCount; ++c) {
            const auto& v = rows[r].values[static_cast<std::size_t>(c)];
            // Field names are written without escaping, so they must hold no quote or backslash.
            json += (c ? ", \"" : "\"") + std::string(kFields[static_cast<std::size_t>(c)].name) +
                    "\": " + (v ? FormatShortest(*v) : std::string("null"));
        }
        // The last row gets no comma, as JSON allows none there; no rows at all give an empty
        // list.
        json += r + 1 < rows.size() ? "},\n" : "}\n";
    }
    return json + "]\n";
}

std::string ProjectionTable(const StandInput& stand, const StandResult& assessment,
                            const std::vector<ProjectionRow>& rows, DecimalMark mark) {
    std::string text(label::kStandGrowthTable);
    for (const HeadingItem& item : ProjectionHeading(stand, assessment, mark))
        text += "   " + item.label + " " + item.value;
    text += "\n(" + ProjectionNote(assessment, mark) + ")\n\n";
    const auto shown = [&](const ProjectionRow& row, int c) {
        std::string s = ProjectionCell(row, c, mark);
        return s.empty() ? std::string("–") : s;
    };
    std::array<std::size_t, kColumnCount> width{};
    for (int c = 0; c < kColumnCount; ++c) {
        // The name's byte count is at least its character count, so it is wide enough for the
        // header. Cells are measured with the dash already put in, exactly as they are printed.
        width[c] = kFields[static_cast<std::size_t>(c)].name.size();
        for (const ProjectionRow& row : rows) width[c] = std::max(width[c], Width(shown(row, c)));
    }
    const auto pad = [&](const std::string& s, int c) {
        // The subtraction is unsigned and would wrap if a text were wider than its column; the
        // widths above are taken over the same texts to rule that out.
        return std::string(width[c] - Width(s), ' ') + s;
    };
    for (int c = 0; c < kColumnCount; ++c)
        text += (c ? " " : "") + pad(std::string(kFields[static_cast<std::size_t>(c)].name), c);
    text += '\n';
    for (const ProjectionRow& row : rows) {
        for (int c = 0; c < kColumnCount; ++c) text += (c ? " " : "") + pad(shown(row, c), c);
        text += '\n';
    }
    return text;
}

}  // namespace vovazed::assessment
