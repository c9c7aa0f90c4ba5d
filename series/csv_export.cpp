/*
 * Renders one computed series as CSV text, from heading to last age. CsvSeparator picks the
 * separator from the decimal mark, and each cell goes through CsvField with it, so a decimal comma
 * does not split a number.
 */
#include "series/csv_export.h"

namespace vovazed {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

char CsvSeparator(DecimalMark mark) {
    return mark == DecimalMark::kComma ? ';' : ',';
}

std::string CsvField(std::string_view text, char separator) {
    // The emptiness test guards front() and back(). With ",", the text 1,5 is written as "1,5" in
    // quotes; with ";" it stays bare.
    const bool quote =
        text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return std::string(text);
    std::string field = "\"";
    for (char ch : text) {
        if (ch == '"') field += '"';
        field += ch;
    }
    return field + '"';
}

std::string SeriesCsv(const RunRequest& request, const SeriesGrid& grid, DecimalMark mark) {
    const char sep = CsvSeparator(mark);
    std::string csv(kByteOrderMark);
    const auto endRow = [&] { csv += kLineEnd; };
    const auto cell = [&](bool first, std::string_view text) {
        if (!first) csv += sep;
        csv += CsvField(text, sep);
    };

    // Shared by all heading items, so that only the very first label goes without a separator
    // before it.
    bool first = true;
    for (const HeadingItem& item : SeriesHeading(request, mark)) {
        cell(first, item.label);
        cell(false, item.value);
        first = false;
    }
    endRow();

    const std::vector<int> columns = VisibleColumns(request.characteristics);
    for (std::size_t i = 0; i < columns.size(); ++i) cell(i == 0, ColumnTitle(columns[i]));
    endRow();

    for (int r = 0; r < ComputedRows(request); ++r) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            cell(i == 0, ReportCellText(grid, r, columns[i], mark, ""));
        endRow();
    }
    return csv;
}

}  // namespace vovazed
