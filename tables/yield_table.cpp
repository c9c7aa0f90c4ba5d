#include "tables/yield_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "assessment/table_rule.h"
#include "model/compat.h"
#include "model/message_text.h"
#include "series/file_io.h"
#include "series/number_format.h"
#include "words/csv_cells.h"
#include "words/text.h"

namespace vovazed::assessment {

namespace {

std::string ColumnName(int column) {
    if (column == kClassColumn) return "BONITA";
    return std::string(kFields[static_cast<std::size_t>(column)].name);
}

// "4 MiB", "64 KiB", "100 bytes".
std::string SizeText(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string Lines(std::uint64_t count) {
    return std::to_string(count);
}

// How far a column's values can plausibly go: far beyond any stand's figures, so that only a
// fault of the data lies outside.
struct Plausible {
    double low = 0;
    bool lowIncluded = true;
    double high = 0;
};

Plausible PlausibleRange(int column) {
    if (column == kClassColumn) return {0, true, 1000};
    if (column == kVEK) return {1, true, kMaxTableAge};
    // A stand of no height, diameter, stems or basal area is none; the secondary stand (the
    // part thinned within five years) may well have no stems.
    const bool standing = column == kN_ZP || column == kN_HP || column == kG_ZP || column == kG_HP;
    const std::string_view unit = kFields[static_cast<std::size_t>(column)].unit;
    if (unit == "m") return {0, false, 100};
    if (unit == "cm") return {0, false, 150};
    if (unit == "ks/ha") return {0, !standing, 500000};
    if (unit == "m²/ha") return {0, !standing, 150};
    if (unit == "m³/ha") return {0, true, 5000};
    if (unit == "m³/ha/rok") return {0, true, 200};
    return {0, true, 2};  // the form factor
}

std::string UnitSuffix(int column) {
    if (column == kClassColumn || column == kVEK) return "";
    const std::string_view unit = kFields[static_cast<std::size_t>(column)].unit;
    return unit.empty() ? "" : " " + std::string(unit);
}

// Units compared as people type them: m2 for m², m3 for m³.
std::string PlainUnit(std::string_view unit) {
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.substr(i, 2) == "²") {
            out += '2';
            ++i;
        } else if (unit.substr(i, 2) == "³") {
            out += '3';
            ++i;
        } else {
            out += unit[i];
        }
    }
    return out;
}

[[noreturn]] void Refuse(std::string_view file, std::uint64_t line, std::string english,
                         std::string slovak) {
    throw TableFileError(std::string(file), line, {std::move(english), std::move(slovak)});
}

std::string ReasonText(std::string_view file, std::uint64_t line, const std::string& reason) {
    return std::string(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
           reason;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// A metadata line's key and value, or false for a comment.
bool MetadataLine(std::string_view line, std::string& key, std::string& value) {
    line.remove_prefix(1);  // '#'
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view k = TrimmedCell(line.substr(0, colon));
    if (k.empty() || k.size() > 64) return false;
    for (const char ch : k)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_' || ch == '-'))
            return false;
    key = LowerAscii(k);
    if (key == "license") key = "licence";
    value = std::string(TrimmedCell(line.substr(colon + 1)));
    return true;
}

bool KnownKey(std::string_view key) {
    for (const std::string_view known :
         {"title", "class", "species", "source", "licence", "origin"})
        if (key == known) return true;
    return false;
}

// C0 controls other than the tab, DEL, and the C1 controls (U+0080 to U+009F) of valid UTF-8.
bool HoldsControlCharacter(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

constexpr int kUntitled = -2;  // a header cell left empty, as spreadsheets pad rows

}  // namespace

TableFileError::TableFileError(std::string file, std::uint64_t line, TableText reason)
    : std::runtime_error(ReasonText(file, line, reason.english)),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

std::string TableFileError::Message(Language language) const {
    return ReasonText(file_, line_, reason_.In(language));
}

std::string YieldTable::Meta(std::string_view key) const {
    for (const auto& [k, v] : metadata)
        if (k == key) return v;
    return {};
}

bool YieldTable::HasColumn(int column) const {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

CellRead ReadNumberCell(std::string_view text, bool commaAllowed, double& value) {
    text = TrimmedCell(text);
    if (text.empty()) return CellRead::kEmpty;
    std::string buffer;
    if (commaAllowed && text.find(',') != std::string_view::npos) {
        if (text.find('.') != std::string_view::npos ||
            std::count(text.begin(), text.end(), ',') > 1)
            return CellRead::kNotNumber;
        buffer.assign(text);
        std::replace(buffer.begin(), buffer.end(), ',', '.');
        text = buffer;
    }
    if (text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return CellRead::kNotNumber;
    if (value == 0) value = 0;  // -0 is 0
    return CellRead::kNumber;
}

std::optional<TableText> CellFault(int column, double value) {
    const std::string name = ColumnName(column);
    if (!std::isfinite(value))
        return TableText{name + " " + FormatShortest(value) + " is not a number",
                         name + " " + FormatShortest(value) + " nie je číslo"};
    if (value < 0)
        return TableText{name + " " + ShortestText(value, Language::kEnglish) + " is negative",
                         name + " " + ShortestText(value, Language::kSlovak) + " je záporné číslo"};
    const Plausible p = PlausibleRange(column);
    if (column == kVEK) {
        if (value >= p.low && value <= p.high && value == std::floor(value)) return std::nullopt;
        return TableText{"VEK " + ShortestText(value, Language::kEnglish) +
                             " is not a whole number of years from 1 to " +
                             std::to_string(kMaxTableAge),
                         "VEK " + ShortestText(value, Language::kSlovak) +
                             " nie je celý počet rokov od 1 do " + std::to_string(kMaxTableAge)};
    }
    if ((p.lowIncluded ? value >= p.low : value > p.low) && value <= p.high) return std::nullopt;
    const std::string unit = UnitSuffix(column);
    return TableText{
        name + " " + ShortestText(value, Language::kEnglish) + unit +
            " lies far outside the plausible values " + (p.lowIncluded ? "" : "above ") +
            ShortestText(p.low, Language::kEnglish) + (p.lowIncluded ? " to " : " up to ") +
            ShortestText(p.high, Language::kEnglish) + unit,
        name + " " + ShortestText(value, Language::kSlovak) + unit +
            " je ďaleko mimo prípustných hodnôt " + (p.lowIncluded ? "" : "nad ") +
            ShortestText(p.low, Language::kSlovak) + (p.lowIncluded ? " až " : " do ") +
            ShortestText(p.high, Language::kSlovak) + unit};
}

std::optional<int> ColumnOfTitle(std::string_view title, std::optional<TableText>& fault) {
    fault.reset();
    std::string_view base = TrimmedCell(title);
    std::optional<std::string_view> unit;
    if (base.ends_with(']')) {
        const std::size_t open = base.rfind('[');
        if (open != std::string_view::npos) {
            unit = TrimmedCell(base.substr(open + 1, base.size() - open - 2));
            base = TrimmedCell(base.substr(0, open));
        }
    }
    const std::string folded = FoldForMatch(base);
    if (folded.empty()) return std::nullopt;
    if (folded == "bonita") return kClassColumn;  // the class system's unit is its own
    if (folded == "vek") {
        if (unit && *unit != "roky" && *unit != "rokov")
            fault =
                TableText{"VEK is in years (roky), not in " + QuotedText(*unit),
                          "VEK je v rokoch (roky), nie v " + QuotedText(*unit, Language::kSlovak)};
        return kVEK;
    }
    for (int c = 1; c < kColumnCount; ++c) {
        const FieldInfo& f = kFields[static_cast<std::size_t>(c)];
        if (folded != FoldForMatch(f.name) && folded != FoldForMatch(f.label)) continue;
        if (unit && PlainUnit(*unit) != PlainUnit(f.unit)) {
            const std::string name(f.name);
            fault = f.unit.empty() ? TableText{name + " has no unit, not " + QuotedText(*unit),
                                               name + " nemá jednotku, nie " +
                                                   QuotedText(*unit, Language::kSlovak)}
                                   : TableText{name + " is in " + std::string(f.unit) +
                                                   ", not in " + QuotedText(*unit),
                                               name + " je v " + std::string(f.unit) + ", nie v " +
                                                   QuotedText(*unit, Language::kSlovak)};
        }
        return c;
    }
    return std::nullopt;
}

std::optional<int> SiteIndexHeightColumn(const YieldTable& table, HeightKind kind) {
    const auto any = [&](int column) {
        return std::any_of(table.rows.begin(), table.rows.end(), [&](const TableRow& r) {
            return r.values[static_cast<std::size_t>(column)].has_value();
        });
    };
    if (kind == HeightKind::kTop) return any(kHH_ZP) ? std::optional<int>(kHH_ZP) : std::nullopt;
    if (any(kHS_ZP)) return kHS_ZP;
    if (any(kHS_HP)) return kHS_HP;
    return std::nullopt;
}

std::optional<int> BasalAreaColumn(const YieldTable& table) {
    for (const int column : {kG_ZP, kG_HP})
        for (const TableRow& r : table.rows)
            if (r.values[static_cast<std::size_t>(column)]) return column;
    return std::nullopt;
}

std::vector<TableRow> RemoveRepeatedRows(YieldTable& table) {
    std::map<std::pair<double, int>, std::size_t> first;
    std::vector<TableRow> kept, removed;
    for (TableRow& row : table.rows) {
        const auto [at, inserted] = first.try_emplace({row.siteClass, row.age}, kept.size());
        if (!inserted && kept[at->second].values == row.values) {
            removed.push_back(std::move(row));
            continue;
        }
        kept.push_back(std::move(row));
    }
    table.rows = std::move(kept);
    return removed;
}

std::vector<TableProblem> CheckYieldTable(const YieldTable& table) {
    std::vector<TableProblem> problems;
    if (table.rows.empty())
        problems.push_back({TableFault::kNoRows,
                            0,
                            0,
                            0,
                            0,
                            {"the table has no rows", "tabuľka nemá žiadne riadky"}});
    if (table.columns.empty())
        problems.push_back({TableFault::kNoField,
                            0,
                            0,
                            0,
                            0,
                            {"the header names no field besides BONITA and VEK",
                             "hlavička neuvádza okrem BONITA a VEK žiadne pole"}});

    std::map<std::pair<double, int>, const TableRow*> first;
    for (const TableRow& row : table.rows) {
        const auto [at, inserted] = first.try_emplace({row.siteClass, row.age}, &row);
        if (inserted || at->second->values == row.values) continue;
        const std::string english = "class " + ShortestText(row.siteClass, Language::kEnglish) +
                                    " and age " + std::to_string(row.age);
        const std::string slovak = "bonita " + ShortestText(row.siteClass, Language::kSlovak) +
                                   " a vek " + std::to_string(row.age);
        const std::uint64_t earlier = at->second->line;
        problems.push_back(
            {TableFault::kConflictingRows, row.line, 0, row.siteClass, row.age,
             earlier > 0
                 ? TableText{english + " repeat line " + Lines(earlier) + " with other values",
                             slovak + " opakujú riadok " + Lines(earlier) + " s inými hodnotami"}
                 : TableText{english + " are given twice with other values",
                             slovak + " sú uvedené dvakrát s inými hodnotami"}});
    }

    const TabulatedTable tabulated(table);
    std::vector<int> heightColumns;
    for (const HeightKind kind : {HeightKind::kTop, HeightKind::kMean})
        if (const std::optional<int> c = tabulated.HeightColumnOf(kind))
            heightColumns.push_back(*c);
    const std::vector<int> ages = tabulated.Ages();
    for (const int column : heightColumns) {
        const std::string name = ColumnName(column);
        // Against the table's direction at some age: the curves cross.
        bool reported = false;
        for (const int age : ages) {
            std::optional<double> previous;
            int previousClass = 0;
            for (int i = 0; i < tabulated.ClassCount() && !reported; ++i) {
                const std::optional<double> h = tabulated.ClassCurve(i, column, age);
                if (!h) continue;
                if (previous && (tabulated.HeightsRise() ? *h < *previous : *h > *previous)) {
                    std::uint64_t line = 0;
                    for (const int k : {i, previousClass}) {
                        const std::vector<int> own = tabulated.ClassAges(k);
                        const auto at = std::find(own.begin(), own.end(), age);
                        if (line == 0 && at != own.end())
                            line = tabulated.RowLine(k, static_cast<int>(at - own.begin()));
                    }
                    const auto pair = [&](Language language) {
                        const std::string word =
                            language == Language::kSlovak ? "bonita " : "class ";
                        const std::string has = language == Language::kSlovak ? " má " : " has ";
                        return word + ShortestText(tabulated.ClassValue(previousClass), language) +
                               has + ShortestText(*previous, language) + " m, " + word +
                               ShortestText(tabulated.ClassValue(i), language) + has +
                               ShortestText(*h, language) + " m";
                    };
                    problems.push_back(
                        {TableFault::kCrossingHeights,
                         line,
                         column,
                         0,
                         age,
                         {name + " does not follow the classes in one direction at age " +
                              std::to_string(age) + ": " + pair(Language::kEnglish) +
                              ", against the rest of the table (the height curves cross)",
                          name + " vo veku " + std::to_string(age) +
                              " rokov nesleduje bonity jedným smerom: " + pair(Language::kSlovak) +
                              ", opačne ako zvyšok tabuľky (výškové krivky sa krížia)"}});
                    reported = true;
                }
                previous = h;
                previousClass = i;
            }
            if (reported) break;
        }
        // Falling by more than 1 m from one tabulated age to the next within a class.
        reported = false;
        for (int i = 0; i < tabulated.ClassCount() && !reported; ++i) {
            const std::vector<int> own = tabulated.ClassAges(i);
            std::optional<double> previous;
            int previousAge = 0;
            for (std::size_t k = 0; k < own.size(); ++k) {
                double h = 0;
                if (!tabulated.Cell(i, static_cast<int>(k), column, h)) continue;
                if (previous && h < *previous - 1.0) {
                    const auto text = [&](Language language) {
                        return ShortestText(*previous, language) +
                               (language == Language::kSlovak ? " m vo veku " : " m at age ") +
                               std::to_string(previousAge);
                    };
                    problems.push_back(
                        {TableFault::kFallingHeight,
                         tabulated.RowLine(i, static_cast<int>(k)),
                         column,
                         tabulated.ClassValue(i),
                         own[k],
                         {name + " of class " +
                              ShortestText(tabulated.ClassValue(i), Language::kEnglish) +
                              " falls from " + text(Language::kEnglish) + " to " +
                              ShortestText(h, Language::kEnglish) + " m at age " +
                              std::to_string(own[k]),
                          name + " bonity " +
                              ShortestText(tabulated.ClassValue(i), Language::kSlovak) +
                              " klesá: " + text(Language::kSlovak) + " rokov, " +
                              ShortestText(h, Language::kSlovak) + " m vo veku " +
                              std::to_string(own[k]) + " rokov"}});
                    reported = true;
                    break;
                }
                previous = h;
                previousAge = own[k];
            }
        }
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const TableProblem& a, const TableProblem& b) { return a.line < b.line; });
    return problems;
}

YieldTable ParseYieldTable(std::string_view text, std::string_view fileName, std::string name) {
    if (text.size() > kMaxTableFileSize)
        Refuse(fileName, 0,
               "is larger than " + SizeText(kMaxTableFileSize) + "; a yield table has some kB",
               "je väčší ako " + SizeText(kMaxTableFileSize) + "; tabuľka má niekoľko kB");
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());

    YieldTable table;
    table.name = std::move(name);
    bool headerSeen = false;
    char sep = ',';
    std::vector<int> slots;  // per header cell: kClassColumn, kVEK, a field, or kUntitled
    Cells cells;
    std::uint64_t lineNumber = 0;
    while (!text.empty()) {
        const std::string_view raw = TakeLine(text);
        ++lineNumber;
        if (raw.size() > kMaxTableLineLength)
            Refuse(fileName, lineNumber,
                   "the line is longer than " + std::to_string(kMaxTableLineLength) + " bytes",
                   "riadok je dlhší ako " + std::to_string(kMaxTableLineLength) + " bajtov");
        Utf8Validator utf8;
        if (!utf8.Feed(raw) || !utf8.Finish())
            Refuse(fileName, lineNumber, "the line is not UTF-8 text",
                   "riadok nie je text v kódovaní UTF-8");
        // Titles and names reach terminals and windows: no control characters but the tab.
        if (HoldsControlCharacter(raw))
            Refuse(fileName, lineNumber, "the line holds a control character",
                   "riadok obsahuje riadiaci znak");
        const std::string_view line = TrimmedCell(raw);
        if (line.empty()) continue;
        if (line.front() == '#') {
            std::string key, value;
            if (headerSeen || !MetadataLine(line, key, value)) continue;  // a comment
            if (KnownKey(key) && !table.Meta(key).empty())
                Refuse(fileName, lineNumber, "\"# " + key + ":\" is given a second time",
                       "„# " + key + ":“ je uvedené druhý raz");
            table.metadata.emplace_back(std::move(key), std::move(value));
            continue;
        }
        if (!headerSeen) {
            for (const char* key : {"title", "class"})
                if (table.Meta(key).empty())
                    Refuse(fileName, lineNumber,
                           std::string("the metadata before the header has no line \"# ") + key +
                               ": ...\"",
                           std::string("metadáta pred hlavičkou nemajú riadok „# ") + key + ": …“");
            sep = HeaderSeparator(line);
            if (!cells.Split(line, sep))
                Refuse(fileName, lineNumber, "a quote in the header is not closed",
                       "úvodzovky v hlavičke nie sú uzavreté");
            std::optional<TableText> fault;
            for (std::size_t i = 0; i < cells.Count(); ++i) {
                const std::optional<int> column = ColumnOfTitle(cells[i], fault);
                if (fault)
                    Refuse(
                        fileName, lineNumber,
                        "column " + QuotedText(cells[i]) + ": " + fault->english,
                        "stĺpec " + QuotedText(cells[i], Language::kSlovak) + ": " + fault->slovak);
                const int expected = i == 0 ? kClassColumn : i == 1 ? kVEK : 0;
                if (i < 2 && column != expected) {
                    const std::string want = i == 0 ? "BONITA" : "VEK";
                    Refuse(fileName, lineNumber,
                           std::string(i == 0 ? "the first" : "the second") + " column must be " +
                               want + ", not " + QuotedText(cells[i]),
                           std::string(i == 0 ? "prvý" : "druhý") + " stĺpec musí byť " + want +
                               ", nie " + QuotedText(cells[i], Language::kSlovak));
                }
                if (TrimmedCell(cells[i]).empty()) {
                    slots.push_back(kUntitled);
                    continue;
                }
                if (!column)
                    Refuse(fileName, lineNumber,
                           "unknown column " + QuotedText(cells[i]) +
                               "; give a field of the result table by its name (HH_ZP, HS_ZP, "
                               "...) or its title",
                           "neznámy stĺpec " + QuotedText(cells[i], Language::kSlovak) +
                               "; uveďte pole výsledkovej tabuľky názvom (HH_ZP, HS_ZP, …) "
                               "alebo jeho titulkom");
                if (std::find(slots.begin(), slots.end(), *column) != slots.end())
                    Refuse(fileName, lineNumber,
                           "column " + QuotedText(cells[i]) + " names " + ColumnName(*column) +
                               " a second time",
                           "stĺpec " + QuotedText(cells[i], Language::kSlovak) + " uvádza " +
                               ColumnName(*column) + " druhý raz");
                slots.push_back(*column);
                if (*column > kVEK) table.columns.push_back(*column);
            }
            if (slots.size() < 2)
                Refuse(fileName, lineNumber, "the second column must be VEK, and there is none",
                       "druhý stĺpec musí byť VEK, a nie je žiadny");
            headerSeen = true;
            continue;
        }

        if (!cells.Split(line, sep))
            Refuse(fileName, lineNumber, "a quote is not closed", "úvodzovky nie sú uzavreté");
        for (std::size_t i = slots.size(); i < cells.Count(); ++i)
            if (!TrimmedCell(cells[i]).empty())
                Refuse(fileName, lineNumber,
                       std::to_string(cells.Count()) + " cells, but the header has " +
                           std::to_string(slots.size()) + " columns",
                       std::to_string(cells.Count()) + " buniek, ale hlavička má " +
                           std::to_string(slots.size()) + " stĺpcov");
        if (table.rows.size() == kMaxTableRows)
            Refuse(
                fileName, lineNumber,
                "more than " + std::to_string(kMaxTableRows) + " rows; a yield table has far fewer",
                "viac ako " + std::to_string(kMaxTableRows) + " riadkov; tabuľka má oveľa menej");
        TableRow row;
        row.line = lineNumber;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string_view cell = i < cells.Count() ? std::string_view(cells[i]) : "";
            const int column = slots[i];
            if (column == kUntitled) {
                if (!TrimmedCell(cell).empty())
                    Refuse(fileName, lineNumber,
                           "a value in column " + std::to_string(i + 1) + ", which has no title",
                           "hodnota v stĺpci " + std::to_string(i + 1) + ", ktorý nemá názov");
                continue;
            }
            double value = 0;
            switch (ReadNumberCell(cell, sep == ';', value)) {
                case CellRead::kEmpty:
                    if (column == kClassColumn)
                        Refuse(fileName, lineNumber, "no class in BONITA", "chýba bonita (BONITA)");
                    if (column == kVEK)
                        Refuse(fileName, lineNumber, "no age in VEK", "chýba vek (VEK)");
                    continue;  // no value
                case CellRead::kNotNumber:
                    Refuse(fileName, lineNumber,
                           ColumnName(column) + " " + QuotedText(cell) + " is not a number",
                           ColumnName(column) + " " + QuotedText(cell, Language::kSlovak) +
                               " nie je číslo");
                case CellRead::kNumber:
                    break;
            }
            if (const std::optional<TableText> fault = CellFault(column, value))
                Refuse(fileName, lineNumber, fault->english, fault->slovak);
            if (column == kClassColumn)
                row.siteClass = value;
            else if (column == kVEK)
                row.age = static_cast<int>(value);
            else
                row.values[static_cast<std::size_t>(column)] = value;
        }
        table.rows.push_back(std::move(row));
    }
    if (!headerSeen)
        Refuse(fileName, 0, "has no header line (BONITA, VEK and the fields) after its metadata",
               "nemá za metadátami riadok hlavičky (BONITA, VEK a polia)");
    RemoveRepeatedRows(table);
    const std::vector<TableProblem> problems = CheckYieldTable(table);
    if (!problems.empty())
        throw TableFileError(std::string(fileName), problems.front().line, problems.front().reason);
    return table;
}

std::string ReadTableFileBytes(const std::filesystem::path& path, std::uint64_t maxSize) {
    const std::string file = path.string();
    const auto fail = [&](int error) {
        Refuse(file, 0, SystemErrorText(error, Language::kEnglish, FileRole::kRead),
               SystemErrorText(error, Language::kSlovak, FileRole::kRead));
    };
    int error = 0;
    const io::FileHandle handle(io::OpenRegularFile(path, O_RDONLY, error));
    if (!handle.IsOpen()) fail(error);
    struct stat st {};
    if (::fstat(handle.Get(), &st) != 0) fail(errno);
    const auto tooLarge = [&] {
        const std::string size = SizeText(maxSize);
        if (maxSize == kMaxTableFileSize)
            Refuse(file, 0, "is larger than " + size + "; a yield table has some kB",
                   "je väčší ako " + size + "; tabuľka má niekoľko kB");
        Refuse(file, 0, "is larger than " + size, "je väčší ako " + size);
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) tooLarge();
    // One byte more than allowed shows a file that grew past the limit meanwhile.
    std::string content(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        std::size_t n = 0;
        if (const int readError = io::ReadAt(handle.Get(), content.data() + got,
                                             content.size() - got, static_cast<off_t>(got), n))
            fail(readError);
        got += n;
        if (got < content.size()) break;
        if (content.size() > maxSize) tooLarge();
        content.resize(std::min<std::size_t>(content.size() * 2, maxSize + 1));
    }
    content.resize(got);
    return content;
}

YieldTable ReadYieldTableFile(const std::filesystem::path& path) {
    const std::string bytes = ReadTableFileBytes(path);
    std::string name = path.filename().string();
    if (name.ends_with(".csv")) name.resize(name.size() - 4);
    return ParseYieldTable(bytes, path.string(), std::move(name));
}

std::string YieldTableCsv(const YieldTable& table) {
    std::string csv(kUtf8Bom);
    for (const auto& [key, value] : table.metadata) {
        std::string oneLine = value;
        std::replace_if(
            oneLine.begin(), oneLine.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
        csv += "# " + key + ": " + oneLine + "\n";
    }
    csv += "BONITA,VEK";
    for (const int c : table.columns) csv += "," + ColumnName(c);
    csv += '\n';
    std::vector<const TableRow*> rows;
    for (const TableRow& r : table.rows) rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(), [](const TableRow* a, const TableRow* b) {
        return a->siteClass != b->siteClass ? a->siteClass < b->siteClass : a->age < b->age;
    });
    for (const TableRow* r : rows) {
        csv += FormatShortest(r->siteClass) + "," + std::to_string(r->age);
        for (const int c : table.columns) {
            csv += ',';
            if (const std::optional<double>& v = r->values[static_cast<std::size_t>(c)])
                csv += FormatShortest(*v);
        }
        csv += '\n';
    }
    return csv;
}

TabulatedTable::TabulatedTable(YieldTable table) : data_(std::move(table)) {
    const std::vector<TableRow>& rows = data_.rows;
    std::vector<std::size_t> all;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (std::isfinite(rows[r].siteClass)) all.push_back(r);  // a file never has another
    std::stable_sort(all.begin(), all.end(), [&](std::size_t a, std::size_t b) {
        if (rows[a].siteClass != rows[b].siteClass) return rows[a].siteClass < rows[b].siteClass;
        return rows[a].age < rows[b].age;
    });
    for (const std::size_t r : all) {
        const TableRow& row = rows[r];
        if (classes_.empty() || classes_.back() != row.siteClass) {
            classes_.push_back(row.siteClass);
            first_.push_back(order_.size());
        } else if (rows[order_.back()].age == row.age) {
            continue;  // the same class and age again: the first row counts
        }
        order_.push_back(r);
    }
    first_.push_back(order_.size());
    top_ = SiteIndexHeightColumn(data_, HeightKind::kTop);
    mean_ = SiteIndexHeightColumn(data_, HeightKind::kMean);
    basal_ = BasalAreaColumn(data_);

    // The direction most neighbouring curves follow, at every age some class tabulates.
    long balance = 0;
    const std::vector<int> ages = Ages();
    for (const std::optional<int> column : {top_, mean_}) {
        if (!column) continue;
        for (const int age : ages) {
            std::optional<double> previous;
            for (int i = 0; i < ClassCount(); ++i) {
                const std::optional<double> h = ClassCurve(i, *column, age);
                if (!h) continue;
                if (previous && *h != *previous) balance += *h > *previous ? 1 : -1;
                previous = h;
            }
        }
    }
    rise_ = balance >= 0;
}

std::vector<int> TabulatedTable::Ages() const {
    std::set<int> ages;
    for (const std::size_t r : order_) ages.insert(data_.rows[r].age);
    return {ages.begin(), ages.end()};
}

std::vector<int> TabulatedTable::ClassAges(int i) const {
    std::vector<int> ages;
    for (std::size_t k = first_[static_cast<std::size_t>(i)];
         k < first_[static_cast<std::size_t>(i) + 1]; ++k)
        ages.push_back(data_.rows[order_[k]].age);
    return ages;
}

std::optional<int> TabulatedTable::HeightColumnOf(HeightKind kind) const {
    return kind == HeightKind::kTop ? top_ : mean_;
}

bool TabulatedTable::FindRows(int i, int age, int& lower, int& upper, double& u) const {
    const std::size_t begin = first_[static_cast<std::size_t>(i)];
    const std::size_t end = first_[static_cast<std::size_t>(i) + 1];
    const auto at = [&](std::size_t k) { return data_.rows[order_[begin + k]].age; };
    std::size_t lo = 0, hi = end - begin;  // the first row at or above the age
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (at(mid) < age)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < end - begin && at(lo) == age) {
        lower = upper = static_cast<int>(lo);
        u = 0;
        return true;
    }
    if (lo == 0 || lo == end - begin) return false;  // before the first or after the last age
    lower = static_cast<int>(lo - 1);
    upper = static_cast<int>(lo);
    u = static_cast<double>(age - at(lo - 1)) / (at(lo) - at(lo - 1));
    return true;
}

bool TabulatedTable::Cell(int i, int row, int column, double& x) const {
    const TableRow& r =
        data_.rows[order_[first_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(row)]];
    const std::optional<double>& value = r.values[static_cast<std::size_t>(column)];
    if (!value) return false;
    x = *value;
    return true;
}

std::uint64_t TabulatedTable::RowLine(int i, int row) const {
    return data_.rows[order_[first_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(row)]]
        .line;
}

std::optional<double> TabulatedTable::ClassCurve(int classIndex, int column, int age) const {
    if (column <= kVEK || column >= kColumnCount) return std::nullopt;
    return rule::ClassCurve(*this, classIndex, column, age);
}

}  // namespace vovazed::assessment
