// The yield table reader on arbitrary files: a file is either refused with a TableFileError
// or read as a table that, written by the program and read again, gives the same table, and
// that the assessment works on without a fault.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tables/table_assessment.h"
#include "tables/yield_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vovazed;
    using namespace vovazed::assessment;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    YieldTable table;
    try {
        table = ParseYieldTable(text, "fuzz.csv", "fuzz");
    } catch (const TableFileError&) {
        return 0;
    }
    // Written, the cells the checks mended or dropped are listed after the metadata.
    const YieldTable again = ParseYieldTable(YieldTableCsv(table), "again.csv", "fuzz");
    auto metadata = table.metadata;
    for (const CellRepair& r : table.repairs) {
        metadata.emplace_back(std::string(r.Key()), r.Text(Language::kEnglish));
        if (r.Text(Language::kSlovak).empty()) std::abort();
    }
    if (again.metadata != metadata || again.columns != table.columns ||
        again.rows.size() != table.rows.size())
        std::abort();

    const TabulatedTable tabulated(std::move(table));
    const std::vector<double>& classes = tabulated.Classes();
    for (const int age : tabulated.Ages()) {
        for (const HeightKind kind : {HeightKind::kMean, HeightKind::kTop}) {
            const std::optional<int> column = tabulated.HeightColumnOf(kind);
            for (int i = 0; column && i < tabulated.ClassCount(); ++i) {
                const std::optional<double> h = tabulated.ClassCurve(i, *column, age);
                if (!h) continue;
                const StandInput stand{0, {}, age, kind, *h, 20.0};
                const auto r = AssessStand(tabulated, stand);
                // A class found lies within the table's, and the nearest is one of them.
                if (r.Ok() && (r.Value().siteIndex < classes.front() ||
                               r.Value().siteIndex > classes.back() ||
                               std::find(classes.begin(), classes.end(),
                                         r.Value().siteIndexClass) == classes.end()))
                    std::abort();
                if (!r.Ok() && r.Failure().english.empty()) std::abort();
            }
        }
        for (const double s : {classes.front(), (classes.front() + classes.back()) / 2})
            for (int c = 0; c < kColumnCount; ++c)
                if (!TableValue(tabulated, c, s, age).Ok()) std::abort();
    }
    return 0;
}
