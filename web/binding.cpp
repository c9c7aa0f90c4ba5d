// The web page's view of the core: catalogue, series, book, stand assessment, coefficient
// blocks and yield tables, with every text, number and file the page shows or downloads made
// here by the same functions the command line and the windows use. Values cross as plain
// JavaScript objects.
//
// The shipped yield tables are embedded in the module's in-memory file system where the
// command line's search finds them (/usr/share/vovazed-ider/tables); the user's own tables
// are installed into the user's folder there (HOME is /home/web_user), from the browser's
// storage at every start.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "assessment/assessment.h"
#include "batch/batch.h"
#include "model/coefficient_file.h"
#include "model/compat.h"
#include "model/message_text.h"
#include "request/fan.h"
#include "request/projection.h"
#include "request/projection_text.h"
#include "request/stand_result.h"
#include "request/stand_row.h"
#include "series/atomic_file.h"
#include "series/book.h"
#include "series/chart_data.h"
#include "series/csv_export.h"
#include "series/number_format.h"
#include "series/series_report.h"
#include "tables/table_registry.h"
#include "words/labels.h"
#include "words/page_words.h"

namespace vovazed::web {

namespace {

using emscripten::val;
namespace as = assessment;

// ---- State: the coefficients in use, the assessment's grids over them, the yield tables ----

std::shared_ptr<const as::TableCache> NewTableCache() {
    return std::make_shared<const as::TableCache>(as::TableFolders(as::RunningProgramFolder()));
}

struct Core {
    CoefficientTable table = CoefficientTable::BuiltIn();
    std::unique_ptr<as::ReferenceGrids> grids = std::make_unique<as::ReferenceGrids>(table);
    // Read anew after the user's tables change: a source keeps what it has read.
    std::shared_ptr<const as::TableCache> tables = NewTableCache();

    void Use(const CoefficientTable& t) {
        table = t;
        grids = std::make_unique<as::ReferenceGrids>(table);
    }
    void TablesChanged() { tables = NewTableCache(); }
};

Core& TheCore() {
    static Core core;
    return core;
}

// ---- Crossing the border ----

val Array() {
    return val::array();
}

template <class T>
void Push(val& array, const T& value) {
    array.call<void>("push", value);
}

// A copy of bytes as a Uint8Array (a view into the module's memory would change under it).
val Bytes(std::string_view bytes) {
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const unsigned char*>(bytes.data())))
        .call<val>("slice");
}

// The bytes of a Uint8Array.
std::string BytesOf(const val& array) {
    const auto size = array["length"].as<std::size_t>();
    std::string bytes(size, '\0');
    val(emscripten::typed_memory_view(size, reinterpret_cast<unsigned char*>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

val Failure(const std::string& message) {
    val result = val::object();
    result.set("error", message);
    return result;
}

// An integer given by the page; nothing for anything else.
std::optional<int> IntegerOf(const val& v) {
    if (v.typeOf().as<std::string>() != "number") return std::nullopt;
    const double d = v.as<double>();
    if (!(std::abs(d) < 1e9) || d != std::floor(d)) return std::nullopt;
    return static_cast<int>(d);
}

DecimalMark MarkOf(const val& v) {
    return v.typeOf().as<std::string>() == "string" && v.as<std::string>() == "comma"
               ? DecimalMark::kComma
               : DecimalMark::kPoint;
}

std::string Quoted(std::string_view text) {
    return "„" + EscapedText(text) + "“";
}

std::string JoinInts(const std::vector<int>& values) {
    std::string text;
    for (const int v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
    return text;
}

std::vector<int> OfferedSiteIndices(const SpeciesInfo& info) {
    std::vector<int> list;
    for (int s = info.minSiteIndex; s <= info.maxSiteIndex; ++s)
        if (s % 2 == 0) list.push_back(s);
    return list;
}

// A whole integer text, or nothing.
std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The key-value pairs of an address, each key once and known.
class AddressPairs {
  public:
    AddressPairs(const val& pairs, std::vector<std::string_view> known) {
        const auto n = pairs["length"].as<std::size_t>();
        for (std::size_t i = 0; i < n && !error_; ++i) {
            const std::string key = pairs[i][0].as<std::string>();
            const std::string value = pairs[i][1].as<std::string>();
            bool isKnown = false;
            for (const std::string_view k : known) isKnown = isKnown || k == key;
            if (!isKnown)
                error_ = "Adresa obsahuje neznámy údaj " + Quoted(key) + ".";
            else if (Find(key))
                error_ = "Údaj " + Quoted(key) + " je v adrese dvakrát.";
            else
                pairs_.push_back({key, value});
        }
    }

    const std::optional<std::string>& Error() const { return error_; }

    const std::string* Find(std::string_view key) const {
        for (const auto& [k, v] : pairs_)
            if (k == key) return &v;
        return nullptr;
    }

  private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::optional<std::string> error_;
};

// ---- The growth table ----

struct TableChoice {
    int species = 0;
    int siteIndex = 0;
    int level = 0;  // 0 undifferentiated tables, 1 to 3 differentiated
    int startAge = kMinStartAge;
    int periods = kMaxPeriods;
    std::vector<int> columns;  // chosen characteristics, 1 to 23; empty = all
};

// Species, variant and coefficients as the assessment checks them.
std::optional<std::string> SpeciesProblem(int species, int level) {
    if (species < 1 || species > 255 || FindSpecies(static_cast<SpeciesCode>(species)) == nullptr)
        return "Neznámy kód dreviny " + std::to_string(species) + ".";
    const as::StandInput probe{static_cast<SpeciesCode>(species),
                               {level},
                               as::kMinAge,
                               as::HeightKind::kMean,
                               0,
                               std::nullopt};
    if (const auto e = as::CheckStand(TheCore().table, probe)) return e->slovak;
    return std::nullopt;
}

// Any site index of the species' range, as the command line takes; the form and the address
// offer the even ones (OfferedSiteIndices).
std::optional<std::string> TableProblem(const TableChoice& c) {
    if (auto e = SpeciesProblem(c.species, c.level)) return e;
    const SpeciesInfo& info = *FindSpecies(static_cast<SpeciesCode>(c.species));
    if (c.siteIndex < info.minSiteIndex || c.siteIndex > info.maxSiteIndex)
        return "Bonita " + std::to_string(c.siteIndex) + " je mimo rozsahu " +
               std::to_string(info.minSiteIndex) + " až " + std::to_string(info.maxSiteIndex) +
               " dreviny " + std::string(info.name) + ".";
    if (c.startAge < kMinStartAge || c.startAge > kMaxStartAge || c.startAge % 5 != 0)
        return "Počiatočný vek " + std::to_string(c.startAge) + " nie je 5, 10, …, 100 rokov.";
    if (c.periods < 1 || c.periods > kMaxPeriods)
        return "Počet 5 r. periód " + std::to_string(c.periods) + " nie je od 1 do 35.";
    for (const int column : c.columns)
        if (column < 1 || column >= kColumnCount)
            return "Charakteristika " + std::to_string(column) + " neexistuje.";
    return std::nullopt;
}

std::optional<TableChoice> TableChoiceOf(const val& v) {
    TableChoice c;
    const auto species = IntegerOf(v["species"]), siteIndex = IntegerOf(v["siteIndex"]),
               level = IntegerOf(v["level"]), startAge = IntegerOf(v["startAge"]),
               periods = IntegerOf(v["periods"]);
    if (!species || !siteIndex || !level || !startAge || !periods) return std::nullopt;
    c.species = *species;
    c.siteIndex = *siteIndex;
    c.level = *level;
    c.startAge = *startAge;
    c.periods = *periods;
    const val columns = v["columns"];
    if (columns.isArray()) {
        const auto n = columns["length"].as<std::size_t>();
        for (std::size_t i = 0; i < n; ++i) {
            const auto column = IntegerOf(columns[i]);
            if (!column) return std::nullopt;
            c.columns.push_back(*column);
        }
    }
    return c;
}

RunRequest RequestOf(const TableChoice& c) {
    const SpeciesInfo& info = *FindSpecies(static_cast<SpeciesCode>(c.species));
    RunRequest q;
    q.startAge = c.startAge;
    q.periodCount = c.periods;
    q.speciesName = std::string(info.name);
    q.species = info.code;
    q.siteIndex = c.siteIndex;
    q.stockingLevel = RunStockingLevel(info.code, c.level > 0, c.level - 1);
    for (int column = 1; column < kColumnCount; ++column)
        if (c.columns.empty() ||
            std::find(c.columns.begin(), c.columns.end(), column) != c.columns.end())
            q.characteristics.emplace_back(kFields[static_cast<std::size_t>(column)].label);
    return q;
}

val TableChoiceVal(const TableChoice& c) {
    val v = val::object();
    v.set("species", c.species);
    v.set("siteIndex", c.siteIndex);
    v.set("level", c.level);
    v.set("startAge", c.startAge);
    v.set("periods", c.periods);
    val columns = Array();
    for (const int column : c.columns) Push(columns, column);
    v.set("columns", columns);
    return v;
}

val Segments(const std::vector<ChartSegment>& segments) {
    val list = Array();
    for (const ChartSegment& segment : segments) {
        val points = Array();
        for (const ChartPoint& p : segment) {
            val point = Array();
            Push(point, p.age);
            Push(point, p.value);
            Push(points, point);
        }
        Push(list, points);
    }
    return list;
}

// ---- Exported ----

val Catalogue() {
    val list = Array();
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        val item = val::object();
        item.set("name", std::string(s.name));
        item.set("code", static_cast<int>(s.code));
        item.set("minSiteIndex", s.minSiteIndex);
        item.set("maxSiteIndex", s.maxSiteIndex);
        val offered = Array();
        for (const int site : OfferedSiteIndices(s)) Push(offered, site);
        item.set("siteIndices", offered);
        item.set("differentiated", s.differentiatedTables);
        item.set("computable", TheCore().table.CanCompute(s.code));
        if (const auto problem = SpeciesProblem(s.code, 0)) item.set("missing", *problem);
        // Without coefficients the one table naming the species serves its assessment.
        const as::SpeciesService service =
            as::ServiceOf(*TheCore().grids, TheCore().tables.get(), s.code);
        if (service.tableProblem)
            item.set("tableProblem", service.tableProblem->slovak);
        else if (service.table)
            item.set("servedBy", service.table->Name());
        Push(list, item);
    }
    return list;
}

val Fields() {
    val list = Array();
    for (int c = 0; c < kColumnCount; ++c) {
        const FieldInfo& f = kFields[static_cast<std::size_t>(c)];
        val item = val::object();
        item.set("column", c);
        item.set("name", std::string(f.name));
        item.set("label", std::string(f.label));
        item.set("unit", std::string(f.unit));
        item.set("decimals", f.decimals);
        item.set("caption", WithUnit(FieldCaption(c), c));  // "horná výška ZP [m]"
        item.set("title", ColumnTitle(c));                  // as the CSV titles it
        Push(list, item);
    }
    return list;
}

val Limits() {
    val v = val::object();
    v.set("minStartAge", kMinStartAge);
    v.set("maxStartAge", kMaxStartAge);
    v.set("maxPeriods", kMaxPeriods);
    v.set("minAge", as::kMinAge);
    v.set("maxAge", as::kMaxAge);
    v.set("maxCoefficientBytes", static_cast<double>(kMaxCoefficientFileSize));
    v.set("maxTableBytes", static_cast<double>(as::kMaxTableFileSize));
    v.set("maxTableAge", as::kMaxTableAge);
    return v;
}

// species, site_index, level, start_age, periods, fields (names separated by ","); the values
// as the address gives them.
val TableChoiceFromAddress(const val& pairs) {
    const AddressPairs address(
        pairs, {"species", "site_index", "level", "start_age", "periods", "fields"});
    if (address.Error()) return Failure(*address.Error());
    TableChoice c;
    const std::string* species = address.Find("species");
    if (species == nullptr) return Failure("V adrese chýba drevina (species=…).");
    const SpeciesInfo* info = as::SpeciesOfText(*species);
    if (info == nullptr)
        return Failure("Drevina " + Quoted(*species) +
                       " nie je v zozname; zadajte jej názov alebo kód.");
    c.species = info->code;
    const std::string* site = address.Find("site_index");
    if (site == nullptr) return Failure("V adrese chýba bonita (site_index=…).");
    const auto siteIndex = ParseInteger(*site);
    if (!siteIndex) return Failure("Bonita " + Quoted(*site) + " nie je celé číslo.");
    c.siteIndex = *siteIndex;
    const auto integer = [&](const char* key, const char* what,
                             int& target) -> std::optional<std::string> {
        const std::string* text = address.Find(key);
        if (text == nullptr) return std::nullopt;
        const auto value = ParseInteger(*text);
        if (!value) return std::string(what) + " " + Quoted(*text) + " nie je celé číslo.";
        target = *value;
        return std::nullopt;
    };
    if (auto e = integer("level", "Zásobová úroveň", c.level)) return Failure(*e);
    if (auto e = integer("start_age", "Počiatočný vek", c.startAge)) return Failure(*e);
    if (auto e = integer("periods", "Počet 5 r. periód", c.periods)) return Failure(*e);
    if (const std::string* fields = address.Find("fields")) {
        std::size_t start = 0;
        while (start <= fields->size()) {
            const std::size_t end = std::min(fields->find(',', start), fields->size());
            const std::string name = fields->substr(start, end - start);
            int column = 0;
            for (int k = 1; k < kColumnCount && column == 0; ++k)
                if (kFields[static_cast<std::size_t>(k)].name == name) column = k;
            if (column == 0)
                return Failure("Charakteristika " + Quoted(name) +
                               " nie je pole tabuľky (HH_ZP, HS_ZP, …, CPP).");
            c.columns.push_back(column);
            start = end + 1;
        }
    }
    if (auto e = TableProblem(c)) return Failure(*e);
    const std::vector<int> offered = OfferedSiteIndices(*info);
    if (std::find(offered.begin(), offered.end(), c.siteIndex) == offered.end())
        return Failure("Bonitu " + std::to_string(c.siteIndex) + " drevina " +
                       std::string(info->name) + " neponúka; ponúka bonity " + JoinInts(offered) +
                       ".");
    val result = val::object();
    result.set("choice", TableChoiceVal(c));
    return result;
}

val SeriesTable(const val& choice, const val& markValue) {
    const std::optional<TableChoice> c = TableChoiceOf(choice);
    if (!c) return Failure("Výber tabuľky nie je úplný.");
    if (auto e = TableProblem(*c)) return Failure(*e);
    const DecimalMark mark = MarkOf(markValue);
    const RunRequest request = RequestOf(*c);
    const GrowthModel model(TheCore().table);
    const SeriesGrid grid = ComputeSeries(model, request);

    val result = val::object();
    val heading = Array();
    for (const HeadingItem& item : SeriesHeading(request, mark)) {
        val pair = val::object();
        pair.set("label", item.label);
        pair.set("value", item.value);
        Push(heading, pair);
    }
    result.set("heading", heading);
    result.set("headingLine", SeriesHeadingLine(request, mark));
    const std::vector<int> columns = VisibleColumns(request.characteristics);
    val columnList = Array();
    for (const int column : columns) Push(columnList, column);
    result.set("columns", columnList);
    val rows = Array();
    for (int r = 0; r < ComputedRows(request); ++r) {
        val row = Array();
        for (const int column : columns) Push(row, ReportCellText(grid, r, column, mark, "–"));
        Push(rows, row);
    }
    result.set("rows", rows);
    val ages = Array();
    for (int r = 0; r < ComputedRows(request); ++r) Push(ages, grid(r, kVEK));
    result.set("ages", ages);
    val panels = Array();
    for (const ChartPanel& panel : BuildChartPanels(grid, ComputedRows(request), columns)) {
        const UnitGroupText text = TextOf(panel.group);
        val p = val::object();
        p.set("title", std::string(text.title));
        p.set("axis", text.axis);
        val lines = Array();
        for (const ChartLine& line : panel.lines) {
            val l = val::object();
            l.set("column", line.column);
            l.set("label", line.label);
            l.set("segments", Segments(line.segments));
            Push(lines, l);
        }
        p.set("lines", lines);
        Push(panels, p);
    }
    result.set("panels", panels);
    return result;
}

val SeriesCsvBytes(const val& choice, const val& markValue) {
    const std::optional<TableChoice> c = TableChoiceOf(choice);
    if (!c) return Failure("Výber tabuľky nie je úplný.");
    if (auto e = TableProblem(*c)) return Failure(*e);
    const RunRequest request = RequestOf(*c);
    const GrowthModel model(TheCore().table);
    val result = val::object();
    result.set("bytes",
               Bytes(SeriesCsv(request, ComputeSeries(model, request), MarkOf(markValue))));
    return result;
}

// Every cell of the computed rows at full precision (0 where the model gives no value), for
// comparing this build with the native one.
val SeriesValues(const val& choice) {
    const std::optional<TableChoice> c = TableChoiceOf(choice);
    if (!c) return Failure("Výber tabuľky nie je úplný.");
    if (auto e = TableProblem(*c)) return Failure(*e);
    const RunRequest request = RequestOf(*c);
    const SeriesGrid grid = ComputeSeries(GrowthModel(TheCore().table), request);
    val rows = Array();
    for (int r = 0; r < ComputedRows(request); ++r) {
        val row = Array();
        for (int column = 0; column < kColumnCount; ++column) Push(row, grid(r, column));
        Push(rows, row);
    }
    val result = val::object();
    result.set("rows", rows);
    return result;
}

val BookCsvBytes(const val& speciesValue, const val& levelValue, const val& markValue) {
    const auto species = IntegerOf(speciesValue), level = IntegerOf(levelValue);
    if (!species || !level) return Failure("Výber knihy nie je úplný.");
    if (auto e = SpeciesProblem(*species, *level)) return Failure(*e);
    const GrowthModel model(TheCore().table);
    std::vector<ComputedSeries> book;
    for (const RunRequest& q : BookRequests(static_cast<SpeciesCode>(*species),
                                            *level > 0 ? std::optional<int>(*level) : std::nullopt))
        book.push_back({q, ComputeSeries(model, q)});
    val result = val::object();
    result.set("bytes", Bytes(BookCsv(book, MarkOf(markValue))));
    return result;
}

// ---- The stand assessment ----

// A stand as the page gives it, from its form or its address: texts named as the inventory
// file's columns (species, table, level, age, mean_height or top_height, basal_area,
// stocking, share, area), each read by the core's row reader with a decimal comma or point;
// extrapolate as a flag. The texts outlive the row that points into them.
struct PageStand {
    std::array<std::string, as::kStandFieldCount> texts;
    as::StandRow row;
    bool extrapolate = false;

    PageStand() { row.mark = DecimalMark::kComma; }  // "." is read too
    PageStand(const PageStand&) = delete;
    PageStand& operator=(const PageStand&) = delete;

    void Set(as::StandField field, std::string text) {
        auto& kept = texts[static_cast<std::size_t>(field)];
        kept = std::move(text);
        row[field].text = kept;
    }

    // The stand, or the error in Slovak naming the field.
    std::variant<as::StandInput, std::string> Read() const {
        const as::Outcome<as::StandInput> read = as::ReadStand(row);
        if (!read) return read.Failure().slovak;
        as::StandInput stand = read.Value();
        // The page names installed tables; a file is for the command line and the batch.
        if (as::NamesTableFile(stand.table))
            return "Tabuľka " + Quoted(stand.table) + " nie je názov tabuľky zo zoznamu tabuliek.";
        stand.extrapolate = extrapolate;
        return stand;
    }
};

// The form's texts: an object with a string under each column's name that is filled.
void ReadForm(const val& v, PageStand& stand) {
    for (const as::StandColumn& column : as::kStandColumns) {
        if (column.field == as::StandField::kStand) continue;
        const val text = v[std::string(column.english)];
        if (text.typeOf().as<std::string>() == "string")
            stand.Set(column.field, text.as<std::string>());
    }
    stand.extrapolate = v["extrapolate"].isTrue();
}

// The texts of a stand for the form, as given (what the core read them as is in the result).
val StandTextsVal(const PageStand& stand) {
    val v = val::object();
    for (const as::StandColumn& column : as::kStandColumns)
        if (column.field != as::StandField::kStand && stand.row[column.field].Given())
            v.set(std::string(column.english), stand.texts[static_cast<std::size_t>(column.field)]);
    v.set("extrapolate", stand.extrapolate);
    return v;
}

// An installed table by its name as the page lists it (a file is no name here).
std::optional<std::string> TableNameProblem(const std::string& name) {
    if (as::NamesTableFile(name) || !as::ValidTableName(name))
        return "Tabuľka " + Quoted(name) + " nie je názov tabuľky zo zoznamu tabuliek.";
    const as::Outcome<as::TablePtr> table = TheCore().tables->Table(name);
    if (!table) return table.Failure().slovak;
    return std::nullopt;
}

// assess (no value), then the stand's fields by the names the form uses, and extrapolate
// (no value). The same reader as the form's: { stand: the texts for the form } or { error }.
val StandFromAddress(const val& pairs) {
    std::vector<std::string_view> known{"assess", "extrapolate"};
    for (const as::StandColumn& column : as::kStandColumns)
        if (column.field != as::StandField::kStand) known.push_back(column.english);
    const AddressPairs address(pairs, known);
    if (address.Error()) return Failure(*address.Error());
    if (address.Find("species") == nullptr && address.Find("table") == nullptr)
        return Failure("V adrese chýba drevina (species=…) alebo tabuľka (table=…).");
    // The form chooses one of them.
    if (address.Find("species") != nullptr && address.Find("table") != nullptr)
        return Failure("V adrese je drevina aj tabuľka; zadajte len jednu z nich.");
    if (const std::string* table = address.Find("table"))
        if (const auto problem = TableNameProblem(*table)) return Failure(*problem);
    PageStand stand;
    for (const as::StandColumn& column : as::kStandColumns)
        if (const std::string* text = address.Find(column.english);
            text != nullptr && column.field != as::StandField::kStand)
            // Earlier addresses wrote the undifferentiated tables as level=0.
            if (column.field != as::StandField::kLevel || *text != "0")
                stand.Set(column.field, *text);
    stand.extrapolate = address.Find("extrapolate") != nullptr;
    const auto read = stand.Read();
    if (const auto* error = std::get_if<std::string>(&read)) return Failure(*error);
    const as::StandInput& s = std::get<as::StandInput>(read);
    val result = val::object();
    val texts = StandTextsVal(stand);
    // The form chooses a species by its code.
    if (s.table.empty()) texts.set("species", std::to_string(s.species));
    result.set("stand", texts);
    return result;
}

// The words of the assessment every front end shares.
val AssessmentLabels() {
    namespace label = as::label;
    val v = val::object();
    for (const auto& [key, text] : {std::pair{"species", label::kSpecies},
                                    {"tables", label::kTables},
                                    {"age", label::kAge},
                                    {"measuredHeight", label::kMeasuredHeight},
                                    {"measuredMeanHeight", label::kMeasuredMeanHeight},
                                    {"measuredTopHeight", label::kMeasuredTopHeight},
                                    {"measuredBasalArea", label::kMeasuredBasalArea},
                                    {"siteIndex", label::kSiteIndex},
                                    {"siteIndexClass", label::kSiteIndexClass},
                                    {"siteIndexClasses", label::kSiteIndexClasses},
                                    {"stocking", label::kStocking},
                                    {"estimatedStocking", label::kEstimatedStocking},
                                    {"share", label::kShare},
                                    {"area", label::kArea},
                                    {"extrapolate", label::kExtrapolate},
                                    {"classSystem", label::kClassSystem}})
        v.set(key, std::string(text));
    val tables = Array();
    for (int level = 0; level <= 3; ++level) Push(tables, label::TablesText(level));
    v.set("tablesText", tables);
    return v;
}

// The page's own words (templates whose "{}" it fills in order).
val PageWords() {
    val v = val::object();
    for (const auto& [key, text] : as::label::kPageWords)
        v.set(std::string(key), std::string(text));
    return v;
}

// A number as the page's Slovak status lines write it: `decimals` digits, a decimal comma.
std::string DecimalText(double value, int decimals) {
    return WithDecimalMark(FormatFixed(value, decimals), DecimalMark::kComma);
}

std::string StandCountText(double n) {
    return as::label::StandCount(n > 0 ? static_cast<std::uint64_t>(n) : 0);
}

// Top height where the stand's table, or else the model, gives one: the form's species (a
// code) or table and level.
bool TopHeightOffered(const val& form) {
    PageStand given;
    ReadForm(form, given);
    as::StandInput stand;
    const auto text = [&](as::StandField f) {
        return std::string(given.texts[static_cast<std::size_t>(f)]);
    };
    if (given.row[as::StandField::kTable].Given()) {
        stand.table = text(as::StandField::kTable);
    } else {
        const as::Outcome<SpeciesCode> species = as::ReadSpecies(text(as::StandField::kSpecies));
        if (!species) return false;
        stand.species = species.Value();
        stand.variant.level = ParseInteger(text(as::StandField::kLevel)).value_or(0);
    }
    const Core& core = TheCore();
    return as::OffersTopHeight(*core.grids, core.tables.get(), stand);
}

val FanVal(const as::FanCurves& fan, DecimalMark mark) {
    val v = val::object();
    v.set("axis", WithUnit(FieldCaption(fan.column), fan.column));
    val classes = Array();
    for (const as::FanClass& c : fan.classes) {
        val item = val::object();
        item.set("siteIndex", c.siteIndex);
        // A yield table's class as its table writes it (5.1).
        item.set("label", WithDecimalMark(FormatShortest(c.classValue), mark));
        item.set("segments", Segments(c.segments));
        Push(classes, item);
    }
    v.set("classes", classes);
    v.set("standCurve", Segments(fan.standCurve));
    return v;
}

// The stand's own growth table (the model's tables only, with a stocking), or why none.
struct Projection {
    std::vector<as::ProjectionRow> rows;
    as::StandResult result;
    std::string reason;
};

Projection ProjectionOf(const as::StandInput& stand, const as::StandResult& a) {
    Projection p;
    p.result = a;
    const as::Outcome<std::vector<as::ProjectionRow>> rows =
        as::ProjectStand(*TheCore().grids, stand, a);
    if (rows)
        p.rows = rows.Value();
    else
        p.reason = rows.Failure().slovak;
    return p;
}

val ProjectionVal(const as::StandInput& stand, const Projection& p, DecimalMark mark) {
    val v = val::object();
    if (!p.reason.empty()) {
        v.set("reason", p.reason);
        return v;
    }
    v.set("title", std::string(as::label::kStandGrowthTable));
    val heading = Array();
    for (const HeadingItem& item : as::ProjectionHeading(stand, p.result, mark)) {
        val pair = val::object();
        pair.set("label", item.label);
        pair.set("value", item.value);
        Push(heading, pair);
    }
    v.set("heading", heading);
    v.set("note", as::ProjectionNote(p.result, mark));
    val rows = Array();
    for (const as::ProjectionRow& r : p.rows) {
        val row = Array();
        for (int c = 0; c < kColumnCount; ++c) {
            const std::string cell = as::ProjectionCell(r, c, mark);
            Push(row, cell.empty() ? std::string("–") : cell);
        }
        Push(rows, row);
    }
    v.set("rows", rows);
    return v;
}

// A number with its unit, as the command line's table writes a stand's share and area.
std::string WithUnitText(const std::optional<double>& value, std::string_view unit,
                         DecimalMark mark) {
    if (!value) return "–";
    return WithDecimalMark(FormatShortest(*value), mark) + " " + std::string(unit);
}

// The stand on the model's tables or on a yield table (the one it names, or the one serving
// its species), as AssessStand chooses; a result on a table carries its name and mark. With
// the planner's figures (their reasons where missing) and the stand's own growth table.
val Assess(const val& form, const val& markValue) {
    PageStand given;
    ReadForm(form, given);
    const auto input = given.Read();
    if (const auto* missing = std::get_if<std::string>(&input)) return Failure(*missing);
    const as::StandInput& stand = std::get<as::StandInput>(input);
    const DecimalMark mark = MarkOf(markValue);
    const Core& core = TheCore();
    const as::Outcome<as::StandResult> outcome =
        as::AssessStand(*core.grids, core.tables.get(), stand, mark);

    val result = val::object();
    val point = val::object();
    point.set("age", stand.age);
    point.set("height", stand.height);
    result.set("point", point);
    const as::StandResult* assessed = outcome ? &outcome.Value() : nullptr;
    result.set("fan", FanVal(as::StandFan(*core.grids, core.tables.get(), stand, assessed), mark));
    const as::TablePtr table =
        outcome ? outcome.Value().table : as::TableOfStand(*core.grids, *core.tables, stand);
    if (table) result.set("classSystem", table->Data().Meta("class"));
    if (!outcome) {
        result.set("error", outcome.Failure().slovak);
        return result;
    }
    const as::StandResult& a = outcome.Value();
    const auto number = [&](double value, int decimals) {
        return WithDecimalMark(FormatFixed(value, decimals), mark);
    };
    result.set("table", a.Tabulated() ? val(a.table->Name()) : val::null());
    result.set("tabulated", as::TabulatedNote(a, Language::kSlovak));
    result.set("extrapolated", as::ExtrapolatedNote(a, Language::kSlovak));
    result.set("siteIndex", number(a.siteIndex, 2));
    result.set("siteIndexClass", WithDecimalMark(FormatShortest(a.siteIndexClass), mark));
    result.set("stocking", a.stocking ? number(*a.stocking, 2) : std::string("–"));
    const std::optional<as::Remark> remark = as::StockingRemark(stand, a.stocking, mark);
    result.set("stockingRemark", remark ? remark->slovak : std::string());
    result.set("share", WithUnitText(stand.share, "%", mark));
    result.set("area", WithUnitText(stand.area, "ha", mark));
    val plan = Array();
    for (const as::PlanFigureInfo& f : as::kPlanFigures) {
        val item = val::object();
        item.set("name", std::string(f.name));
        item.set("label", std::string(f.label));
        item.set("text", as::FigureText(f, a.plan.*f.figure, mark));
        Push(plan, item);
    }
    result.set("plan", plan);
    result.set("planTitle", std::string(as::label::kPlanTitle));
    val values = Array();
    for (int c = 0; c < kColumnCount; ++c) {
        // A yield table lists the fields it has.
        if (a.Tabulated() && c != kVEK && !a.table->Data().HasColumn(c)) continue;
        const FieldInfo& f = kFields[static_cast<std::size_t>(c)];
        const std::optional<double>& v = a.values[static_cast<std::size_t>(c)];
        val item = val::object();
        item.set("name", std::string(f.name));
        item.set("caption", WithUnit(FieldCaption(c), c));
        item.set("text", v ? number(*v, f.decimals) : std::string("–"));
        Push(values, item);
    }
    result.set("values", values);
    result.set("projection", ProjectionVal(stand, ProjectionOf(stand, a), mark));
    return result;
}

// The growth table of the stand the form gives (read into `stand`), or why there is none.
std::variant<Projection, std::string> ProjectionOfForm(const val& form, DecimalMark mark,
                                                       as::StandInput& stand) {
    PageStand given;
    ReadForm(form, given);
    auto input = given.Read();
    if (auto* error = std::get_if<std::string>(&input)) return std::move(*error);
    stand = std::get<as::StandInput>(input);
    const Core& core = TheCore();
    const as::Outcome<as::StandResult> outcome =
        as::AssessStand(*core.grids, core.tables.get(), stand, mark);
    if (!outcome) return outcome.Failure().slovak;
    Projection p = ProjectionOf(stand, outcome.Value());
    if (!p.reason.empty()) return std::move(p.reason);
    return p;
}

// The stand's own growth table as `assess --projection --format csv` writes it (with the
// page's decimal mark), or { error }.
val ProjectionCsvBytes(const val& form, const val& markValue) {
    const DecimalMark mark = MarkOf(markValue);
    as::StandInput stand;
    const auto made = ProjectionOfForm(form, mark, stand);
    if (const auto* error = std::get_if<std::string>(&made)) return Failure(*error);
    const Projection& p = std::get<Projection>(made);
    val result = val::object();
    result.set("bytes", Bytes(as::ProjectionCsv(stand, p.result, p.rows, mark)));
    result.set("name", std::string(as::label::kStandGrowthTable) + ".csv");
    return result;
}

// The stand's own growth table for a person, as `assess --projection` prints it (with the
// page's decimal mark), for the clipboard; or { error }.
val ProjectionText(const val& form, const val& markValue) {
    const DecimalMark mark = MarkOf(markValue);
    as::StandInput stand;
    const auto made = ProjectionOfForm(form, mark, stand);
    if (const auto* error = std::get_if<std::string>(&made)) return Failure(*error);
    const Projection& p = std::get<Projection>(made);
    val result = val::object();
    result.set("text", as::ProjectionTable(stand, p.result, p.rows, mark));
    result.set("notCopied", std::string(as::label::kNotCopied));
    return result;
}

// The assessment for a spreadsheet, written as SeriesCsv writes a table (UTF-8 with a
// byte-order mark, CR LF, the page's decimal convention): one row per figure, its name with
// its unit and its value, the stand's inputs first, then what Assess shows. A figure without
// a value is an empty cell. For the clipboard the same rows, tab-separated, without the mark.
val AssessCsv(const val& standValue, const val& markValue, bool forClipboard) {
    const val shown = Assess(standValue, markValue);
    if (shown.hasOwnProperty("error")) return Failure(shown["error"].as<std::string>());
    PageStand given;
    ReadForm(standValue, given);
    const auto input = given.Read();
    if (const auto* missing = std::get_if<std::string>(&input)) return Failure(*missing);
    const as::StandInput& stand = std::get<as::StandInput>(input);
    const DecimalMark mark = MarkOf(markValue);
    const char separator = forClipboard ? '\t' : CsvSeparator(mark);
    std::string out = forClipboard ? "" : "\xEF\xBB\xBF";
    const auto row = [&](const std::string& name, const std::string& value) {
        out += CsvField(name, separator);
        out += separator;
        out += value == "–" ? std::string() : CsvField(value, separator);
        out += "\r\n";
    };
    namespace label = as::label;
    if (shown["table"].isString()) {
        row(std::string(label::kTables), label::TabulatedText(shown["table"].as<std::string>()));
        row(std::string(label::kClassSystem), shown["classSystem"].as<std::string>());
    } else {
        const SpeciesInfo* species = FindSpecies(stand.species);
        row(std::string(label::kSpecies), species ? std::string(species->name) : std::string());
        row(std::string(label::kTables), label::TablesText(stand.variant.level));
    }
    row(WithUnit(std::string(label::kAge), kVEK), std::to_string(stand.age));
    row(WithUnit(std::string(stand.heightKind == as::HeightKind::kTop ? label::kMeasuredTopHeight
                                                                      : label::kMeasuredMeanHeight),
                 kHS_ZP),
        WithDecimalMark(FormatShortest(stand.height), mark));
    if (stand.basalArea)
        row(WithUnit(std::string(label::kMeasuredBasalArea), kG_ZP),
            WithDecimalMark(FormatShortest(*stand.basalArea), mark));
    row(std::string(label::kSiteIndex), shown["siteIndex"].as<std::string>());
    row(std::string(label::kSiteIndexClass), shown["siteIndexClass"].as<std::string>());
    row(std::string(label::kStocking), shown["stocking"].as<std::string>());
    row(std::string(label::kShare), shown["share"].as<std::string>());
    row(std::string(label::kArea), shown["area"].as<std::string>());
    const val plan = shown["plan"];
    const int figures = plan["length"].as<int>();
    for (int i = 0; i < figures; ++i)
        row(plan[i]["label"].as<std::string>(), plan[i]["text"].as<std::string>());
    const val values = shown["values"];
    const int count = values["length"].as<int>();
    for (int i = 0; i < count; ++i)
        row(values[i]["caption"].as<std::string>(), values[i]["text"].as<std::string>());
    val result = val::object();
    if (forClipboard)
        result.set("text", out);
    else
        result.set("bytes", Bytes(out));
    return result;
}

// ---- Coefficients ----

constexpr std::string_view kNotInstalled =
    "Súbor koeficientov sa nedá nainštalovať, nič sa nezmenilo.";

val Installed(const CoefficientTable& table) {
    const std::string text = CoefficientFileText(table);
    // What is stored must read back as exactly these blocks.
    if (!ParseCoefficients(text, "koeficienty").IdenticalTo(table))
        return Failure("Koeficienty sa nedajú uložiť bez zmeny hodnôt.");
    TheCore().Use(table);
    val result = val::object();
    result.set("text", text);
    return result;
}

// A file the user picked, over the blocks in use; the bytes may stop one past the size limit.
val InstallCoefficients(const val& bytes, const std::string& fileName) {
    const std::string text = BytesOf(bytes);
    try {
        if (text.size() > kMaxCoefficientFileSize)
            throw CoefficientFileError(fileName + ": too large",
                                       CoefficientFileError::Kind::kFileTooLarge, fileName, 0, {});
        return Installed(ParseCoefficients(text, fileName, TheCore().table));
    } catch (const CoefficientFileError& e) {
        return Failure(CoefficientErrorMessage(kNotInstalled, e));
    }
}

// The blocks kept by the browser, over the built-in ones.
val UseStoredCoefficients(const std::string& text) {
    try {
        return Installed(ParseCoefficients(text, "uložené koeficienty"));
    } catch (const CoefficientFileError& e) {
        return Failure(CoefficientErrorMessage(
            "Uložené koeficienty sú chybné a nepoužijú sa; nahrajte súbor znova.", e));
    }
}

void ResetCoefficients() {
    TheCore().Use(CoefficientTable::BuiltIn());
}

// The blocks in use as the text of a coefficient file, for the worker's own core.
std::string CoefficientText() {
    return CoefficientFileText(TheCore().table);
}

// ---- Yield tables ----

// The installed tables as `tables list` lists them, the user's marked.
val Tables() {
    const as::TableList list = TheCore().tables->List();
    val tables = Array();
    for (const as::InstalledTable& t : list.tables) {
        val item = val::object();
        item.set("name", t.name);
        item.set("note", as::label::TabulatedText(t.name));  // "tabuľková: NAME"
        item.set("title", t.title);
        item.set("species", t.species);
        item.set("catalogueSpecies", static_cast<int>(t.catalogueSpecies));
        item.set("origin", t.origin);
        item.set("classSystem", t.classSystem);
        val columns = Array();
        for (const int c : t.columns)
            Push(columns, std::string(kFields[static_cast<std::size_t>(c)].name));
        item.set("columns", columns);
        item.set("user", t.user);
        Push(tables, item);
    }
    // The names by the species the tables name, the user's own first in each.
    val groups = Array();
    for (const as::SpeciesTables& g : as::TablesBySpecies(list)) {
        val group = val::object();
        group.set("species",
                  g.species.empty() ? std::string(as::label::kNoSpeciesTables) : g.species);
        val names = Array();
        for (const as::InstalledTable& t : g.tables) Push(names, t.name);
        group.set("tables", names);
        Push(groups, group);
    }
    val unreadable = Array();
    for (const as::TableFileError& e : list.unreadable)
        Push(unreadable, e.Message(Language::kSlovak));
    val result = val::object();
    result.set("tables", tables);
    result.set("groups", groups);
    result.set("own", std::string(as::label::kOwnTable));
    result.set("unreadable", unreadable);
    return result;
}

// Keeps the current folder for the life of the object.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code error;
        std::filesystem::current_path(old_, error);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path old_;
};

// Installs the bytes of a table file into the user's folder as `tables install FILE` does,
// through the same check and copy: the bytes lie as FILE in a scratch folder made current,
// so that the messages name the file as the user knows it.
as::InstalledCopy InstallBytes(const std::string& bytes, const std::string& fileName,
                               const std::string& name, bool replace) {
    const std::filesystem::path scratch = "/tmp/vovazed-upload";
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    std::filesystem::create_directories(scratch);
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code e;
            std::filesystem::remove_all(folder, e);
        }
    } cleanup{scratch};
    io::WriteFileAtomically(scratch / fileName, bytes);
    const CurrentFolder current(scratch);
    return as::InstallTable(fileName, name, as::UserTableFolder(), replace);
}

std::string TableNotAdded(const std::string& reason) {
    return "Tabuľka sa nepridala: " + reason;
}

// A file the user picked (the bytes may stop one past the size limit). { name, unchanged,
// replaced }, or { error } and, where the user's own table of the name differs, { replace:
// name } to ask whether to replace it.
val InstallTableFile(const val& bytesValue, const std::string& fileName, bool replace) {
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string::npos)
        return Failure(TableNotAdded("súbor " + Quoted(fileName) + " sa nedá prečítať."));
    const std::string name = as::TableNameOfFile(fileName);
    val result = val::object();
    try {
        const as::InstalledCopy copy = InstallBytes(BytesOf(bytesValue), fileName, name, replace);
        TheCore().TablesChanged();
        result.set("name", name);
        result.set("unchanged", copy.unchanged);
        result.set("replaced", copy.replaced);
    } catch (const as::TableFileError& e) {
        return Failure(TableNotAdded(e.Message(Language::kSlovak)));
    } catch (const as::TableInstallError& e) {
        result = Failure(TableNotAdded(e.Message(Language::kSlovak)));
        std::error_code error;
        if (!replace && as::ValidTableName(name) &&
            std::filesystem::exists(as::UserTableFolder() / (name + ".csv"), error)) {
            // Said as the page asks it, not as the command line's option.
            result.set("error", TableNotAdded("tabuľka " + Quoted(name) +
                                              " už je pridaná a zostáva, ako bola."));
            result.set("replace", name);
            result.set("question", "Tabuľka " + Quoted(name) + " už je pridaná. Nahradiť ju?");
        }
    } catch (const std::exception& e) {
        return Failure(TableNotAdded(e.what()));
    }
    return result;
}

// A table the browser keeps, installed again at the start (and in the batch's worker).
val UseStoredTable(const std::string& name, const val& bytes) {
    if (!as::ValidTableName(name))
        return Failure("Uložená tabuľka " + Quoted(name) + " nemá platný názov a nepoužije sa.");
    try {
        InstallBytes(BytesOf(bytes), name + ".csv", name, true);
        TheCore().TablesChanged();
        return val::object();
    } catch (const as::TableFileError& e) {
        return Failure("Uložená tabuľka " + Quoted(name) +
                       " je chybná a nepoužije sa: " + e.Message(Language::kSlovak));
    } catch (const as::TableInstallError& e) {
        return Failure("Uložená tabuľka " + Quoted(name) +
                       " sa nedá použiť: " + e.Message(Language::kSlovak));
    } catch (const std::exception& e) {
        return Failure("Uložená tabuľka " + Quoted(name) + " sa nedá použiť: " + e.what());
    }
}

// Removes the user's own table of the name; true when there was one.
bool RemoveTable(const std::string& name) {
    if (!as::ValidTableName(name)) return false;
    std::error_code error;
    const bool removed = std::filesystem::remove(as::UserTableFolder() / (name + ".csv"), error);
    TheCore().TablesChanged();
    return removed && !error;
}

// The user's own tables as { name, bytes }, for the batch's worker.
val UserTableFiles() {
    val list = Array();
    for (const as::InstalledTable& t : as::ListTables({as::UserTableFolder()}).tables) {
        val item = val::object();
        item.set("name", t.name);
        try {
            item.set("bytes", Bytes(as::ReadTableFileBytes(t.path)));
        } catch (const as::TableFileError&) {
            continue;  // listed a moment ago: not to be
        }
        Push(list, item);
    }
    return list;
}

// ---- An inventory file, fed in pieces (in the page's Web Worker) ----

// Whether the start of an inventory file names a stand column, so that its rows are summed by
// stand (the command line's --totals): the file's first bytes, read as the batch reads them.
bool NamesStandsIn(const val& start) {
    const std::filesystem::path file = "/tmp/vovazed-inventory-start.csv";
    io::WriteFileAtomically(file, BytesOf(start));
    const bool names = as::NamesStands(file);
    std::error_code error;
    std::filesystem::remove(file, error);
    return names;
}

class InventoryBatch {
  public:
    InventoryBatch(double totalBytes, bool totals, bool extrapolate)
        : tables_(TheCore().tables),
          engine_(*TheCore().grids, Options(*tables_, totals, extrapolate)),
          totals_(totals) {
        if (totalBytes > 0) engine_.SetTotalBytes(static_cast<std::uint64_t>(totalBytes));
    }

    // The output these bytes complete, or { error } for a refused file (then everything handed
    // out before is void).
    val Feed(const val& bytes) {
        try {
            val result = val::object();
            result.set("bytes", Bytes(engine_.Feed(BytesOf(bytes))));
            if (handingOut_) result.set("parts", TakeParts());
            return result;
        } catch (const as::BatchError& e) {
            return Failure(e.Message(as::Language::kSlovak));
        }
    }

    // The last output and the summary, in Slovak with the first errors and their lines; the
    // sums by stand when asked for.
    val Finish() {
        try {
            std::string rest;
            const as::BatchSummary summary = engine_.Finish(rest);
            val result = val::object();
            result.set("bytes", Bytes(rest));
            result.set("rowsRead", static_cast<double>(summary.rowsRead));
            result.set("assessed", static_cast<double>(summary.assessed));
            result.set("withErrors", static_cast<double>(summary.withErrors));
            result.set("summary", as::SummaryText(summary, as::Language::kSlovak));
            if (totals_) result.set("totals", Bytes(engine_.TotalsText()));
            return result;
        } catch (const as::BatchError& e) {
            return Failure(e.Message(as::Language::kSlovak));
        }
    }

    // The records go out in parts (feed's and endInput's `parts`) for InventoryPart cores in
    // other Workers, whose results come back by takePart in the same order.
    void HandOutParts() {
        handingOut_ = true;
        engine_.HandOutParts([this](std::string part) { parts_.push_back(std::move(part)); });
    }

    // The end of the input: the last parts, or { error } for a refused file.
    val EndInput() {
        try {
            std::string rest;
            engine_.EndInput([&](std::string_view bytes) { rest.append(bytes); });
            val result = val::object();
            result.set("bytes", Bytes(rest));
            result.set("parts", TakeParts());
            return result;
        } catch (const as::BatchError& e) {
            return Failure(e.Message(as::Language::kSlovak));
        }
    }

    val TakePart(const val& bytes) {
        try {
            engine_.TakePart(BytesOf(bytes));
            return val::object();
        } catch (const as::BatchError& e) {
            return Failure(e.Message(as::Language::kSlovak));
        }
    }

    val Progress() const {
        const as::BatchProgress p = engine_.Progress();
        val result = val::object();
        result.set("rowsDone", static_cast<double>(p.rowsDone));
        result.set("bytesDone", static_cast<double>(p.bytesDone));
        result.set("totalBytes", static_cast<double>(p.totalBytes));
        return result;
    }

    // As the command line's with --language sk: the page is Slovak, so is the error column;
    // rows may name tables; no thread is started.
    static as::BatchOptions Options(const as::TableCache& tables, bool totals, bool extrapolate) {
        as::BatchOptions options;
        options.language = as::Language::kSlovak;
        options.threads = 1;
        options.tables = &tables;
        options.totals = totals;
        options.extrapolate = extrapolate;
        return options;
    }

  private:
    val TakeParts() {
        val list = Array();
        for (const std::string& part : parts_) Push(list, Bytes(part));
        parts_.clear();
        return list;
    }

    std::shared_ptr<const as::TableCache> tables_;  // outlives the engine
    as::BatchEngine engine_;
    bool totals_;
    bool handingOut_ = false;
    std::vector<std::string> parts_;
};

// The parts an InventoryBatch handed out, assessed in another Worker with this core's
// coefficients and tables.
class InventoryPart {
  public:
    explicit InventoryPart(bool extrapolate)
        : tables_(TheCore().tables),
          assessor_(*TheCore().grids, InventoryBatch::Options(*tables_, false, extrapolate)) {}

    // { bytes: the part's output records, result: for takePart } or { error }.
    val Assess(const val& part) {
        try {
            std::string output;
            const std::string result = assessor_.Assess(BytesOf(part), output);
            val answer = val::object();
            answer.set("bytes", Bytes(output));
            answer.set("result", Bytes(result));
            return answer;
        } catch (const as::BatchError& e) {
            return Failure(e.Message(as::Language::kSlovak));
        }
    }

  private:
    std::shared_ptr<const as::TableCache> tables_;  // outlives the assessor
    as::PartAssessor assessor_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(vovazed) {
    emscripten::function("catalogue", &Catalogue);
    emscripten::function("fields", &Fields);
    emscripten::function("limits", &Limits);
    emscripten::function("tableChoiceFromAddress", &TableChoiceFromAddress);
    emscripten::function("seriesTable", &SeriesTable);
    emscripten::function("seriesCsv", &SeriesCsvBytes);
    emscripten::function("seriesValues", &SeriesValues);
    emscripten::function("bookCsv", &BookCsvBytes);
    emscripten::function("standFromAddress", &StandFromAddress);
    emscripten::function("assessmentLabels", &AssessmentLabels);
    emscripten::function("pageWords", &PageWords);
    emscripten::function("standCount", &StandCountText);
    emscripten::function("decimal", &DecimalText);
    emscripten::function("topHeightOffered", &TopHeightOffered);
    emscripten::function("assess", &Assess);
    emscripten::function("assessCsv", &AssessCsv);
    emscripten::function("projectionCsv", &ProjectionCsvBytes);
    emscripten::function("projectionText", &ProjectionText);
    emscripten::function("installCoefficients", &InstallCoefficients);
    emscripten::function("useStoredCoefficients", &UseStoredCoefficients);
    emscripten::function("resetCoefficients", &ResetCoefficients);
    emscripten::function("coefficientText", &CoefficientText);
    emscripten::function("tables", &Tables);
    emscripten::function("installTable", &InstallTableFile);
    emscripten::function("useStoredTable", &UseStoredTable);
    emscripten::function("removeTable", &RemoveTable);
    emscripten::function("userTableFiles", &UserTableFiles);
    emscripten::function("namesStands", &NamesStandsIn);
    emscripten::class_<InventoryBatch>("InventoryBatch")
        .constructor<double, bool, bool>()
        .function("feed", &InventoryBatch::Feed)
        .function("finish", &InventoryBatch::Finish)
        .function("progress", &InventoryBatch::Progress)
        .function("handOutParts", &InventoryBatch::HandOutParts)
        .function("endInput", &InventoryBatch::EndInput)
        .function("takePart", &InventoryBatch::TakePart);
    emscripten::class_<InventoryPart>("InventoryPart")
        .constructor<bool>()
        .function("assess", &InventoryPart::Assess);
}

}  // namespace vovazed::web
