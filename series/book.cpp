/*
 * Lays out a species' growth tables as a list of run requests and renders computed series as one
 * CSV text. BookRequests varies only the site index from request to request; species, stocking
 * level, ages and characteristics are the same in each. BookCsv relies on that: title, species and
 * visible columns come from the first series alone, and the rest supply only their site index and
 * cells.
 */
#include "series/book.h"

#include "model/species.h"
#include "series/csv_export.h"
#include "series/series_report.h"

namespace vovazed {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::vector<RunRequest> BookRequests(SpeciesCode species, std::optional<int> level) {
    // Dereferenced at once, so species must be a code that FindSpecies knows.
    const SpeciesInfo& info = *FindSpecies(species);
    // Levels count from 1 here and from 0 in the call: level 2 is passed as 1, no level as false
    // with -1.
    const StockingLevel stocking =
        RunStockingLevel(species, level.has_value(), level.value_or(0) - 1);
    std::vector<RunRequest> requests;
    // An odd minimum is raised to the next even number: 15 gives 16, while 16 stays 16.
    const int first = info.minSiteIndex + info.minSiteIndex % 2;
    for (int s = first; s <= info.maxSiteIndex; s += 2) {
        RunRequest q;
        q.startAge = kMinStartAge;
        q.periodCount = kMaxPeriods;
        q.speciesName = std::string(info.name);
        q.species = species;
        q.siteIndex = s;
        q.stockingLevel = stocking;
        for (int c = 1; c < kColumnCount; ++c)
            q.characteristics.emplace_back(kFields[static_cast<std::size_t>(c)].label);
        requests.push_back(std::move(q));
    }
    return requests;
}

std::string BookCsv(const std::vector<ComputedSeries>& book, DecimalMark mark) {
    const char sep = CsvSeparator(mark);
    std::string csv(kByteOrderMark);
    // Must come before the calls to front() below, which need at least one series.
    if (book.empty()) return csv;
    const auto cell = [&](bool first, std::string_view text) {
        if (!first) csv += sep;
        csv += CsvField(text, sep);
    };
    // The metadata of a yield table file, so that the book reads back as a table.
    const RunRequest& first = book.front().request;
    std::string title = "Rastové tabuľky modelu: " + first.speciesName;
    for (const HeadingItem& item : SeriesHeading(first, mark))
        if (item.label == "ZU:") title += ", ZU " + item.value;
    const std::string age = std::to_string(SiteIndexReferenceAge(first.species));
    for (const std::string& line :
         {"# title: " + title, "# class: bonita: stredná výška ZP vo veku " + age + " rokov [m]",
          "# species: " + first.speciesName,
          std::string("# source: Vovazed ider " VOVAZED_VERSION ", rastový model")}) {
        // Added raw, not through cell: with "," as separator, a comma in the title would put the
        // line in quotes and it would no longer begin with "#".
        csv += line;
        csv += kLineEnd;
    }

    const std::vector<int> columns = VisibleColumns(book.front().request.characteristics);
    cell(true, "BONITA");
    for (int c : columns) cell(false, ColumnTitle(c));
    csv += kLineEnd;
    for (const ComputedSeries& s : book) {
        const std::string siteIndex = std::to_string(s.request.siteIndex);
        for (int r = 0; r < ComputedRows(s.request); ++r) {
            cell(true, siteIndex);
            for (int c : columns) cell(false, ReportCellText(s.grid, r, c, mark, ""));
            csv += kLineEnd;
        }
    }
    return csv;
}

}  // namespace vovazed
