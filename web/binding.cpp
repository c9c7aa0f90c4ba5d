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
#include "request/request.h"
#include "request/stand_result.h"
#include "request/stand_row.h"
#include "series/atomic_file.h"
#include "series/book.h"
#include "series/chart_data.h"
#include "series/csv_export.h"
#include "series/number_format.h"
#include "series/series_report.h"
#include "tables/table_registry.h"
#include "words/catalogue.h"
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

DecimalMark MarkOf(const val& v) {
    return v.typeOf().as<std::string>() == "string" && v.as<std::string>() == "comma"
               ? DecimalMark::kComma
               : DecimalMark::kPoint;
}

std::string Quoted(std::string_view text) {
    return "„" + EscapedText(text) + "“";
}

// The language of the page's messages: Slovak, as the page is; the conformance runner asks for
// English too.
Language& MessageLanguage() {
    static Language language = Language::kSlovak;
    return language;
}

void SetLanguage(const std::string& code) {
    MessageLanguage() = code == "en" ? Language::kEnglish : Language::kSlovak;
}

const std::string& Said(const as::Error& error) {
    return error.Message(MessageLanguage());
}

// A request the core refused: its message, and the name of the value it is about.
val Refused(const as::RequestFailure& failure) {
    val result = Failure(Said(failure.error));
    result.set("key", failure.key);
    return result;
}

// Named texts held while the core reads them (its NamedValues point into them).
struct PageValues {
    std::vector<std::pair<std::string, std::string>> texts;

    void Add(std::string name, std::string text) {
        texts.emplace_back(std::move(name), std::move(text));
    }
    std::vector<as::NamedValue> Named() const { return {texts.begin(), texts.end()}; }
};

// A value as the page holds it, as text: a string as it is, a number as written shortest; an
// absent value is none.
std::optional<std::string> TextOf(const val& v) {
    const std::string type = v.typeOf().as<std::string>();
    if (type == "string") return v.as<std::string>();
    if (type == "number") return FormatShortest(v.as<double>());
    return std::nullopt;
}

// [[name, text], ...] as the address gives them; a flag's text is empty.
PageValues ValuesOfPairs(const val& pairs) {
    PageValues values;
    if (!pairs.isArray()) return values;
    const auto n = pairs["length"].as<std::size_t>();
    for (std::size_t i = 0; i < n; ++i)
        values.Add(TextOf(pairs[i][0]).value_or(""), TextOf(pairs[i][1]).value_or(""));
    return values;
}

// The coefficients a species (and level) needs, as the command line checks them.
std::optional<as::Error> CoefficientsProblem(SpeciesCode species, int level) {
    const as::StandInput probe{species, {level},     as::kMinAge, as::HeightKind::kMean,
                               0,       std::nullopt};
    return as::CheckStand(TheCore().table, probe);
}

// ---- The growth table ----

// The page's choice of a growth table, { species, siteIndex, level, startAge, periods,
// columns }, as the named values of a series request: the form and the address are read by the
// same reader.
PageValues ValuesOfChoice(const val& choice) {
    PageValues values;
    if (choice.typeOf().as<std::string>() != "object" || choice.isNull()) return values;
    for (const auto& [member, key] : {std::pair{"species", as::SeriesKey::kSpecies},
                                      {"siteIndex", as::SeriesKey::kSiteIndex},
                                      {"level", as::SeriesKey::kLevel},
                                      {"startAge", as::SeriesKey::kStartAge},
                                      {"periods", as::SeriesKey::kPeriods}})
        if (const auto text = TextOf(choice[member]))
            values.Add(std::string(as::kSeriesKeys[static_cast<std::size_t>(key)]), *text);
    const val columns = choice["columns"];
    if (columns.isArray() && columns["length"].as<std::size_t>() > 0) {
        std::string names;
        const auto n = columns["length"].as<std::size_t>();
        for (std::size_t i = 0; i < n; ++i) {
            // A column by its number or its field's name.
            std::string name = TextOf(columns[i]).value_or("");
            const val column = columns[i];
            if (column.typeOf().as<std::string>() == "number") {
                const double c = column.as<double>();
                if (c >= 1 && c < kColumnCount && c == std::floor(c))
                    name = std::string(kFields[static_cast<std::size_t>(c)].name);
            }
            names += (i == 0 ? "" : ",") + name;
        }
        values.Add(std::string(as::kSeriesKeys[static_cast<std::size_t>(as::SeriesKey::kFields)]),
                   names);
    }
    return values;
}

// A series request read by the core, its species' coefficients installed; { error, key } else.
std::variant<as::SeriesRequest, val> ReadSeries(const PageValues& values) {
    const std::vector<as::NamedValue> named = values.Named();
    as::Read<as::SeriesRequest> read = as::ReadSeriesRequest(named);
    if (!read) return Refused(*read.failure);
    const as::SeriesRequest& r = *read.value;
    if (auto e = CoefficientsProblem(r.species->code, r.level))
        return Refused({std::string(as::kSeriesKeys[0]), *e});
    return std::move(*read.value);
}

val ChoiceVal(const as::SeriesRequest& r) {
    val v = val::object();
    v.set("species", static_cast<int>(r.species->code));
    v.set("siteIndex", r.siteIndex);
    v.set("level", r.level);
    v.set("startAge", r.startAge);
    v.set("periods", r.periods);
    val columns = Array();
    for (const int column : r.columns) Push(columns, column);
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

// Without tables (the page's first view, before the tables are read) no species is said to be
// served by one.
val Catalogue(bool withTables) {
    val list = Array();
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        val item = val::object();
        item.set("name", std::string(s.name));
        item.set("code", static_cast<int>(s.code));
        item.set("minSiteIndex", s.minSiteIndex);
        item.set("maxSiteIndex", s.maxSiteIndex);
        val offered = Array();
        for (const int site : as::OfferedSiteIndices(s)) Push(offered, site);
        item.set("siteIndices", offered);
        item.set("differentiated", s.differentiatedTables);
        item.set("computable", TheCore().table.CanCompute(s.code));
        if (const auto problem = CoefficientsProblem(s.code, 0))
            item.set("missing", Said(*problem));
        // Without coefficients the one table naming the species serves its assessment.
        const as::SpeciesService service =
            as::ServiceOf(*TheCore().grids, withTables ? TheCore().tables.get() : nullptr, s.code);
        if (service.tableProblem)
            item.set("tableProblem", Said(*service.tableProblem));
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

// The values of a series request as the form or the address names them (species, site_index,
// level, start_age, periods, fields): { choice } for the form, or { error, key }.
val SeriesChoice(const val& pairs) {
    auto read = ReadSeries(ValuesOfPairs(pairs));
    if (auto* refused = std::get_if<val>(&read)) return *refused;
    val result = val::object();
    result.set("choice", ChoiceVal(std::get<as::SeriesRequest>(read)));
    return result;
}

// ---- The page's address ----

// "#" and the view's mark first ("assess", "coefficients", "tables"; none for the growth
// table), then the request's values; the address is written and read here only, with the
// core's encoding. { view, pairs }: view null for an empty address; or { error }.
val ReadAddress(const std::string& hash) {
    auto read = as::ValuesOfAddress(hash);
    if (!read) return Refused(*read.failure);
    const std::vector<std::pair<std::string, std::string>>& values = *read.value;
    val pairs = Array();
    for (const auto& [name, text] : values) {
        val pair = Array();
        Push(pair, name);
        Push(pair, text);
        Push(pairs, pair);
    }
    const auto mark = [&](std::string_view name) {
        return !values.empty() && values[0].first == name && values[0].second.empty();
    };
    val result = val::object();
    result.set("view", val::null());
    if (values.size() == 1 && (mark("coefficients") || mark("tables"))) {
        result.set("view", values[0].first);
        pairs = Array();
    } else if (mark("assess")) {
        result.set("view", "assess");
        pairs.call<val>("shift");
    } else if (values.size() == 1 && mark("table")) {
        result.set("view", "table");
        pairs = Array();
    } else if (!values.empty()) {
        result.set("view", "table");
    }
    result.set("pairs", pairs);
    return result;
}

// The address of a view and its values ([name, text] pairs; a flag's text is null). Values
// without text are left out.
std::string WriteAddress(const std::string& view, const val& pairs) {
    std::string address = "#";
    if (view != "table") address += view;
    PageValues values;
    std::vector<std::string> flags;
    const auto n = pairs.isArray() ? pairs["length"].as<std::size_t>() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = TextOf(pairs[i][0]).value_or("");
        if (pairs[i][1].isNull())
            flags.push_back(name);
        else
            values.Add(name, TextOf(pairs[i][1]).value_or(""));
    }
    const std::vector<as::NamedValue> named = values.Named();
    std::vector<std::string> parts{as::AddressOf(named)};
    parts.insert(parts.end(), flags.begin(), flags.end());  // the page's own names, plain
    for (const std::string& part : parts)
        if (!part.empty()) address += (address.size() > 1 ? "&" : "") + part;
    return address;
}

val SeriesTable(const val& choice, const val& markValue) {
    auto read = ReadSeries(ValuesOfChoice(choice));
    if (auto* refused = std::get_if<val>(&read)) return *refused;
    const RunRequest request = as::RunRequestOf(std::get<as::SeriesRequest>(read));
    const DecimalMark mark = MarkOf(markValue);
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
    auto read = ReadSeries(ValuesOfChoice(choice));
    if (auto* refused = std::get_if<val>(&read)) return *refused;
    const RunRequest request = as::RunRequestOf(std::get<as::SeriesRequest>(read));
    const GrowthModel model(TheCore().table);
    val result = val::object();
    result.set("bytes",
               Bytes(SeriesCsv(request, ComputeSeries(model, request), MarkOf(markValue))));
    return result;
}

// Every cell of the computed rows at full precision (0 where the model gives no value), for
// comparing this build with the native one.
val SeriesValues(const val& choice) {
    auto read = ReadSeries(ValuesOfChoice(choice));
    if (auto* refused = std::get_if<val>(&read)) return *refused;
    const RunRequest request = as::RunRequestOf(std::get<as::SeriesRequest>(read));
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

// The book of the chosen table's species and stocking level.
val BookCsvBytes(const val& choice, const val& markValue) {
    auto read = ReadSeries(ValuesOfChoice(choice));
    if (auto* refused = std::get_if<val>(&read)) return *refused;
    const as::SeriesRequest& r = std::get<as::SeriesRequest>(read);
    const GrowthModel model(TheCore().table);
    std::vector<ComputedSeries> book;
    for (const RunRequest& q :
         BookRequests(r.species->code, r.level > 0 ? std::optional<int>(r.level) : std::nullopt))
        book.push_back({q, ComputeSeries(model, q)});
    val result = val::object();
    result.set("bytes", Bytes(BookCsv(book, MarkOf(markValue))));
    return result;
}

// ---- The stand assessment ----

// A stand as the page gives it, from its form or its address: texts named as the inventory
// file's columns (species, table, level, age, mean_height or top_height, basal_area,
// stocking, share, area), read by the core's request reader with a decimal comma or point.
struct PageStand {
    as::StandInput stand;
    PageValues values;  // as given, for the form
};

// The page names installed tables; a file is for the command line and the batch.
std::optional<as::RequestFailure> TableNameProblem(const std::string& name) {
    if (as::NamesTableFile(name) || !as::ValidTableName(name))
        return as::RequestFailure{
            std::string(as::ColumnOf(as::StandField::kTable).english),
            as::WrongArgument(words::Word::kTableNotListed, {QuotedText(name)})};
    return std::nullopt;
}

std::variant<PageStand, as::RequestFailure> ReadPageStand(PageValues values, bool extrapolate) {
    const std::vector<as::NamedValue> named = values.Named();
    as::Read<as::StandInput> read = as::ReadStandRequest(named);
    if (!read) return std::move(*read.failure);
    PageStand page{std::move(*read.value), std::move(values)};
    if (!page.stand.table.empty())
        if (auto problem = TableNameProblem(page.stand.table)) return std::move(*problem);
    page.stand.extrapolate = extrapolate;
    return page;
}

// The form's texts: an object with a string under each column's name that is filled, and
// extrapolate as a flag.
PageValues FormValues(const val& form) {
    PageValues values;
    for (const as::StandColumn& column : as::kStandColumns) {
        if (column.field == as::StandField::kStand) continue;
        const val text = form[std::string(column.english)];
        if (text.typeOf().as<std::string>() == "string")
            values.Add(std::string(column.english), text.as<std::string>());
    }
    return values;
}

std::variant<PageStand, as::RequestFailure> ReadForm(const val& form) {
    return ReadPageStand(FormValues(form), form["extrapolate"].isTrue());
}

// The stand's values by the address's names (after its "assess"), and extrapolate as a flag:
// { stand: the texts for the form, by the columns' names } or { error, key }.
val StandFromAddress(const val& pairs) {
    PageValues values = ValuesOfPairs(pairs);
    bool extrapolate = false;
    PageValues stand;
    for (auto& [name, text] : values.texts) {
        if (name == "extrapolate") {
            if (extrapolate)
                return Refused(
                    {name, as::WrongArgument(words::Word::kValueNamedTwice, {QuotedText(name)})});
            extrapolate = true;
            continue;
        }
        // Earlier addresses wrote the undifferentiated tables as level=0.
        if (as::FieldOfColumnName(name) == as::StandField::kLevel && text == "0") continue;
        stand.Add(std::move(name), std::move(text));
    }
    auto read = ReadPageStand(std::move(stand), extrapolate);
    if (auto* failure = std::get_if<as::RequestFailure>(&read)) return Refused(*failure);
    const PageStand& page = std::get<PageStand>(read);
    // A table the address names must be installed: said here, before any form shows it.
    if (!page.stand.table.empty())
        if (const as::Outcome<as::TablePtr> table = TheCore().tables->Table(page.stand.table);
            !table)
            return Refused(
                {std::string(as::ColumnOf(as::StandField::kTable).english), table.Failure()});
    // The form holds a table or a species: a species beside the table must be the table's,
    // as the core assesses them, or it would be lost unsaid.
    if (!page.stand.table.empty() && page.stand.species != 0) {
        const Core& core = TheCore();
        const as::Outcome<as::StandResult> outcome =
            as::AssessStand(*core.grids, core.tables.get(), page.stand, DecimalMark::kComma);
        if (!outcome)
            return Refused(
                {std::string(as::ColumnOf(as::StandField::kSpecies).english), outcome.Failure()});
    }
    val texts = val::object();
    for (const auto& [name, text] : page.values.texts)
        if (const auto field = as::FieldOfColumnName(name))
            texts.set(std::string(as::ColumnOf(*field).english), text);
    // The form chooses a species by its code.
    if (page.stand.table.empty()) texts.set("species", std::to_string(page.stand.species));
    texts.set("extrapolate", extrapolate);
    val result = val::object();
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

// The page's own words (templates whose "{}" it fills in order), and the catalogue's by their
// keys.
val PageWords() {
    val v = val::object();
    for (const words::Entry& entry : words::kCatalogue)
        v.set(std::string(entry.key), std::string(entry.slovak));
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
    as::StandInput stand;
    const auto text = [&](std::string_view name) {
        return TextOf(form[std::string(name)]).value_or("");
    };
    const std::string table = text(as::ColumnOf(as::StandField::kTable).english);
    if (!table.empty()) {
        stand.table = table;
    } else {
        const as::Outcome<SpeciesCode> species =
            as::ReadSpecies(text(as::ColumnOf(as::StandField::kSpecies).english));
        if (!species) return false;
        stand.species = species.Value();
        const std::string level = text(as::ColumnOf(as::StandField::kLevel).english);
        const as::Outcome<double> read =
            as::ReadTextNumber(level, words::Text(words::Word::kFieldLevel, Language::kEnglish),
                               words::Text(words::Word::kFieldLevel, Language::kSlovak));
        if (read && read.Value() >= 1 && read.Value() <= 3)
            stand.variant.level = static_cast<int>(read.Value());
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
        p.reason = Said(rows.Failure());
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
    const auto input = ReadForm(form);
    if (const auto* failure = std::get_if<as::RequestFailure>(&input)) return Refused(*failure);
    const as::StandInput& stand = std::get<PageStand>(input).stand;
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
    const as::FanCurves fan = as::StandFan(*core.grids, core.tables.get(), stand, assessed);
    result.set("fan", FanVal(fan, mark));
    if (fan.table) result.set("classSystem", fan.table->Data().Meta("class"));
    if (!outcome) {
        result.set("error", Said(outcome.Failure()));
        return result;
    }
    const as::StandResult& a = outcome.Value();
    const auto number = [&](double value, int decimals) {
        return WithDecimalMark(FormatFixed(value, decimals), mark);
    };
    result.set("table", a.Tabulated() ? val(a.table->Name()) : val::null());
    result.set("tabulated", as::TabulatedNote(a, Language::kSlovak));
    result.set("extrapolated", as::ExtrapolatedNote(a, Language::kSlovak));
    // At full precision, as the command line's JSON gives them.
    val figures = val::object();
    figures.set("site_index", a.siteIndex);
    figures.set("site_index_class", a.siteIndexClass);
    figures.set("stocking", a.stocking ? val(*a.stocking) : val::null());
    result.set("figures", figures);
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
    const auto input = ReadForm(form);
    if (const auto* failure = std::get_if<as::RequestFailure>(&input)) return Said(failure->error);
    stand = std::get<PageStand>(input).stand;
    const Core& core = TheCore();
    const as::Outcome<as::StandResult> outcome =
        as::AssessStand(*core.grids, core.tables.get(), stand, mark);
    if (!outcome) return Said(outcome.Failure());
    Projection p = ProjectionOf(stand, outcome.Value());
    if (!p.reason.empty()) return std::move(p.reason);
    return p;
}

// The growth table of the form's stand in the page's decimal mark, written by `write` into
// the result; or { error }.
template <class Write>
val ProjectionOutput(const val& form, const val& markValue, Write write) {
    const DecimalMark mark = MarkOf(markValue);
    as::StandInput stand;
    const auto made = ProjectionOfForm(form, mark, stand);
    if (const auto* error = std::get_if<std::string>(&made)) return Failure(*error);
    const Projection& p = std::get<Projection>(made);
    val result = val::object();
    write(result, stand, p, mark);
    return result;
}

// The stand's own growth table as `assess --projection --format csv` writes it.
val ProjectionCsvBytes(const val& form, const val& markValue) {
    return ProjectionOutput(
        form, markValue,
        [](val& result, const as::StandInput& stand, const Projection& p, DecimalMark mark) {
            result.set("bytes", Bytes(as::ProjectionCsv(stand, p.result, p.rows, mark)));
            result.set("name", std::string(as::label::kStandGrowthTable) + ".csv");
        });
}

// The stand's own growth table for a person, as `assess --projection` prints it, for the
// clipboard.
val ProjectionText(const val& form, const val& markValue) {
    return ProjectionOutput(
        form, markValue,
        [](val& result, const as::StandInput& stand, const Projection& p, DecimalMark mark) {
            result.set("text", as::ProjectionTable(stand, p.result, p.rows, mark));
            result.set("notCopied", std::string(as::label::kNotCopied));
        });
}

// The assessment for a spreadsheet, written as SeriesCsv writes a table (UTF-8 with a
// byte-order mark, CR LF, the page's decimal convention): one row per figure, its name with
// its unit and its value, the stand's inputs first, then what Assess shows. A figure without
// a value is an empty cell. For the clipboard the same rows, tab-separated, without the mark.
val AssessCsv(const val& standValue, const val& markValue, bool forClipboard) {
    const val shown = Assess(standValue, markValue);
    if (shown.hasOwnProperty("error")) return Failure(shown["error"].as<std::string>());
    const auto input = ReadForm(standValue);
    if (const auto* failure = std::get_if<as::RequestFailure>(&input)) return Refused(*failure);
    const as::StandInput& stand = std::get<PageStand>(input).stand;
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

val Installed(const CoefficientTable& table) {
    const std::string text = CoefficientFileText(table);
    // What is stored must read back as exactly these blocks.
    if (!ParseCoefficients(text, "koeficienty").IdenticalTo(table))
        return Failure(as::label::PageWord("coefficientsNotStorable", {}));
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
        return Failure(
            CoefficientErrorMessage(as::label::PageWord("coefficientsNotInstalled", {}), e));
    }
}

// The blocks kept by the browser, over the built-in ones.
val UseStoredCoefficients(const std::string& text) {
    try {
        return Installed(ParseCoefficients(text, as::label::PageWord("storedCoefficients", {})));
    } catch (const CoefficientFileError& e) {
        return Failure(
            CoefficientErrorMessage(as::label::PageWord("storedCoefficientsFaulty", {}), e));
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
    return words::Say(words::Word::kTableNotAdded, Language::kSlovak, {reason});
}

// A file the user picked (the bytes may stop one past the size limit). { name, unchanged,
// replaced }, or { error } and, where the user's own table of the name differs, { replace:
// name } to ask whether to replace it.
val InstallTableFile(const val& bytesValue, const std::string& fileName, bool replace) {
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string::npos)
        return Failure(TableNotAdded(as::label::PageWord("fileUnreadable", {Quoted(fileName)})));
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
            result.set("error", TableNotAdded(as::label::PageWord("tableKept", {Quoted(name)})));
            result.set("replace", name);
            result.set("question", as::label::TableAlreadyAddedText(Quoted(name)));
        }
    } catch (const std::exception& e) {
        return Failure(TableNotAdded(e.what()));
    }
    return result;
}

// A table the browser keeps, installed again at the start (and in the batch's worker).
val UseStoredTable(const std::string& name, const val& bytes) {
    if (!as::ValidTableName(name))
        return Failure(as::label::PageWord("storedTableName", {Quoted(name)}));
    try {
        InstallBytes(BytesOf(bytes), name + ".csv", name, true);
        TheCore().TablesChanged();
        return val::object();
    } catch (const as::TableFileError& e) {
        return Failure(
            as::label::PageWord("storedTableFaulty", {Quoted(name), e.Message(Language::kSlovak)}));
    } catch (const as::TableInstallError& e) {
        return Failure(as::label::PageWord("storedTableUnusable",
                                           {Quoted(name), e.Message(Language::kSlovak)}));
    } catch (const std::exception& e) {
        return Failure(as::label::PageWord("storedTableUnusable", {Quoted(name), e.what()}));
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
    emscripten::function("setLanguage", &SetLanguage);
    emscripten::function("readAddress", &ReadAddress);
    emscripten::function("writeAddress", &WriteAddress);
    emscripten::function("seriesRequest", &SeriesChoice);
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
