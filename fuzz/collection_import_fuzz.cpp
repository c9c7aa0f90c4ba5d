// The import of a collection of published yield tables on arbitrary files: the input is the
// data file, a NUL byte, then the metadata file. Either a file is refused as a whole
// (TableFileError) or every table is converted or refused; a converted table's name is fit for
// a file in the output folder (letters, digits and dashes, unique), and what is written is a
// table file or is refused as one, never a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "tables/table_import.h"
#include "tables/yield_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vovazed;
    using namespace vovazed::assessment;
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::size_t nul = input.find('\0');
    const std::string_view data = input.substr(0, nul);
    const std::string_view meta = nul == std::string_view::npos ? "" : input.substr(nul + 1);
    CollectionImport imported;
    try {
        imported = ImportCollection(data, "data.csv", meta, "meta.csv", "licence text");
    } catch (const TableFileError& e) {
        if (std::string_view(e.what()).empty()) std::abort();
        return 0;
    }
    std::set<std::string> names;
    for (const ConvertedTable& c : imported.converted) {
        const std::string& name = c.table.name;
        if (name.empty() || !names.insert(name).second) std::abort();
        for (const char ch : name)
            if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-')) std::abort();
        try {
            ParseYieldTable(YieldTableCsv(c.table), name + ".csv", name);
        } catch (const TableFileError&) {
        }
    }
    for (const RefusedTable& r : imported.refused)
        if (r.reason.empty()) std::abort();
    // The report reaches a terminal: no control character but the line end.
    for (const char ch : imported.Report()) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && ch != '\n') || b == 0x7F) std::abort();
    }
    return 0;
}
