/*
 * Turns CSV text into a checked yield table, mends or drops cells that contradict the rest, writes
 * tables back as CSV and indexes them for lookup by class and age. A file passes through a bounded
 * read, a line-by-line parse that refuses on the first fault, removal of identical rows, a check
 * for conflicting ones, and then the repairer, which needs each class and age to occur once. The
 * repairer edits the table in place and leaves a record of what it did in the table's own list,
 * which the CSV writer prints as comment lines. Refusals travel as one exception type holding its
 * reason in English and Slovak. The lookup index is built once from a finished table and holds row
 * positions, not pointers.
 */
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
#include <numbers>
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

// The class column is answered before kFields is indexed. kUntitled must not come here either, as
// a negative number cast to size_t would index far outside the array.
std::string ColumnName(int column) {
    if (column == kClassColumn) return "BONITA";
    return std::string(kFields[static_cast<std::size_t>(column)].name);
}

// "4 MiB", "64 KiB", "100 bytes".
std::string SizeText(std::uint64_t bytes) {
    // A larger unit is used only when it divides the size exactly, so the text is never rounded:
    // 4194304 gives "4 MiB", while 1536 stays "1536 bytes".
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
    // With lowIncluded false the low bound itself is refused; the high bound is included in either
    // case, as CellFault compares it with <=.
    double low = 0;
    bool lowIncluded = true;
    double high = 0;
};

Plausible PlausibleRange(int column) {
    // A class is any real number (relative systems count -1, 0, 0.5, ... from the best).
    if (column == kClassColumn) return {-1000, true, 1000};
    if (column == kVEK) return {1, true, kMaxTableAge};
    // A stand of no height, diameter, stems or basal area is none; the secondary stand (the
    // part thinned within five years) may well have no stems.
    const bool standing = column == kN_ZP || column == kN_HP || column == kG_ZP || column == kG_HP;
    // Past the class and VEK the unit alone picks the range, so a new field with a unit not listed
    // here would fall through to 0 to 2, the range meant for the form factor.
    const std::string_view unit = kFields[static_cast<std::size_t>(column)].unit;
    if (unit == "m") return {0, false, 100};
    if (unit == "cm") return {0, false, 150};
    if (unit == "ks/ha") return {0, !standing, 500000};
    if (unit == "m²/ha") return {0, !standing, 150};
    if (unit == "m³/ha") return {0, true, 5000};
    if (unit == "m³/ha/rok") return {0, true, 200};
    return {0, true, 2};  // the form factor
}

// The suffix brings its own leading space, so callers append it straight to a number, and a column
// without a unit leaves no stray space behind.
std::string UnitSuffix(int column) {
    if (column == kClassColumn || column == kVEK) return "";
    const std::string_view unit = kFields[static_cast<std::size_t>(column)].unit;
    return unit.empty() ? "" : " " + std::string(unit);
}

// Units compared as people type them: m2 for m², m3 for m³.
std::string PlainUnit(std::string_view unit) {
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        // In UTF-8 each superscript takes two bytes, hence the two-byte comparison and the extra
        // step of i past the second byte: "m²/ha" becomes "m2/ha". At the last byte substr just
        // returns one byte, which matches neither.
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

// Gives "file:12: reason", or "file: reason" when the line is 0.
std::string ReasonText(std::string_view file, std::uint64_t line, const std::string& reason) {
    return std::string(file) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
           reason;
}

// Changes only A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through as they are.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// A metadata line's key and value, or false for a comment.
bool MetadataLine(std::string_view line, std::string& key, std::string& value) {
    // The line must begin with '#': the caller has tested that, and an empty view here would be
    // undefined behaviour.
    line.remove_prefix(1);  // '#'
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view k = TrimmedCell(line.substr(0, colon));
    if (k.empty() || k.size() > 64) return false;
    // A key is one word of ASCII letters, digits, '_' and '-'. This tells metadata from prose: "#
    // measured in spring: two plots" has a colon too, but the spaces before it make it a comment.
    for (const char ch : k)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_' || ch == '-'))
            return false;
    key = LowerAscii(k);
    // Both spellings end up as one key, so giving the two of them counts as a repeat in
    // ParseYieldTable.
    if (key == "license") key = "licence";
    value = std::string(TrimmedCell(line.substr(colon + 1)));
    return true;
}

// These are the keys ParseYieldTable refuses to take twice; a key outside the list may be
// repeated. Expects the lower-case form that MetadataLine produces.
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
        // U+0080 to U+009F are encoded as C2 80 to C2 9F. Only the upper bound of the second byte
        // is tested, because the parser has validated the line as UTF-8 first and a continuation
        // byte is at least 0x80.
        if (b == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

constexpr int kUntitled = -2;  // a header cell left empty, as spreadsheets pad rows

}  // namespace

// The base class is initialised before the members, so ReasonText reads file and reason before
// they are moved from. The text of what() is therefore fixed in English.
TableFileError::TableFileError(std::string file, std::uint64_t line, TableText reason)
    : std::runtime_error(ReasonText(file, line, reason.english)),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

// Builds the text anew from the stored parts, with the same file and line prefix as what() but the
// reason in the language asked for.
std::string TableFileError::Message(Language language) const {
    return ReasonText(file_, line_, reason_.In(language));
}

// The first entry with the key wins. A missing key and an empty value both give an empty string,
// so a caller cannot tell them apart; ParseYieldTable treats both as a missing title or class.
std::string YieldTable::Meta(std::string_view key) const {
    for (const auto& [k, v] : metadata)
        if (k == key) return v;
    return {};
}

std::string ShownMetaValue(std::string_view value) {
    return EscapedText(value, value.size());
}

std::string YieldTable::ShownMeta(std::string_view key) const {
    return ShownMetaValue(Meta(key));
}

// Answers from the header's list, which the repair leaves alone: a column whose cells were all
// dropped still counts as present. To ask whether there are values, look at the rows, as
// SiteIndexHeightColumn does.
bool YieldTable::HasColumn(int column) const {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

// The value may be used only after kNumber: kEmpty returns before writing it, and kNotNumber may
// leave a rejected number in it.
CellRead ReadNumberCell(std::string_view text, bool commaAllowed, double& value) {
    text = TrimmedCell(text);
    if (text.empty()) return CellRead::kEmpty;
    // Declared outside the block below because text may come to view it, and the parse after the
    // block still reads through that view.
    std::string buffer;
    if (commaAllowed && text.find(',') != std::string_view::npos) {
        // A comma can only be the decimal mark. Beside a point, or twice, it would be a grouping
        // mark of unclear meaning, so "1.234,5" and "1,234,567" are refused instead of guessed at.
        if (text.find('.') != std::string_view::npos ||
            std::count(text.begin(), text.end(), ',') > 1)
            return CellRead::kNotNumber;
        buffer.assign(text);
        std::replace(buffer.begin(), buffer.end(), ',', '.');
        text = buffer;
    }
    // The standard from_chars takes no leading plus sign, so it is removed here.
    if (text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole cell: "12x" stops before the end and is refused, as is a
    // result that is infinite or NaN.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return CellRead::kNotNumber;
    if (value == 0) value = 0;  // -0 is 0
    return CellRead::kNumber;
}

// No value returned means the cell is fine. The tests run from the general to the particular:
// finite, then not negative, then within the column's range, and the first that fails words the
// message.
std::optional<TableText> CellFault(int column, double value) {
    const std::string name = ColumnName(column);
    if (!std::isfinite(value))
        return TableText{name + " " + FormatShortest(value) + " is not a number",
                         name + " " + FormatShortest(value) + " nie je číslo"};
    // The class may be negative, other columns not. As negatives leave here, a value failing a low
    // bound further down can only be one from zero up to that bound.
    if (value < 0 && column != kClassColumn)
        return TableText{name + " " + ShortestText(value, Language::kEnglish) + " is negative",
                         name + " " + ShortestText(value, Language::kSlovak) + " je záporné číslo"};
    const Plausible p = PlausibleRange(column);
    if (column == kVEK) {
        // The whole-number test is what makes the parser's later cast of the age to int exact:
        // 12.5 is refused here and not cut to 12.
        if (value >= p.low && value <= p.high && value == std::floor(value)) return std::nullopt;
        return TableText{"VEK " + ShortestText(value, Language::kEnglish) +
                             " is not a whole number of years from 1 to " +
                             std::to_string(kMaxTableAge),
                         "VEK " + ShortestText(value, Language::kSlovak) +
                             " nie je celý počet rokov od 1 do " + std::to_string(kMaxTableAge)};
    }
    // In a column measured in m the low bound 0 is excluded, so a height of 0 is a fault, reported
    // as outside the values "above 0 up to 100 m", while 100 itself passes.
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

// A wrong unit still returns the column, with fault set; an unknown title returns nothing, with
// fault empty. Callers must look at fault first, as ParseYieldTable does. It is cleared on entry,
// so one variable can serve a whole header.
std::optional<int> ColumnOfTitle(std::string_view title, std::optional<TableText>& fault) {
    fault.reset();
    std::string_view base = TrimmedCell(title);
    // Optional because empty brackets are not the same as none: "[]" gives an empty unit, which
    // suits a field without a unit and is a fault for one that has it.
    std::optional<std::string_view> unit;
    if (base.ends_with(']')) {
        const std::size_t open = base.rfind('[');
        if (open != std::string_view::npos) {
            // The 2 stands for the two brackets. For "HH_ZP [m]" open is 6 and the size 9, which
            // leaves one character, "m", and the base "HH_ZP" once trimmed.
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
        // Either the field's name or its label will do, both folded the way the title was; the
        // first field to match wins.
        if (folded != FoldForMatch(f.name) && folded != FoldForMatch(f.label)) continue;
        // Compared in plain form, so "m2/ha" typed in a header is accepted for a field in m²/ha.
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

// Goes by the cells, not the header: a column counts only while some row has a value in it. The
// answer can thus change as the repairer drops cells, and callers there ask again in each pass.
std::optional<int> SiteIndexHeightColumn(const YieldTable& table, HeightKind kind) {
    const auto any = [&](int column) {
        return std::any_of(table.rows.begin(), table.rows.end(), [&](const TableRow& r) {
            return r.values[static_cast<std::size_t>(column)].has_value();
        });
    };
    if (kind == HeightKind::kTop) return any(kHH_ZP) ? std::optional<int>(kHH_ZP) : std::nullopt;
    // A mean height comes from HS_ZP if that has a single value anywhere, and only otherwise from
    // HS_HP; the two are not mixed. A top height has no such substitute.
    if (any(kHS_ZP)) return kHS_ZP;
    if (any(kHS_HP)) return kHS_HP;
    return std::nullopt;
}

// One value anywhere in G_ZP is enough to choose it for the whole table; G_HP is looked at only
// when G_ZP is empty throughout.
std::optional<int> BasalAreaColumn(const YieldTable& table) {
    for (const int column : {kG_ZP, kG_HP})
        for (const TableRow& r : table.rows)
            if (r.values[static_cast<std::size_t>(column)]) return column;
    return std::nullopt;
}

// Removes only rows that equal the first of their class and age in every value. Rows with the same
// class and age but other values stay, for CheckYieldTable to report. The removed rows are
// returned in table order.
std::vector<TableRow> RemoveRepeatedRows(YieldTable& table) {
    std::map<std::pair<double, int>, std::size_t> first;
    std::vector<TableRow> kept, removed;
    for (TableRow& row : table.rows) {
        // kept.size() is the place this row takes if its key is new. For a key already seen
        // try_emplace changes nothing, so later rows are compared with the first one: of values v,
        // v, w the second row goes, and v and w remain.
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
                            {"the table has no rows", "tabuľka nemá žiadne riadky"}});
    if (table.columns.empty())
        problems.push_back({TableFault::kNoField,
                            0,
                            0,
                            0,
                            {"the header names no field besides BONITA and VEK",
                             "hlavička neuvádza okrem BONITA a VEK žiadne pole"}});

    std::map<std::pair<double, int>, const TableRow*> first;
    for (const TableRow& row : table.rows) {
        const auto [at, inserted] = first.try_emplace({row.siteClass, row.age}, &row);
        // Each row is held against the first with its class and age, not the one before it. Equal
        // rows are no problem here, whether or not RemoveRepeatedRows has run.
        if (inserted || at->second->values == row.values) continue;
        const std::string english = "class " + ShortestText(row.siteClass, Language::kEnglish) +
                                    " and age " + std::to_string(row.age);
        const std::string slovak = "bonita " + ShortestText(row.siteClass, Language::kSlovak) +
                                   " a vek " + std::to_string(row.age);
        const std::uint64_t earlier = at->second->line;
        problems.push_back(
            {TableFault::kConflictingRows, row.line, row.siteClass, row.age,
             earlier > 0
                 ? TableText{english + " repeat line " + Lines(earlier) + " with other values",
                             slovak + " opakujú riadok " + Lines(earlier) + " s inými hodnotami"}
                 : TableText{english + " are given twice with other values",
                             slovak + " sú uvedené dvakrát s inými hodnotami"}});
    }

    std::stable_sort(problems.begin(), problems.end(),
                     [](const TableProblem& a, const TableProblem& b) { return a.line < b.line; });
    return problems;
}

namespace {

// The rows of each class by age, as indices into table.rows (a class and age once).
std::map<double, std::vector<std::size_t>> RowsByClass(const YieldTable& table) {
    // The map yields classes in ascending order, which HeightsRise and AcrossClasses rely on when
    // they compare neighbours. Rows with an empty cell are listed too, so users must skip those
    // themselves.
    std::map<double, std::vector<std::size_t>> byClass;
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        byClass[table.rows[r].siteClass].push_back(r);
    for (auto& [siteClass, rows] : byClass)
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            return table.rows[a].age < table.rows[b].age;
        });
    return byClass;
}

// The value of a column on a class's rows at an age: its own cell, or the line between its
// neighbouring rows holding one (as the assessment bridges a gap); own tells which.
std::optional<double> CurveAt(const YieldTable& table, const std::vector<std::size_t>& rows,
                              int column, int age, bool& own) {
    // Relies on rows being sorted by age. It does not reach past the ends: an age before the first
    // cell or after the last gives nothing.
    own = false;
    const TableRow* before = nullptr;
    for (const std::size_t r : rows) {
        const TableRow& row = table.rows[r];
        const std::optional<double>& v = row.values[static_cast<std::size_t>(column)];
        if (!v) continue;
        if (row.age == age) {
            own = true;
            return v;
        }
        if (row.age < age) {
            before = &row;
            continue;
        }
        if (before == nullptr) return std::nullopt;
        // With 10 at age 20 and 18 at age 40, age 25 gives u = 5/20 = 0.25 and 0.75·10 + 0.25·18 =
        // 12. The divisor is positive, since before lies below the age and this row above it.
        const double u = static_cast<double>(age - before->age) / (row.age - before->age);
        return (1 - u) * *before->values[static_cast<std::size_t>(column)] + u * *v;
    }
    return std::nullopt;
}

// A cell in KeptChain: its weight (1 for a cell, less for one its row's basal area already
// doubts, far more for a value that may not be dropped) and how near it lies to what the rest
// of the table says there (0 to 1).
struct ChainCell {
    double value = 0;
    double weight = 1;
    double closeness = 0;
};

// How near a value lies to what the table says there, 0 to 1 (0.5 when it says nothing).
double Closeness(double value, std::optional<double> expected) {
    // The logarithm needs two positive numbers, so a zero on either side counts as knowing
    // nothing. Otherwise only the ratio matters: 20 or 5 against an expected 10 both give 1/(1 +
    // ln 2), about 0.59, and an exact match gives 1.
    if (!expected || !(*expected > 0) || !(value > 0)) return 0.5;
    return 1 / (1 + std::abs(std::log(value / *expected)));
}

// The chain of cells, each following the one before by `fits`, with the most weight; of equal
// ones the smoothest (the least change from cell to cell), then the one nearest the rest of the
// table. The cells left out are what must go. O(n²): a class has at most kMaxTableAge ages.
template <class Fits>
std::vector<bool> KeptChain(const std::vector<ChainCell>& cells, Fits fits) {
    struct Score {
        double weight = 0, roughness = 0, closeness = 0;
        // Differences below the small thresholds count as ties, so that rounding in the sums does
        // not decide between chains before the next criterion is asked. Weight and closeness are
        // better when larger, roughness when smaller.
        bool operator>(const Score& o) const {
            if (std::abs(weight - o.weight) > 1e-9) return weight > o.weight;
            if (std::abs(roughness - o.roughness) > 1e-12) return roughness < o.roughness;
            return closeness > o.closeness + 1e-12;
        }
    };
    const std::size_t n = cells.size();
    // best[j] is the score of the best chain that ends at cell j, and before[j] the cell preceding
    // it there, or -1 at the start. For rising values 10, 12, 9, 14 of equal weight the best chain
    // is 10, 12, 14 with weight 3, and 9 is left out.
    std::vector<Score> best(n);
    std::vector<std::ptrdiff_t> before(n, -1);
    std::size_t end = 0;
    // Change is measured as a ratio, so a doubling costs the same at any size and in either
    // direction. Pairs with a zero in them cost nothing, as they have no logarithm.
    const auto step = [&](std::size_t i, std::size_t j) {
        const double a = cells[i].value, b = cells[j].value;
        return a > 0 && b > 0 ? std::abs(std::log(b / a)) : 0.0;
    };
    for (std::size_t j = 0; j < n; ++j) {
        best[j] = {cells[j].weight, 0, cells[j].closeness};
        for (std::size_t i = 0; i < j; ++i) {
            // Only adjacent cells of a chain are compared. With a tolerance in fits, small steps
            // the wrong way can therefore add up along it.
            if (!fits(cells[i].value, cells[j].value)) continue;
            const Score s{best[i].weight + cells[j].weight, best[i].roughness + step(i, j),
                          best[i].closeness + cells[j].closeness};
            if (s > best[j]) {
                best[j] = s;
                before[j] = static_cast<std::ptrdiff_t>(i);
            }
        }
        if (best[j] > best[end]) end = j;
    }
    std::vector<bool> kept(n, false);
    // Walks back from the best end through the predecessors. Without cells it starts at -1 and
    // does nothing, as end would be 0 and no valid index.
    for (std::ptrdiff_t k = n == 0 ? -1 : static_cast<std::ptrdiff_t>(end); k >= 0; k = before[k])
        kept[static_cast<std::size_t>(k)] = true;
    return kept;
}

TableText AtAge(const char* english, const char* slovak, double value, int age) {
    return {std::string(english) + " " + ShortestText(value, Language::kEnglish) + " at age " +
                std::to_string(age),
            std::string(slovak) + " " + ShortestText(value, Language::kSlovak) + " vo veku " +
                std::to_string(age) + " rokov"};
}

// Works on the caller's table in place and is meant for a single Run, which moves the list of
// repairs out at its end. Cells are only emptied or, for stem numbers, multiplied; rows are
// neither removed nor reordered, so row indices hold throughout.
class Repairer {
  public:
    explicit Repairer(YieldTable& table) : table_(table) {}

    std::vector<CellRepair> Run() {
        // Counted before anything is dropped, because DropFaultyColumns judges the share of bad
        // cells against what the column held at first.
        std::map<int, int> cells;  // per column at the start
        for (const TableRow& r : table_.rows)
            for (int c = 1; c < kColumnCount; ++c)
                if (r.values[static_cast<std::size_t>(c)]) ++cells[c];
        // Must come before the checks along the ages: a stem number of 1.234 among thousands would
        // look like a fault there and be dropped, though it can be restored.
        MendThousands();
        // Until nothing more goes (a drop can leave a neighbour without its match, a column
        // dropped whole make another the one a class is found by); bounded for any input.
        for (int round = 0; round < 10; ++round) {
            // Progress is read from changes_ and not from the length of done_, which gets shorter
            // when a whole column's record replaces those of its cells.
            const int before = changes_;
            for (int pass = 0; pass < 20; ++pass) {
                const int passed = changes_;
                // Heights and diameters may not fall with age, stem numbers may not rise. This
                // precedes the comparison of classes, which bridges gaps along each class's curve
                // and so is better done on curves already put in order.
                for (const int column : {kHH_ZP, kHS_ZP, kDS_ZP, kHS_HP, kDS_HP})
                    AlongAges(column, true);
                for (const int column : {kN_ZP, kN_HP}) AlongAges(column, false);
                // The column is looked up anew each time, since the drops just made may have
                // emptied the one used before and moved the choice to another.
                for (const HeightKind kind : {HeightKind::kTop, HeightKind::kMean})
                    if (const std::optional<int> column = SiteIndexHeightColumn(table_, kind))
                        AcrossClasses(*column);
                if (changes_ == passed) break;
            }
            // A column whose faults were its own goes before its cells can blame the basal
            // area.
            DropFaultyColumns(cells);
            DropDisagreeingBasalAreas();
            DropFaultyColumns(cells);
            if (changes_ == before) break;
        }
        // Until here done_ is roughly in order of discovery, which DropFaultyColumns uses; only
        // now is it put in reading order, whole columns first, then by class, age and column.
        std::stable_sort(done_.begin(), done_.end(), [](const CellRepair& a, const CellRepair& b) {
            if (a.wholeColumn != b.wholeColumn) return a.wholeColumn;
            if (a.siteClass != b.siteClass) return a.siteClass < b.siteClass;
            if (a.age != b.age) return a.age < b.age;
            return a.column < b.column;
        });
        // The table keeps a copy for YieldTableCsv to print. The return needs the explicit move
        // because done_ is a member and would otherwise be copied.
        table_.repairs.insert(table_.repairs.end(), done_.begin(), done_.end());
        return std::move(done_);
    }

  private:
    // Basal area, stem number and diameter of one part of the stand: the three columns BasalRatio
    // ties together. The two triples share no column.
    struct Triple {
        int g, n, d;
    };
    static constexpr std::array<Triple, 2> kTriples{
        {{kG_ZP, kN_ZP, kDS_ZP}, {kG_HP, kN_HP, kDS_HP}}};

    // Returns a reference into the table itself, so assigning or resetting through it changes the
    // caller's data.
    std::optional<double>& At(std::size_t row, int column) {
        return table_.rows[row].values[static_cast<std::size_t>(column)];
    }

    // The cell must hold a value, as it is read without a test. The record is made before the
    // reset, for it keeps the value being lost.
    void Drop(std::size_t row, int column, TableText reason) {
        const TableRow& r = table_.rows[row];
        done_.push_back(
            {false, r.line, r.siteClass, r.age, column, *At(row, column), 0, std::move(reason)});
        At(row, column).reset();
        ++changes_;
    }

    // G over N·π·d²/40000, or nothing where a cell is missing.
    std::optional<double> BasalRatio(std::size_t row, const Triple& t) {
        const std::optional<double> g = At(row, t.g), n = At(row, t.n), d = At(row, t.d);
        if (!g || !n || !d) return std::nullopt;
        // With d in cm one stem covers π/4·(d/100)² = π·d²/40000 m². For 1000 stems of 20 cm that
        // makes about 31.4 m²/ha, so a tabulated 31.4 gives a ratio of 1.
        return *g / (*n * std::numbers::pi * *d * *d / 40000);
    }

    // The limits are reciprocal, so too much and too little basal area are judged alike. NaN fails
    // both comparisons and does not agree.
    static bool Agrees(double ratio) {
        return ratio >= 1 / kBasalAreaFactor && ratio <= kBasalAreaFactor;
    }

    // A stem number whose thousandfold is whole and makes the basal area agree.
    void MendThousands() {
        for (std::size_t row = 0; row < table_.rows.size(); ++row)
            for (const Triple& t : kTriples) {
                const std::optional<double> ratio = BasalRatio(row, t);
                // A thousandfold stem number divides the ratio by 1000, so that is tested without
                // changing the cell. With N 1.234, diameter 20 and G 38.8 the ratio is about 1001;
                // divided by 1000 it agrees, and N becomes 1234.
                if (!ratio || Agrees(*ratio) || !Agrees(*ratio / 1000)) continue;
                const double n = *At(row, t.n), mended = std::round(n * 1000);
                // Only a number with at most three decimals can have lost a thousands separator.
                // 1.2345 gives 1234.5, which is 0.5 away from whole and stays as it is; the
                // relative margin only absorbs floating-point error.
                if (std::abs(n * 1000 - mended) > 1e-6 * mended) continue;
                const TableRow& r = table_.rows[row];
                const std::string g(kFields[static_cast<std::size_t>(t.g)].name);
                const std::string d(kFields[static_cast<std::size_t>(t.d)].name);
                const auto text = [&](Language l) {
                    return g + " " + ShortestText(*At(row, t.g), l) + " m²/ha " +
                           (l == Language::kSlovak ? "pri " : "with ") + d + " " +
                           ShortestText(*At(row, t.d), l) + " cm";
                };
                // Recorded as mended, with the old and the new value. changes_ is left alone,
                // since it counts drops, and DropFaultyColumns does not hold mended cells against
                // the column.
                done_.push_back(
                    {true,
                     r.line,
                     r.siteClass,
                     r.age,
                     t.n,
                     n,
                     mended,
                     {"a thousand times too small, a thousands separator read as a decimal "
                      "point: " +
                          text(Language::kEnglish) + " agrees with " + FormatShortest(mended) +
                          " stems",
                      "tisíckrát menej, bodka oddeľujúca tisíce prečítaná ako desatinná: " +
                          text(Language::kSlovak) + " zodpovedá " + FormatShortest(mended) +
                          " stromom"}});
                At(row, t.n) = mended;
            }
    }

    // Within each class, the column keeps the longest run of its ages that does not fall
    // (rising) or rise; each cell left out is dropped, said against its nearest kept neighbour.
    void AlongAges(int column, bool rising) {
        // A rising column may fall by a fixed amount in its own unit; a falling one may rise by a
        // share of the earlier value, which suits stem numbers that range from hundreds to many
        // thousands.
        const auto fits = [rising](double a, double b) {
            return rising ? b >= a - kFallTolerance : b <= a * (1 + kRiseShare);
        };
        // The column's cells of every class by age, sorted: what the other classes hold.
        std::map<int, std::vector<double>> atAge;
        // Collected once, before this call drops anything, so the comparison for one class does
        // not depend on which classes were handled earlier.
        for (const TableRow& r : table_.rows)
            if (const std::optional<double>& v = r.values[static_cast<std::size_t>(column)])
                atAge[r.age].push_back(*v);
        for (auto& [age, v] : atAge) std::sort(v.begin(), v.end());
        for (const auto& [siteClass, rows] : RowsByClass(table_)) {
            std::vector<std::size_t> cells;
            std::vector<double> values;
            std::vector<ChainCell> chain;
            for (const std::size_t r : rows) {
                if (!At(r, column)) continue;
                const double value = *At(r, column);
                cells.push_back(r);
                values.push_back(value);
                // The median of the other classes' cells at that age.
                const std::vector<double>& all = atAge[table_.rows[r].age];
                std::optional<double> expected;
                if (all.size() > 1) {
                    // Finds the cell's own place among the sorted values so that it can be left
                    // out of the median. For 10, 12, 14 and the value 14, own is 2 and m is 1,
                    // giving 12; for the value 12, own is 1 and m is 1, so the index moves on to
                    // 14. With an even number of others the upper middle one is taken.
                    const std::size_t own = static_cast<std::size_t>(
                        std::lower_bound(all.begin(), all.end(), value) - all.begin());
                    const std::size_t m = (all.size() - 1) / 2;
                    expected = all[m < own ? m : m + 1];
                }
                // A cell whose row's basal area disagrees with it is the likelier fault.
                double weight = 1;
                // Only stem number and diameter columns match a triple here, so heights keep
                // weight 1. At 0.5, two doubted cells weigh no more than one that agrees, and a
                // chain through undoubted cells tends to win.
                for (const Triple& t : kTriples)
                    if (column == t.n || column == t.d)
                        if (const std::optional<double> q = BasalRatio(r, t); q && !Agrees(*q))
                            weight = 0.5;
                chain.push_back({value, weight, Closeness(value, expected)});
            }
            const std::vector<bool> kept = KeptChain(chain, fits);
            for (std::size_t k = 0; k < cells.size(); ++k) {
                if (kept[k]) continue;
                // A cell that fitted both its kept neighbours would have been kept for its added
                // weight, so one of the two searches should find a kept cell it clashes with. The
                // later one is preferred for the message; the wording without a number is a
                // fallback.
                std::optional<std::size_t> later, earlier;
                for (std::size_t j = k + 1; j < cells.size() && !later; ++j)
                    if (kept[j] && !fits(values[k], values[j])) later = j;
                // The test and the decrement are one step, so the unsigned index stops at 0
                // instead of wrapping round.
                for (std::size_t j = k; j-- > 0 && !earlier;)
                    if (kept[j] && !fits(values[j], values[k])) earlier = j;
                TableText reason;
                if (later)
                    reason =
                        AtAge(rising ? "falls to" : "rises to", rising ? "klesá na" : "stúpa na",
                              values[*later], table_.rows[cells[*later]].age);
                else if (earlier)
                    reason =
                        AtAge(rising ? "falls from" : "rises from", rising ? "klesá z" : "stúpa z",
                              values[*earlier], table_.rows[cells[*earlier]].age);
                else
                    reason = {rising ? "falls with age" : "rises with age",
                              rising ? "klesá s vekom" : "stúpa s vekom"};
                // Emptying the cell does not disturb this loop, which works on the copies in cells
                // and values.
                Drop(cells[k], column, std::move(reason));
            }
        }
    }

    // Heights rise with the class where most neighbouring pairs of the height columns say so.
    bool HeightsRise(const std::map<double, std::vector<std::size_t>>& byClass,
                     const std::vector<int>& ages) {
        // Each pair of neighbouring classes casts a vote at each age, +1 if the later class is
        // higher and -1 if lower: 18, 20, 22 at one age add 2. A tie, or a table with a single
        // class, counts as rising.
        long balance = 0;
        bool own = false;
        for (const HeightKind kind : {HeightKind::kTop, HeightKind::kMean}) {
            const std::optional<int> column = SiteIndexHeightColumn(table_, kind);
            if (!column) continue;
            for (const int age : ages) {
                std::optional<double> previous;
                for (const auto& [siteClass, rows] : byClass) {
                    const std::optional<double> h = CurveAt(table_, rows, *column, age, own);
                    if (!h) continue;
                    if (previous && *h != *previous) balance += *h > *previous ? 1 : -1;
                    // Kept when a class has no height at this age, so the next class with one is
                    // compared across the gap.
                    previous = h;
                }
            }
        }
        return balance >= 0;
    }

    // At every age, the heights of the classes in the table's direction: the most cells kept
    // (a value bridged between a class's ages is never the one dropped: its own cells are).
    void AcrossClasses(int column) {
        const std::map<double, std::vector<std::size_t>> byClass = RowsByClass(table_);
        std::set<int> ageSet;
        for (const TableRow& r : table_.rows) ageSet.insert(r.age);
        const std::vector<int> ages(ageSet.begin(), ageSet.end());
        // Settled once from the table as it stands, so every age in this call is judged in the
        // same direction even as cells disappear.
        const bool rise = HeightsRise(byClass, ages);
        const auto fits = [rise](double a, double b) { return rise ? b >= a : b <= a; };
        for (const int age : ages) {
            // The four lists run in parallel, one entry for each class with a height at this age.
            // An entry in cells is empty when the height was bridged and there is no cell to drop.
            std::vector<double> values, classes;
            std::vector<ChainCell> chain;
            std::vector<std::optional<std::size_t>> cells;
            for (const auto& [siteClass, rows] : byClass) {
                bool own = false;
                // Reads the table as it is now: a cell dropped at a younger age already shifts the
                // bridged heights here. Ages handled before are not revisited in this call, which
                // is one reason Run repeats its passes.
                const std::optional<double> h = CurveAt(table_, rows, column, age, own);
                if (!h) continue;
                values.push_back(*h);
                classes.push_back(siteClass);
                // An own cell against its class's line between its other ages.
                std::optional<double> expected;
                if (own) {
                    const TableRow *before = nullptr, *after = nullptr;
                    for (const std::size_t r : rows) {
                        const TableRow& row = table_.rows[r];
                        if (!row.values[static_cast<std::size_t>(column)] || row.age == age)
                            continue;
                        // As the rows are in order of age, before ends up as the nearest younger
                        // row with a value, and after keeps the first older one.
                        if (row.age < age) before = &row;
                        if (row.age > age && after == nullptr) after = &row;
                    }
                    const auto at = [column](const TableRow* r) {
                        return *r->values[static_cast<std::size_t>(column)];
                    };
                    if (before != nullptr && after != nullptr) {
                        const double u =
                            static_cast<double>(age - before->age) / (after->age - before->age);
                        expected = (1 - u) * at(before) + u * at(after);
                    } else if (before != nullptr || after != nullptr) {
                        // At either end of the class's curve there is no line to read, so the
                        // single neighbour's height has to serve, though it belongs to another
                        // age.
                        expected = at(before != nullptr ? before : after);
                    }
                }
                chain.push_back({*h, own ? 1.0 : 1e6, own ? Closeness(*h, expected) : 0.0});
                std::optional<std::size_t> cell;
                if (own)
                    for (const std::size_t r : rows)
                        if (table_.rows[r].age == age) cell = r;
                cells.push_back(cell);
            }
            const std::vector<bool> kept = KeptChain(chain, fits);
            for (std::size_t k = 0; k < values.size(); ++k) {
                // Two bridged heights can clash with each other in spite of their weight. The one
                // left out has no cell of its own at this age and is passed over.
                if (kept[k] || !cells[k]) continue;
                // The nearest kept class it stands against.
                std::optional<std::size_t> other;
                // Searches outwards by distance. For d above k the unsigned k - d wraps to a huge
                // number, which the bound on j rejects. If both classes at one distance clash, the
                // lower one is named, as it is assigned last.
                for (std::size_t d = 1; d < values.size() && !other; ++d)
                    for (const std::size_t j : {k + d, k - d})
                        if (j < values.size() && kept[j] &&
                            !(j > k ? fits(values[k], values[j]) : fits(values[j], values[k])))
                            other = j;
                TableText reason{"the height curves cross", "výškové krivky sa krížia"};
                if (other) {
                    // A height bridged between ages, as a person reads it.
                    const double h = std::round(values[*other] * 100) / 100;
                    reason = {"the height curves cross: class " +
                                  ShortestText(classes[*other], Language::kEnglish) + " has " +
                                  ShortestText(h, Language::kEnglish) + " m at that age",
                              "výškové krivky sa krížia: bonita " +
                                  ShortestText(classes[*other], Language::kSlovak) +
                                  " má v tom veku " + ShortestText(h, Language::kSlovak) + " m"};
                }
                Drop(*cells[k], column, std::move(reason));
            }
        }
    }

    // Cells dropped one by one can show that the column itself is bad. Once enough of them are
    // gone the remaining cells are emptied too, and one record takes the place of the single ones.
    void DropFaultyColumns(const std::map<int, int>& cells) {
        std::map<int, int> dropped;
        std::set<int> whole;
        for (const CellRepair& r : done_) {
            if (r.wholeColumn) whole.insert(r.column);
            if (!r.mended) ++dropped[r.column];
        }
        for (const auto& entry : dropped) {
            // Not a structured binding: lambdas below take it (not with every compiler).
            const int column = entry.first, count = entry.second;
            if (whole.contains(column)) continue;
            const int total = cells.at(column);
            // Both limits must be reached, the share of the original cells and a minimum number,
            // so a short column is not condemned for one or two faults. The lookup with at() holds
            // because a cell can only be dropped from a column that had one.
            if (count <= kFaultyShare * total || count < kFaultyColumnCells) continue;
            const auto first = std::find_if(done_.begin(), done_.end(), [&](const CellRepair& r) {
                return r.column == column && !r.mended;
            });
            // A copy, as first points into done_ and is no longer valid after the erasing below.
            // From here to the end of the loop the name hides the set of whole columns above.
            CellRepair whole = *first;
            whole.wholeColumn = true;
            whole.faultyCells = count;
            whole.columnCells = total;
            // Takes the text from first and not from the copy, whose wholeColumn is already set
            // and would make Text word it as a column. The dropped cell thus serves as the example
            // within the column's message.
            whole.reason = {first->Text(Language::kEnglish), first->Text(Language::kSlovak)};
            // Removes the records of mended cells as well, since their new values are emptied with
            // the rest of the column.
            std::erase_if(done_, [&](const CellRepair& r) { return r.column == column; });
            done_.insert(done_.begin(), whole);
            for (TableRow& row : table_.rows) row.values[static_cast<std::size_t>(column)].reset();
            ++changes_;
        }
    }

    void DropDisagreeingBasalAreas() {
        for (std::size_t row = 0; row < table_.rows.size(); ++row)
            for (const Triple& t : kTriples) {
                const std::optional<double> ratio = BasalRatio(row, t);
                if (!ratio || Agrees(*ratio)) continue;
                const auto name = [](int c) {
                    return std::string(kFields[static_cast<std::size_t>(c)].name);
                };
                const auto text = [&](Language l) {
                    const bool sk = l == Language::kSlovak;
                    // A ratio below 1 is turned over so that the message speaks of a multiple in
                    // either case: 0.25 is told as 4 times less.
                    const double shown = *ratio >= 1 ? *ratio : 1 / *ratio;
                    return name(t.g) + " " + ShortestText(*At(row, t.g), l) + " m²/ha " +
                           (sk ? "je " : "is ") + FixedText(shown, shown < 10 ? 1 : 0, l) +
                           (*ratio >= 1 ? (sk ? "-krát viac ako " : " times more than ")
                                        : (sk ? "-krát menej ako " : " times less than ")) +
                           "N·π·d²/40000 " + (sk ? "z " : "of ") + name(t.n) + " " +
                           ShortestText(*At(row, t.n), l) + (sk ? " a " : " and ") + name(t.d) +
                           " " + ShortestText(*At(row, t.d), l) + " cm" +
                           (sk ? " (pripúšťa sa najviac " : " (at most ") +
                           ShortestText(kBasalAreaFactor, l) +
                           (sk ? "-krát); ktoré z nich je chybné, sa nedá určiť"
                               : " times either way); which of them is wrong cannot be told");
                };
                // Both texts must be finished before the first drop, because they read all three
                // cells, and Drop empties them one after another.
                const TableText reason{text(Language::kEnglish), text(Language::kSlovak)};
                for (const int c : {t.n, t.d, t.g}) Drop(row, c, reason);
            }
    }

    // A reference to the caller's table, which must outlive the repairer.
    YieldTable& table_;
    std::vector<CellRepair> done_;
    int changes_ = 0;  // cells and columns dropped so far
};

}  // namespace

std::string CellRepair::Text(Language language) const {
    const bool sk = language == Language::kSlovak;
    // For a whole column the class and age are only those of the example, so they are left to the
    // reason text and the counts are given instead.
    if (wholeColumn)
        return ColumnName(column) + (sk ? ", všetky bunky: " : ", every cell: ") +
               std::to_string(faultyCells) + (sk ? " z " : " of ") + std::to_string(columnCells) +
               (sk ? " nevyhovuje kontrolám, napríklad " : " break the checks, such as ") +
               reason.In(language);
    // A mended cell reads like "class 1.5, age 40, N_ZP 1.234 -> 1234: ..."; a dropped one has no
    // arrow.
    std::string text = (sk ? "bonita " : "class ") + ShortestText(siteClass, language) +
                       (sk ? ", vek " : ", age ") + std::to_string(age) + ", " +
                       ColumnName(column) + " " + ShortestText(value, language);
    if (mended) text += " -> " + ShortestText(mendedValue, language);
    return text + ": " + reason.In(language);
}

// Expects one row for each class and age. ParseYieldTable makes sure of that by running
// RemoveRepeatedRows and CheckYieldTable first, and other callers need to do the same.
std::vector<CellRepair> RepairYieldTable(YieldTable& table) {
    return Repairer(table).Run();
}

YieldTable ParseYieldTable(std::string_view text, std::string_view fileName, std::string name) {
    if (text.size() > kMaxTableFileSize)
        Refuse(fileName, 0,
               "is larger than " + SizeText(kMaxTableFileSize) + "; a yield table has some kB",
               "je väčší ako " + SizeText(kMaxTableFileSize) + "; tabuľka má niekoľko kB");
    // The mark would otherwise stand before the '#' of the first line and hide that line's
    // metadata. YieldTableCsv writes one, so its own files come through here.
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
        // Blank and comment lines count as well, so the number in a message is the one an editor
        // shows.
        ++lineNumber;
        if (raw.size() > kMaxTableLineLength)
            Refuse(fileName, lineNumber,
                   "the line is longer than " + std::to_string(kMaxTableLineLength) + " bytes",
                   "riadok je dlhší ako " + std::to_string(kMaxTableLineLength) + " bajtov");
        // A fresh validator for each line, so a broken sequence is reported on the line that holds
        // it. It has to precede the control character test, which takes valid UTF-8 for granted.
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
            // Metadata is read only before the header. Below it a line starting with '#' is a
            // comment, even if it has the form of a key and value.
            if (headerSeen || !MetadataLine(line, key, value)) continue;  // a comment
            if (KnownKey(key) && !table.Meta(key).empty())
                Refuse(fileName, lineNumber, "\"# " + key + ":\" is given a second time",
                       "„# " + key + ":“ je uvedené druhý raz");
            table.metadata.emplace_back(std::move(key), std::move(value));
            continue;
        }
        if (!headerSeen) {
            // The first line that is neither blank nor a comment is taken for the header, so by
            // now the title and class must have been given, each with a value.
            for (const char* key : {"title", "class"})
                if (table.Meta(key).empty())
                    Refuse(fileName, lineNumber,
                           std::string("the metadata before the header has no line \"# ") + key +
                               ": ...\"",
                           std::string("metadáta pred hlavičkou nemajú riadok „# ") + key + ": …“");
            // Chosen once from the header and used for every row; it also decides below whether a
            // comma may be a decimal mark.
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
                // The first two places are fixed. An unknown or empty title comes back without a
                // column, which also differs from the expected one, so it is refused here with the
                // clearer message.
                if (i < 2 && column != expected) {
                    const std::string want = i == 0 ? "BONITA" : "VEK";
                    Refuse(fileName, lineNumber,
                           std::string(i == 0 ? "the first" : "the second") + " column must be " +
                               want + ", not " + QuotedText(cells[i]),
                           std::string(i == 0 ? "prvý" : "druhý") + " stĺpec musí byť " + want +
                               ", nie " + QuotedText(cells[i], Language::kSlovak));
                }
                if (TrimmedCell(cells[i]).empty()) {
                    // The empty title keeps its slot, so that the cells after it still line up
                    // with their columns.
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
                // BONITA and VEK go to the row's own members, so only the columns after them are
                // listed as fields.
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
        // Surplus cells are accepted while they are empty, as spreadsheets pad rows; one with
        // content means that the row does not match its header.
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
            // A row shorter than the header reads as if filled up with empty cells: missing fields
            // are simply without value, but a missing class or age is refused below.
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
            // A decimal comma is allowed only when ';' separates the cells, so "12,5" is then
            // 12.5. In a comma-separated file even a quoted "12,5" is refused as no number.
            switch (ReadNumberCell(cell, sep == ';', value)) {
                case CellRead::kEmpty:
                    if (column == kClassColumn)
                        Refuse(fileName, lineNumber, "no class in BONITA", "chýba bonita (BONITA)");
                    if (column == kVEK)
                        Refuse(fileName, lineNumber, "no age in VEK", "chýba vek (VEK)");
                    // Continues the loop over the columns, not the switch, so the cell stays
                    // without a value and the checks below are skipped.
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
    // The order matters: identical rows go quietly, then conflicting ones are refused, and only
    // then does the repair run, which could not tell which of two rows for one class and age to
    // trust.
    RemoveRepeatedRows(table);
    const std::vector<TableProblem> problems = CheckYieldTable(table);
    if (!problems.empty())
        throw TableFileError(std::string(fileName), problems.front().line, problems.front().reason);
    // Noted before the repair, so that a table which never had a height is accepted and only one
    // that lost all its heights to the repair is refused.
    const bool hadHeight = SiteIndexHeightColumn(table, HeightKind::kTop) ||
                           SiteIndexHeightColumn(table, HeightKind::kMean);
    const std::vector<CellRepair> repairs = RepairYieldTable(table);
    if (hadHeight && !SiteIndexHeightColumn(table, HeightKind::kTop) &&
        !SiteIndexHeightColumn(table, HeightKind::kMean)) {
        // There is at least one repair here, since a height present before can only have gone
        // through a recorded drop. In the sorted list a column dropped whole comes first.
        const CellRepair& first = repairs.front();
        Refuse(
            fileName, first.line,
            "no consistent height is left to give a class by; the first dropped: " +
                first.Text(Language::kEnglish),
            "nezostala žiadna súdržná výška, podľa ktorej by sa určila bonita; prvá vypustená: " +
                first.Text(Language::kSlovak));
    }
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
    // Asks the open handle and not the path, so the size belongs to the file being read even if
    // the path is replaced meanwhile.
    if (::fstat(handle.Get(), &st) != 0) fail(errno);
    const auto tooLarge = [&] {
        const std::string size = SizeText(maxSize);
        // The remark about yield tables is added only at their own limit; for another maxSize the
        // bare size is given.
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
        // Room left in the buffer is taken as the end of the file. The spare byte makes this work
        // in one read for a file that has not changed.
        if (got < content.size()) break;
        // The buffer is full, so the file has grown. With a limit of 100 and a first size of 40 it
        // goes from 41 to 82 and then to 101 bytes; filling 101 proves the file too large.
        if (content.size() > maxSize) tooLarge();
        content.resize(std::min<std::size_t>(content.size() * 2, maxSize + 1));
    }
    // Cuts off the unread rest, which would otherwise stay in the text as null bytes.
    content.resize(got);
    return content;
}

// The table is named after the file without its ".csv", matched in lower case only. Messages use
// the full path instead.
YieldTable ReadYieldTableFile(const std::filesystem::path& path) {
    const std::string bytes = ReadTableFileBytes(path);
    std::string name = path.filename().string();
    if (name.ends_with(".csv")) name.resize(name.size() - 4);
    return ParseYieldTable(bytes, path.string(), std::move(name));
}

std::string YieldTableCsv(const YieldTable& table) {
    std::string csv(kUtf8Bom);
    for (const auto& [key, value] : table.metadata) {
        // A line break inside a value would end the '#' line and leave the rest to be read as a
        // header or row. Parsed values come from one line, but a table filled in another way may
        // hold such breaks.
        std::string oneLine = value;
        std::replace_if(
            oneLine.begin(), oneLine.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
        csv += "# " + key + ": " + oneLine + "\n";
    }
    for (const CellRepair& repair : table.repairs)
        csv += "# " + std::string(repair.Key()) + ": " + repair.Text(Language::kEnglish) + "\n";
    csv += "BONITA,VEK";
    for (const int c : table.columns) csv += "," + ColumnName(c);
    csv += '\n';
    std::vector<const TableRow*> rows;
    for (const TableRow& r : table.rows) rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(), [](const TableRow* a, const TableRow* b) {
        return a->siteClass != b->siteClass ? a->siteClass < b->siteClass : a->age < b->age;
    });
    for (const TableRow* r : rows) {
        // Numbers go through FormatShortest, which takes no language, unlike ShortestText: a
        // Slovak decimal comma would split a cell in this comma-separated form.
        csv += FormatShortest(r->siteClass) + "," + std::to_string(r->age);
        // Follows the header's column list, so a dropped cell leaves an empty place and the cells
        // after it stay aligned.
        for (const int c : table.columns) {
            csv += ',';
            if (const std::optional<double>& v = r->values[static_cast<std::size_t>(c)])
                csv += FormatShortest(*v);
        }
        csv += '\n';
    }
    return csv;
}

// Builds the index the other methods use. order_ lists row numbers by class and age, and first_
// holds where each class begins in it: class 1 with ages 20 and 30 and class 2 with age 20 give
// classes_ {1, 2} and first_ {0, 2, 3}. As these are positions and not pointers, they stay valid
// when the object is copied or moved.
TabulatedTable::TabulatedTable(YieldTable table) : data_(std::move(table)) {
    const std::vector<TableRow>& rows = data_.rows;
    std::vector<std::size_t> all;
    // A NaN would break the ordering the sort depends on, and as it never equals itself each such
    // row would open a class of its own.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (std::isfinite(rows[r].siteClass)) all.push_back(r);  // a file never has another
    // Has to be stable: rows of equal class and age keep their table order, which is what lets the
    // loop below keep the first of them.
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
    // The closing entry marks the end of the last class, so that first_[i + 1] can be read for
    // every class. An empty table has just this one entry, 0.
    first_.push_back(order_.size());
    top_ = SiteIndexHeightColumn(data_, HeightKind::kTop);
    mean_ = SiteIndexHeightColumn(data_, HeightKind::kMean);
    basal_ = BasalAreaColumn(data_);

    // The direction most neighbouring curves follow, at every age some class tabulates.
    long balance = 0;
    // Comes after the index is complete, because both Ages and ClassCurve read through it.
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
    // A balance of 0, as with one class or no heights at all, counts as heights rising with the
    // class.
    rise_ = balance >= 0;
}

// The set merges ages shared by several classes and returns them in ascending order.
std::vector<int> TabulatedTable::Ages() const {
    std::set<int> ages;
    for (const std::size_t r : order_) ages.insert(data_.rows[r].age);
    return {ages.begin(), ages.end()};
}

// Ascending and without repeats, as the constructor ordered them. The class index is not checked
// and must lie below the number of classes.
std::vector<int> TabulatedTable::ClassAges(int i) const {
    std::vector<int> ages;
    for (std::size_t k = first_[static_cast<std::size_t>(i)];
         k < first_[static_cast<std::size_t>(i) + 1]; ++k)
        ages.push_back(data_.rows[order_[k]].age);
    return ages;
}

// Empty when the table has no height of that kind. Any kind but kTop is answered with the mean
// height.
std::optional<int> TabulatedTable::HeightColumnOf(HeightKind kind) const {
    return kind == HeightKind::kTop ? top_ : mean_;
}

// The rows returned are counted from the start of the class, the form Cell and RowLine take, and
// are not indices into the table. On false the three outputs are left as they were.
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
        // An exact age gives the same row twice and a share of 0, so interpolating between the two
        // yields the row's own value.
        lower = upper = static_cast<int>(lo);
        u = 0;
        return true;
    }
    if (lo == 0 || lo == end - begin) return false;  // before the first or after the last age
    lower = static_cast<int>(lo - 1);
    upper = static_cast<int>(lo);
    // For ages 20, 30, 40 and the age 36 the search stops at 2, so lower is 1, upper is 2 and u is
    // 6/10 = 0.6. The divisor cannot be 0, as the constructor left out repeated ages.
    u = static_cast<double>(age - at(lo - 1)) / (at(lo) - at(lo - 1));
    return true;
}

bool TabulatedTable::Cell(int i, int row, int column, double& x) const {
    const TableRow& r =
        data_.rows[order_[first_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(row)]];
    const std::optional<double>& value = r.values[static_cast<std::size_t>(column)];
    // An empty cell is told by the return value, and x keeps what it held. Rows found by FindRows
    // can lack a given column, so the result has to be tested.
    if (!value) return false;
    x = *value;
    return true;
}

// Leads from a row within a class back to its line in the file, so that a message can point there.
std::uint64_t TabulatedTable::RowLine(int i, int row) const {
    return data_.rows[order_[first_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(row)]]
        .line;
}

std::optional<double> TabulatedTable::ClassCurve(int classIndex, int column, int age) const {
    // The class and the age are not kept among a row's values, and a column past the end would be
    // read outside them, so these are turned away before the call.
    if (column <= kVEK || column >= kColumnCount) return std::nullopt;
    return rule::ClassCurve(*this, classIndex, column, age);
}

}  // namespace vovazed::assessment
