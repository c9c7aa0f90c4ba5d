/*
 * Converts a collection of yield tables, given as one data text and one metadata text, into
 * separate named tables and a report. ImportCollection indexes the metadata rows by id, gathers
 * the data rows into one Building per id, then takes each id through duplicate removal, checks and
 * repairs. Each id of the data ends in either result.converted or result.refused, together with
 * the notes gathered for it. Faults of a whole input, such as a missing required column, throw
 * through Refuse; faults of a row or cell are noted and reading goes on.
 */
#include "tables/table_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "model/message_text.h"
#include "model/species.h"
#include "series/number_format.h"
#include "tables/table_assessment.h"
#include "words/csv_cells.h"
#include "words/text.h"

namespace vovazed::assessment {

namespace {

// The shift gives 67,108,864 bytes. ForEachLine shifts back by 20 to print 64, so the limit has to
// stay a whole number of MiB for that message to be exact.
constexpr std::uint64_t kMaxCollectionFileSize = 64u << 20;
constexpr std::size_t kMaxCollectionLineLength = 64 * 1024;

// The collection's value columns and the result-table field each is taken over into (-1:
// none, the quantity is not the same).
struct SourceColumn {
    std::string_view name;
    int field;
};
constexpr std::array<SourceColumn, 11> kSourceColumns{{
    {"dominant_height", kHH_ZP},
    {"average_height", kHS_HP},
    {"dbh", kDS_HP},
    {"trees_per_ha", kN_HP},
    {"basal_area", kG_HP},
    {"taper", -1},
    {"volume_per_ha", -1},
    {"average_annual_age_increment", -1},
    {"total_growth_performance", -1},
    {"current_annual_increment", -1},
    {"mean_annual_increment", -1},
}};

// Callers must pass a field of the result table: -1 would match the first column that is not taken
// over, taper.
std::string SourceName(int field) {
    for (const SourceColumn& s : kSourceColumns)
        if (s.field == field) return std::string(s.name);
    return {};
}

[[noreturn]] void Refuse(std::string_view file, std::uint64_t line, std::string english) {
    throw TableFileError(std::string(file), line, {english, english});
}

// Calls `each(lineNumber, line)` for every line that is not blank; the byte-order mark and
// the CR of CR LF are left out.
template <class Each>
void ForEachLine(std::string_view text, std::string_view file, Each each) {
    if (text.size() > kMaxCollectionFileSize)
        Refuse(file, 0, "is larger than " + std::to_string(kMaxCollectionFileSize >> 20) + " MiB");
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    std::uint64_t number = 0;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        // Blank lines are counted before they are skipped, so the numbers in the notes are those
        // of the file itself.
        ++number;
        if (line.size() > kMaxCollectionLineLength)
            Refuse(
                file, number,
                "the line is longer than " + std::to_string(kMaxCollectionLineLength) + " bytes");
        if (TrimmedCell(line).empty()) continue;
        each(number, line);
    }
}

// The position of each named column in a header; -1 where it is missing.
std::map<std::string, int> HeaderColumns(const Cells& cells) {
    std::map<std::string, int> at;
    // emplace keeps the first of two columns with the same name and ignores the later one. Names
    // are trimmed but not folded, so "ID" does not serve as "id".
    for (std::size_t i = 0; i < cells.Count(); ++i)
        at.emplace(std::string(TrimmedCell(cells[i])), static_cast<int>(i));
    return at;
}

std::string Cell(const Cells& cells, int at) {
    // A column missing from the header (-1) and a row shorter than the header both read as an
    // empty cell, so callers need no case of their own for either.
    if (at < 0 || static_cast<std::size_t>(at) >= cells.Count()) return {};
    return std::string(TrimmedCell(cells[static_cast<std::size_t>(at)]));
}

struct MetaRow {
    std::uint64_t line = 0;
    std::string title, countries, type, source, link;
};

// What the data rows of one id have given so far. table.rows and sourceCells run in parallel until
// the duplicates are removed: entry r of one belongs to entry r of the other. hadHeight and
// hadVolume stay set when cells are dropped later, and only choose the wording of a refusal.
struct Building {
    YieldTable table;
    std::vector<std::vector<std::string>> sourceCells;  // per row its value cells as given
    std::vector<std::string> notes;
    std::map<int, int> zeros;  // field -> cells of 0 read as no value
    bool hadHeight = false;
    bool hadVolume = false;
};

// Ids are numbers in the collection; numeric order where both are.
bool IdBefore(const std::string& a, const std::string& b) {
    long x = 0, y = 0;
    // from_chars reads a leading number and ignores what follows it, so "12a" counts as 12. "2"
    // goes before "10"; "07" and "7" are equal as numbers and fall through to text order, which
    // still tells them apart.
    const bool na = std::from_chars(a.data(), a.data() + a.size(), x).ec == std::errc();
    const bool nb = std::from_chars(b.data(), b.data() + b.size(), y).ec == std::errc();
    if (na && nb && x != y) return x < y;
    return a < b;
}

std::string Where(std::string_view file, std::uint64_t line) {
    return std::string(file) + ":" + std::to_string(line) + ": ";
}

std::string ClassAndAge(double siteClass, int age) {
    return "class " + FormatShortest(siteClass) + ", age " + std::to_string(age);
}

// "fichte-bayern" from "Fichte Bayern": lower case letters and digits, the rest one dash.
std::string Slug(std::string_view text) {
    std::string out;
    // A run of other characters adds one dash, and none at the start, where out is still empty. A
    // text that leaves no letter or digit gives an empty result, which the caller has to handle.
    for (const char ch : FoldForMatch(text)) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
            out += ch;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// The class system's meaning: dgz_N is the mean annual total volume increment at age N.
std::string ClassText(const std::string& type, bool heightsRise) {
    // "dgz_100" gives a text that names age 100. "dgz_" or "dgz_x" has no plain number after the
    // underscore, so it falls through and is returned as it stands. The type stays in front of the
    // colon because the naming passes of ImportCollection cut the text there.
    if (type.starts_with("dgz_")) {
        const std::string age = type.substr(4);
        if (!age.empty() &&
            std::all_of(age.begin(), age.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return type + ": celkový priemerný prírastok objemu vo veku " + age +
                   " rokov [m³/ha/rok]";
    }
    if (type.find("relative") != std::string::npos) {
        // The source names the system in English; the known ones are said in Slovak, any
        // other keeps the source's name in front.
        static constexpr std::pair<std::string_view, std::string_view> kSystems[] = {
            {"Czech relative site index system", "český"},
            {"German relative site index system", "nemecký"},
            {"Hungarian relative site index system", "maďarský"},
        };
        std::string text = type + ": relatívna bonita";
        for (const auto& [name, adjective] : kSystems)
            if (type == name) text = "relatívna bonita (" + std::string(adjective) + " systém)";
        return heightsRise ? text : text + ", trieda 1 je najlepšia";
    }
    return type;
}

// The licence as one metadata line: its lines and paragraphs joined by single spaces.
std::string OneLine(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            // The gap is only remembered here and written before the next visible character, so
            // none appears at either end: "A", two line breaks, "B" and a trailing space give "A
            // B".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += ch;
    }
    return out;
}

int ClassesWithHeights(const YieldTable& table) {
    // One set serves both height kinds, so a class with a top and a mean height counts once, and a
    // class with only one of them counts as well.
    std::set<double> classes;
    for (const HeightKind kind : {HeightKind::kTop, HeightKind::kMean})
        if (const std::optional<int> c = SiteIndexHeightColumn(table, kind))
            for (const TableRow& row : table.rows)
                if (row.values[static_cast<std::size_t>(*c)]) classes.insert(row.siteClass);
    return static_cast<int>(classes.size());
}

}  // namespace

// Searches the folded title for each pattern in order; the first one contained anywhere in it
// wins. "Hainbuche" also contains "buche", so with the general entry first a hornbeam table would
// be called "Buk". A new pattern must therefore be written in folded form and stand before any
// shorter one it contains that names another species. catalogue is set on every path: from the
// pattern, or to false together with an empty name when nothing matches.
std::string SpeciesOfTitle(std::string_view title, bool& catalogue) {
    struct Pattern {
        std::string_view text;  // in the folded title
        std::string_view species;
        bool catalogue;
    };
    // The more particular names first: black pine before pine, hornbeam before beech. The
    // coppice (Romanian "din lastar", Hungarian "Sp.") is "výmladkový" in one system: the
    // catalogue's coppice oak, else the species' name with it.
    static constexpr std::array<Pattern, 56> kPatterns{{
        {"schwarzkiefer", "Borovica čierna", false},
        {"pin negru", "Borovica čierna", false},
        {"zirbe", "Borovica limbová", false},
        {"strobe", "Borovica hladká", false},
        {"japanische", "Smrekovec japonský", false},
        {"roteiche", "Dub červený", false},
        {"zerreiche sp.", "Dub cerový výmladkový", false},
        {"zerreiche", "Dub cerový", false},
        {"traubeneiche sp.", "Dub výmladkový", true},
        {"stejar din lastar", "Dub výmladkový", true},
        {"hainbuche", "Hrab", false},
        {"carpen", "Hrab", false},
        {"fag din lastar", "Buk výmladkový", false},
        {"salcam din lastar", "Agát výmladkový", false},
        {"salcie din lastar", "Vŕba výmladková", false},
        {"salcie", "Vŕba", false},
        {"weide", "Vŕba", false},
        {"silberlinde", "Lipa striebristá", false},
        {"tei argintiu", "Lipa striebristá", false},
        {"winterlinde", "Lipa malolistá", false},
        {"schwarznuss", "Orech čierny", false},
        {"edelkastanie", "Gaštan jedlý", false},
        {"esche", "Jaseň", false},
        {"larche", "Smrekovec", false},
        {"laerche", "Smrekovec", false},
        {"larice", "Smrekovec", false},
        {"larch", "Smrekovec", false},
        {"fichte", "Smrek", true},
        {"molid", "Smrek", true},
        {"spruce", "Smrek", true},
        {"tanne", "Jedľa", true},
        {"brad", "Jedľa", true},
        {"douglasie", "Duglaska", true},
        {"kiefer", "Borovica", true},
        {"pin silvestru", "Borovica", true},
        {"pine", "Borovica", true},
        {"buche", "Buk", true},
        {"fag din samanta", "Buk", true},
        {"beech", "Buk", true},
        {"eiche", "Dub", true},
        {"gorun", "Dub", true},
        {"oak", "Dub", true},
        {"birke", "Breza", true},
        {"mesteacan", "Breza", true},
        {"robinie", "Agát", true},
        {"robinia", "Agát", true},
        {"salcam din samnta", "Agát", true},
        {"salcam din samanta", "Agát", true},
        {"schwarzerle", "Jelša", true},
        {"roterle", "Jelša", true},
        {"erle", "Jelša", true},
        {"pappel", "Topoľ", true},
        {"plop", "Topoľ", true},
        {"poplar", "Topoľ", true},
        {"alder", "Jelša", true},
        {"birch", "Breza", true},
    }};
    const std::string folded = FoldForMatch(title);
    for (const Pattern& p : kPatterns) {
        if (folded.find(p.text) == std::string::npos) continue;
        catalogue = p.catalogue;
        return std::string(p.species);
    }
    catalogue = false;
    return {};
}

CollectionImport ImportCollection(std::string_view data, std::string_view dataName,
                                  std::string_view meta, std::string_view metaName,
                                  std::string_view licence) {
    CollectionImport result;
    // One buffer that both readings split into; what it holds lasts only until the next Split.
    Cells cells;

    // The metadata rows by id.
    std::map<std::string, MetaRow> metaRows;
    {
        std::map<std::string, int> at;
        char sep = ';';
        ForEachLine(meta, metaName, [&](std::uint64_t number, std::string_view line) {
            // An empty map means that no header has been seen yet, so the first line that is not
            // blank becomes the header and sets the separator for the rest.
            if (at.empty()) {
                sep = HeaderSeparator(line);
                cells.Split(line, sep);
                at = HeaderColumns(cells);
                for (const char* required : {"id", "title", "type"})
                    if (!at.contains(required))
                        Refuse(metaName, number,
                               std::string("the header has no column \"") + required + "\"");
                return;
            }
            if (!cells.Split(line, sep)) {
                result.notes.push_back(Where(metaName, number) +
                                       "a quote is not closed; the row is not read");
                return;
            }
            // Optional columns such as "country_codes" or "link" read as empty text when the
            // header lacks them.
            const auto get = [&](const char* name) {
                const auto it = at.find(name);
                return it == at.end() ? std::string() : Cell(cells, it->second);
            };
            // The values are placed by position, so their order must follow the members of
            // MetaRow.
            MetaRow row{number,      get("title"),  get("country_codes"),
                        get("type"), get("source"), get("link")};
            const std::string id = get("id");
            if (id.empty()) {
                result.notes.push_back(Where(metaName, number) + "a row without id; not read");
                return;
            }
            if (!metaRows.emplace(id, row).second)
                result.notes.push_back(Where(metaName, number) + "id " + QuotedText(id) +
                                       " again; the first row counts");
        });
        // Still empty here means that the text had no line other than blank ones.
        if (at.empty()) Refuse(metaName, 0, "is empty: no header");
    }

    // The data rows, gathered per table.
    std::map<std::string, Building> tables;
    {
        std::map<std::string, int> at;
        std::array<int, kSourceColumns.size()> sourceAt{};
        int idAt = 0, classAt = 0, ageAt = 0;
        char sep = ';';
        ForEachLine(data, dataName, [&](std::uint64_t number, std::string_view line) {
            if (at.empty()) {
                sep = HeaderSeparator(line);
                cells.Split(line, sep);
                at = HeaderColumns(cells);
                for (const char* required : {"id", "yield_class", "age"})
                    if (!at.contains(required))
                        Refuse(dataName, number,
                               std::string("the header has no column \"") + required + "\"");
                // operator[] would add a missing name with position 0; the check above has ruled
                // that out for these three.
                idAt = at["id"];
                classAt = at["yield_class"];
                ageAt = at["age"];
                for (std::size_t k = 0; k < kSourceColumns.size(); ++k) {
                    const auto it = at.find(std::string(kSourceColumns[k].name));
                    // A source column missing from the header gets -1, which Cell turns into an
                    // empty text for every row, so it is no fault.
                    sourceAt[k] = it == at.end() ? -1 : it->second;
                }
                // A value column spelt differently would otherwise just read as empty cells; this
                // note is what makes it visible.
                for (const auto& column : at) {
                    const std::string& name = column.first;
                    const bool known =
                        name == "id" || name == "yield_class" || name == "age" ||
                        std::any_of(kSourceColumns.begin(), kSourceColumns.end(),
                                    [&](const SourceColumn& s) { return s.name == name; });
                    if (!known)
                        result.notes.push_back(Where(dataName, number) + "column " +
                                               QuotedText(name) + " is not known; not converted");
                }
                return;
            }
            if (!cells.Split(line, sep)) {
                result.notes.push_back(Where(dataName, number) +
                                       "a quote is not closed; the row is not read");
                return;
            }
            const std::string id = Cell(cells, idAt);
            if (id.empty()) {
                result.notes.push_back(Where(dataName, number) + "a row without id; not read");
                return;
            }
            // Creates the entry at the first row with this id, before the row is known to be
            // usable. A table whose rows are all dropped therefore still appears in the report, as
            // refused.
            Building& b = tables[id];
            const auto drop = [&](const std::string& what) {
                b.notes.push_back(Where(dataName, number) + what);
            };
            // The class and the age place the row; without them it is dropped whole.
            TableRow row;
            row.line = number;
            // Both key cells take the same path. An empty cell is not a number either and drops
            // the row, and the cast to int is reached only by an age that CellFault accepted.
            for (const int column : {kClassColumn, static_cast<int>(kVEK)}) {
                const std::string text = Cell(cells, column == kVEK ? ageAt : classAt);
                const char* name = column == kVEK ? "age" : "yield_class";
                double value = 0;
                const CellRead read = ReadNumberCell(text, false, value);
                std::optional<TableText> fault;
                if (read == CellRead::kNumber) fault = CellFault(column, value);
                if (read != CellRead::kNumber || fault) {
                    drop(std::string(name) + " " + QuotedText(text) + ": " +
                         (fault ? fault->english : "not a number") + "; row dropped");
                    return;
                }
                if (column == kVEK)
                    row.age = static_cast<int>(value);
                else
                    row.siteClass = value;
            }
            const std::string key = ClassAndAge(row.siteClass, row.age) + ": ";
            // Added only now, when the row can no longer be dropped, so that sourceCells and
            // table.rows keep the same length and order.
            std::vector<std::string>& given = b.sourceCells.emplace_back();
            for (std::size_t k = 0; k < kSourceColumns.size(); ++k) {
                const SourceColumn& source = kSourceColumns[k];
                const std::string text = Cell(cells, sourceAt[k]);
                // Stored before any continue below, so each row has one text per source column and
                // index k means the same column in every row.
                given.push_back(text);
                double value = 0;
                const CellRead read = ReadNumberCell(text, false, value);
                if (read == CellRead::kEmpty) continue;
                if (read == CellRead::kNotNumber) {
                    drop(key + std::string(source.name) + " " + QuotedText(text) +
                         " is not a number; cell dropped");
                    continue;
                }
                // Set before the field test, because volume_per_ha is itself a column that is not
                // taken over.
                if (source.name == "volume_per_ha") b.hadVolume = true;
                if (source.field < 0) {
                    // Only a remark: the value is not converted anyway, so the row stays as it is.
                    if (value < 0)
                        drop(key + std::string(source.name) + " " + FormatShortest(value) +
                             " is negative (a column not converted)");
                    continue;
                }
                // A 0 that the field does not accept is counted instead of noted cell by cell.
                // This has to come before the general check, which would report each one as a
                // dropped cell. Where CellFault accepts 0, it is stored as a value.
                if (value == 0 && CellFault(source.field, value)) {
                    ++b.zeros[source.field];  // the source's way of writing no value
                    continue;
                }
                if (const std::optional<TableText> fault = CellFault(source.field, value)) {
                    drop(key + std::string(source.name) + ": " + fault->english + "; cell dropped");
                    continue;
                }
                // Reached only by accepted heights; a height refused by CellFault, 0 included,
                // leaves the flag unset.
                if (source.field == kHH_ZP || source.field == kHS_HP) b.hadHeight = true;
                row.values[static_cast<std::size_t>(source.field)] = value;
            }
            // Stored even if every value cell was empty or dropped: its class and age still take
            // part in the search for duplicates.
            b.table.rows.push_back(std::move(row));
        });
        if (at.empty()) Refuse(dataName, 0, "is empty: no header");
    }

    const std::string licenceLine = OneLine(licence);
    const std::string collectionFile =
        EscapedText(std::filesystem::path(dataName).filename().string(), 255);
    // The map orders ids as text, "10" before "2". Sorting with IdBefore gives number order, which
    // is also the order of the converted tables.
    std::vector<std::string> ids;
    for (const auto& [id, building] : tables) ids.push_back(id);
    std::sort(ids.begin(), ids.end(), IdBefore);
    for (const std::string& id : ids) {
        Building& b = tables[id];
        YieldTable& table = b.table;
        // Moves the notes out of b, so it has to be the last step for an id; both calls are
        // followed by continue.
        const auto refuse = [&](std::string title, std::string reason) {
            result.refused.push_back({id, std::move(title), std::move(b.notes), std::move(reason)});
        };
        // Without a metadata row the id ends here, before its rows are checked. Ids that occur
        // only in the metadata are not visited at all.
        const auto metaRow = metaRows.find(id);
        if (metaRow == metaRows.end()) {
            refuse("", "no row in " + std::string(metaName) +
                           ": no title, class system or source to give it");
            continue;
        }
        const MetaRow& m = metaRow->second;
        for (const auto& [field, count] : b.zeros)
            b.notes.push_back(SourceName(field) + ": " + std::to_string(count) + " cell" +
                              (count == 1 ? "" : "s") + " of 0 read as no value");
        // Lists the fields with at least one value before the checks run. The list is built again
        // after the repairs, because drops can leave a field empty.
        for (const SourceColumn& s : kSourceColumns)
            if (s.field >= 0 &&
                std::any_of(table.rows.begin(), table.rows.end(), [&](const TableRow& r) {
                    return r.values[static_cast<std::size_t>(s.field)].has_value();
                }))
                table.columns.push_back(s.field);
        // A class and age again: the same row once more is dropped; other values, in any
        // column, leave no telling which is right, and all rows of the key are dropped.
        {
            std::map<std::pair<double, int>, std::size_t> first;
            std::map<std::pair<double, int>, std::vector<std::size_t>> conflicts;
            std::vector<bool> keep(table.rows.size(), true);
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                const TableRow& row = table.rows[r];
                const auto [at, inserted] = first.try_emplace({row.siteClass, row.age}, r);
                if (inserted) continue;
                const std::size_t f = at->second;
                // Compared as trimmed text and including the columns not taken over: "12" and
                // "12.0" are a conflict, and so are two rows that differ only in volume.
                if (b.sourceCells[r] == b.sourceCells[f]) {
                    keep[r] = false;
                    b.notes.push_back(Where(dataName, row.line) +
                                      ClassAndAge(row.siteClass, row.age) + " repeats line " +
                                      std::to_string(table.rows[f].line) + "; dropped");
                    continue;
                }
                std::vector<std::size_t>& rows = conflicts[at->first];
                // The first row joins its group once, along with the first row that differs from
                // it, so that it is dropped and listed with the others.
                if (rows.empty()) rows.push_back(f);
                rows.push_back(r);
            }
            for (const auto& [key, rows] : conflicts) {
                std::string lines, columns;
                for (const std::size_t r : rows) {
                    lines += (lines.empty() ? "" : ", ") + std::to_string(table.rows[r].line);
                    keep[r] = false;
                }
                // A column is named as soon as one row differs from the first row of the group;
                // the break then moves on to the next column, so none is named twice.
                for (std::size_t k = 0; k < kSourceColumns.size(); ++k)
                    for (const std::size_t r : rows)
                        if (b.sourceCells[r][k] != b.sourceCells[rows.front()][k]) {
                            columns +=
                                (columns.empty() ? "" : ", ") + std::string(kSourceColumns[k].name);
                            break;
                        }
                b.notes.push_back(std::string(dataName) + ": lines " + lines + ": " +
                                  ClassAndAge(key.first, key.second) +
                                  " given with different values (" + columns + "); all dropped");
            }
            // The remaining rows move up here, so from now on an index into table.rows no longer
            // fits sourceCells.
            std::vector<TableRow> kept;
            for (std::size_t r = 0; r < table.rows.size(); ++r)
                if (keep[r]) kept.push_back(std::move(table.rows[r]));
            table.rows = std::move(kept);
        }
        // Each fault removes what it concerns; then the table is checked again.
        std::optional<std::string> refusal;
        for (;;) {
            const std::vector<TableProblem> problems = CheckYieldTable(table);
            if (problems.empty()) break;
            // Only the front problem is handled in each round, since dropping its rows can make
            // the rest of the list outdated.
            const TableProblem& p = problems.front();
            if (p.fault == TableFault::kConflictingRows) {
                std::string lines;
                // The test also collects the line numbers. erase_if calls it once for each row, so
                // no line is listed twice.
                std::erase_if(table.rows, [&](const TableRow& r) {
                    if (r.siteClass != p.siteClass || r.age != p.age) return false;
                    lines += (lines.empty() ? "" : ", ") + std::to_string(r.line);
                    return true;
                });
                b.notes.push_back(std::string(dataName) + ": lines " + lines + ": " +
                                  ClassAndAge(p.siteClass, p.age) +
                                  " given with different values; all dropped");
            } else {
                break;  // no rows or no field left: said below
            }
        }
        // Cells that break the consistency checks: mended where the evidence is exact, else
        // dropped; each listed in the table's file and the report.
        for (const CellRepair& repair : RepairYieldTable(table))
            b.notes.push_back(Where(dataName, repair.line) + std::string(repair.Key()) + ": " +
                              repair.Text(Language::kEnglish));
        // Emptied first, as the list from before the repairs would otherwise be doubled. The
        // report prints the fields in this order, which is that of kSourceColumns.
        table.columns.clear();
        for (const SourceColumn& s : kSourceColumns)
            if (s.field >= 0 &&
                std::any_of(table.rows.begin(), table.rows.end(), [&](const TableRow& r) {
                    return r.values[static_cast<std::size_t>(s.field)].has_value();
                }))
                table.columns.push_back(s.field);
        if (!refusal) {
            // The first reason that fits is the one reported, so missing heights hide a missing
            // title or class system. A table whose accepted heights were all dropped afterwards is
            // told apart from one that never had any.
            if (!SiteIndexHeightColumn(table, HeightKind::kTop) &&
                !SiteIndexHeightColumn(table, HeightKind::kMean))
                refusal = b.hadHeight ? "no height left for a site index after the drops above"
                          : b.hadVolume
                              ? "volume only: no mean or top height, so no site index (and its "
                                "volumes have no counterpart in the result table)"
                              : "no mean or top height, so no site index";
            else if (ClassesWithHeights(table) < 2)
                refusal = "heights of a single class: no site index between classes";
            else if (m.title.empty())
                refusal = "no title in " + std::string(metaName);
            else if (m.type.empty())
                refusal = "no class system (type) in " + std::string(metaName);
        }
        if (refusal) {
            refuse(m.title, *refusal);
            continue;
        }
        // Built after the refusals, so at least two classes have a height, and before the table is
        // moved into the result. It is needed only for HeightsRise: when that is false, the text
        // of a relative class system adds that class 1 is the best.
        const TabulatedTable tabulated(table);
        bool catalogue = false;
        const std::string species = SpeciesOfTitle(m.title, catalogue);
        table.metadata.emplace_back("title", m.title);
        table.metadata.emplace_back("class", ClassText(m.type, tabulated.HeightsRise()));
        if (!species.empty()) table.metadata.emplace_back("species", species);
        if (!m.countries.empty()) table.metadata.emplace_back("origin", m.countries);
        // The separator appears only between two parts: source "A" and link "B" give "A; B", and
        // either one alone is written without it.
        if (!m.source.empty() || !m.link.empty())
            table.metadata.emplace_back(
                "source", m.source + (!m.source.empty() && !m.link.empty() ? "; " : "") + m.link);
        if (!licenceLine.empty()) table.metadata.emplace_back("licence", licenceLine);
        // Only the file name of the data is recorded, not its folder, so the table does not change
        // with the place the collection was read from.
        table.metadata.emplace_back("collection", collectionFile + ", id " + EscapedText(id));
        table.name = Slug(m.title);
        // Several titles without a usable letter or digit share this name until the passes below
        // tell them apart.
        if (table.name.empty()) table.name = "table";
        result.converted.push_back({id, std::move(table), std::move(b.notes)});
    }

    // Names, made of letters, digits and dashes only, so that a file never lands outside the
    // folder: the title's, then with the class system where two titles agree, then the id's,
    // then a number.
    for (int pass = 0; pass < 3; ++pass) {
        // Counted afresh in each pass from the names the previous one left. Two tables named
        // "fichte" with the same class system and the ids 3 and 7 first get the same suffix, still
        // agree, and then end in "-3" and "-7". A name that occurs once is left as it is.
        std::map<std::string, int> count;
        for (const ConvertedTable& c : result.converted) ++count[c.table.name];
        std::map<std::string, int> seen;
        for (ConvertedTable& c : result.converted) {
            if (count[c.table.name] < 2) continue;
            // Takes the class text up to its colon. Without a colon find gives npos and substr
            // keeps the whole text.
            const std::string type =
                Slug(c.table.Meta("class").substr(0, c.table.Meta("class").find(':')));
            const std::string id = Slug(c.id);
            if (pass == 0 && !type.empty())
                c.table.name += "-" + type;
            else if (pass == 1 && !id.empty())
                c.table.name += "-" + id;
            else if (pass == 2 && seen[c.table.name]++ > 0)
                c.table.name += "-" + std::to_string(seen[c.table.name]);
        }
    }
    return result;
}

std::string CollectionImport::Report() const {
    std::string text = "Columns taken over:";
    for (const SourceColumn& s : kSourceColumns)
        if (s.field >= 0)
            text += " " + std::string(s.name) + " -> " +
                    std::string(kFields[static_cast<std::size_t>(s.field)].name) + ";";
    // Each entry ends in a separator, and the last one is overwritten by the line break. Here and
    // in the next list this relies on kSourceColumns having at least one column of that kind; with
    // none, the colon would be lost.
    text.back() = '\n';
    text += "Not taken over (no column of the same quantity):";
    for (const SourceColumn& s : kSourceColumns)
        if (s.field < 0) text += " " + std::string(s.name) + ",";
    text.back() = '\n';
    for (const std::string& note : notes) text += note + "\n";
    text += '\n';

    // Converted and refused tables come from two lists. Paired with their ids they can be sorted
    // into one sequence, so the report follows the ids whatever became of each table.
    std::vector<std::pair<std::string, std::string>> entries;  // id, text
    for (const ConvertedTable& c : converted) {
        std::string entry = "table " + QuotedText(c.id) + " " + QuotedText(c.table.Meta("title")) +
                            ": converted into " + c.table.name + ".csv (";
        for (std::size_t i = 0; i < c.table.columns.size(); ++i)
            entry += (i ? " " : "") +
                     std::string(kFields[static_cast<std::size_t>(c.table.columns[i])].name);
        entry += ")\n";
        for (const std::string& note : c.notes) entry += "  " + note + "\n";
        entries.emplace_back(c.id, std::move(entry));
    }
    for (const RefusedTable& r : refused) {
        // The title is empty when the id had no metadata row or the row gave none; it is then left
        // out rather than shown as empty quotes.
        std::string entry = "table " + QuotedText(r.id) +
                            (r.title.empty() ? std::string() : " " + QuotedText(r.title)) +
                            ": refused: " + r.reason + "\n";
        for (const std::string& note : r.notes) entry += "  " + note + "\n";
        entries.emplace_back(r.id, std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return IdBefore(a.first, b.first); });
    for (const auto& [id, entry] : entries) text += entry;
    // Each id of the data is in exactly one of the two lists, so their sum is the number of tables
    // found in the data: 5 converted and 2 refused print "5 of 7".
    text += "\nConverted " + std::to_string(converted.size()) + " of " +
            std::to_string(converted.size() + refused.size()) + " tables; refused " +
            std::to_string(refused.size()) + ".\n";
    return text;
}

}  // namespace vovazed::assessment
