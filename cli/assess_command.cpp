/*
 * Assesses one measured forest stand given by options, or a CSV file of stands, against growth
 * tables and prints the figures. RunAssessBody checks how the options combine, builds the stand
 * from their texts, then loads the coefficients and the yield table, and from there either passes
 * a whole file to RunBatchCommand or computes one stand with AssessStand and, on request,
 * ProjectStand. The grids and the table cache are made once per run and serve both ways. A wrong
 * argument is thrown as UsageError, which the caller turns into status 2; later failures are
 * written through call.Error and return their own status.
 */
#include "cli/assess_command.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "assessment/assessment.h"
#include "batch/batch.h"
#include "cli/args.h"
#include "cli/interrupt.h"
#include "model/coefficient_file.h"
#include "model/message_text.h"
#include "request/projection_text.h"
#include "request/request.h"
#include "request/stand_result.h"
#include "request/stand_row.h"
#include "series/number_format.h"
#include "tables/table_registry.h"
#include "words/labels.h"

namespace vovazed::cli {

namespace {

using namespace assessment;

// An entry without a kind takes a text value. --table is such an entry because it may name an
// installed table as well as a file, so the parser does not count it among the inputs and
// RunAssessBody compares it with the outputs itself.
constexpr OptionInfo kAssessOptions[] = {
    {"--species"},
    {"--age"},
    {"--mean-height"},
    {"--top-height"},
    {"--basal-area"},
    {"--level"},
    {"--stocking"},
    {"--share"},
    {"--area"},
    {"--projection", ValueKind::kFlag},
    {"--periods"},
    {"--table"},
    {"--extrapolate", ValueKind::kFlag},
    {"--coefficients", ValueKind::kInputFile},
    {"--input", ValueKind::kInputFile},
    {"--output", ValueKind::kOutputFile},
    {"--totals", ValueKind::kOutputFile},
    {"--format"},
};

// The options of one stand, by the field of the stand row they fill.
constexpr std::pair<StandField, std::string_view> kStandOptions[] = {
    {StandField::kSpecies, "--species"},
    {StandField::kAge, "--age"},
    {StandField::kMeanHeight, "--mean-height"},
    {StandField::kTopHeight, "--top-height"},
    {StandField::kBasalArea, "--basal-area"},
    {StandField::kLevel, "--level"},
    {StandField::kStocking, "--stocking"},
    {StandField::kShare, "--share"},
    {StandField::kArea, "--area"},
    {StandField::kTable, "--table"},
};

// The way back from a field to the option the user typed, for messages; a field without an entry
// in kStandOptions is reported under --species.
std::string_view OptionOf(StandField field) {
    for (const auto& [f, option] : kStandOptions)
        if (f == field) return option;
    return "--species";
}

// Status for a stand that could not be computed. The last return is reached by a value that none
// of the cases names and treats it as a wrong argument.
int ExitStatus(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::kWrongArgument:
            return 2;
        case ErrorKind::kNotComputable:
            return 3;
        case ErrorKind::kOutsideTable:
        case ErrorKind::kCrossingCurves:
            return 4;
    }
    return 2;
}

// Joins the catalogue as "name (code)" with commas for the help text, so a species added to the
// catalogue appears there without an edit.
std::string SpeciesChoices() {
    std::string list;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        if (!list.empty()) list += ", ";
        list += std::string(s.name) + " (" + std::to_string(s.code) + ")";
    }
    return list;
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char ch : text) {
        if (ch == '"' || ch == '\\') {
            json += '\\';
            json += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            json += "\\u00";
            json += kHex[(ch >> 4) & 0xF];
            json += kHex[ch & 0xF];
        } else {
            json += ch;
        }
    }
    return json + "\"";
}

std::string JsonNumber(const std::optional<double>& value) {
    return value ? FormatShortest(*value) : "null";
}

// On a yield table the keys are the same: site_index is the class value the height gives,
// site_index_class the nearest tabulated class; "table" names the table (tabulated only).
// With --extrapolate, "extrapolated" says whether the stand lay beyond the outermost class.
void PrintJson(std::ostream& out, const StandInput& stand, const StandResult& a,
               Language language) {
    out << "{\n";
    // "table" comes before the first fixed key and so brings its own trailing comma; the later
    // keys start with theirs, which lets "extrapolated" drop out without leaving a stray comma.
    if (a.Tabulated()) out << "  \"table\": " << JsonString(a.table->Name()) << ",\n";
    out << "  \"site_index\": " << FormatShortest(a.siteIndex)
        << ",\n  \"site_index_class\": " << FormatShortest(a.siteIndexClass);
    if (stand.extrapolate) out << ",\n  \"extrapolated\": " << (a.extrapolated ? "true" : "false");
    out << ",\n  \"stocking\": " << JsonNumber(a.stocking)
        << ",\n  \"share\": " << FormatShortest(stand.share)
        << ",\n  \"area\": " << JsonNumber(stand.area);
    for (const PlanFigureInfo& f : kPlanFigures)
        out << ",\n  \"" << f.name << "\": " << JsonNumber((a.plan.*f.figure).value);
    out << ",\n  \"notes\": " << JsonString(PlanNotes(a.plan, language, true))
        << ",\n  \"values\": {";
    // Column 0 is included here, while PrintTable starts at 1. The test on c puts a comma before
    // all but the first entry.
    for (int c = 0; c < kColumnCount; ++c)
        out << (c ? ",\n    \"" : "\n    \"") << kFields[static_cast<std::size_t>(c)].name
            << "\": " << JsonNumber(a.values[static_cast<std::size_t>(c)]);
    out << "\n  }\n}\n";
}

// Display width of UTF-8 text: its characters, not its bytes.
std::size_t Width(std::string_view text) {
    std::size_t n = 0;
    // Counts the bytes that do not continue a character, those not of the form 10xxxxxx. "Jedľa"
    // has 6 bytes, but ľ is 0xC4 0xBE and 0xBE is skipped, so the width is 5.
    for (const char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// Takes no language, unlike PrintJson: labels and notes are Slovak even when the call's messages
// are English.
void PrintTable(std::ostream& out, const StandInput& stand, const StandResult& a) {
    // Pads after the colon so that values line up: a label 10 characters wide gets 20 spaces at
    // width 30. A label as wide as the column or wider gets one space; the comparison also keeps
    // the unsigned subtraction from wrapping round.
    const auto line = [&](std::string_view label, const std::string& value,
                          std::size_t width = 30) {
        out << label << ':' << std::string(Width(label) < width ? width - Width(label) : 1, ' ')
            << value << '\n';
    };
    // The table is Slovak, so every number in it has the Slovak mark.
    constexpr DecimalMark kMark = DecimalMark::kComma;
    const auto fixed = [](double value, int decimals) {
        return WithDecimalMark(FormatFixed(value, decimals), kMark);
    };
    const auto shortest = [](double value) {
        return WithDecimalMark(FormatShortest(value), kMark);
    };
    const auto withUnit = [](const std::string& number, std::string_view unit) {
        return unit.empty() ? number : number + " " + std::string(unit);
    };
    if (a.Tabulated()) {
        const YieldTable& table = a.table->Data();
        // A tabulated stand may have been given by --table alone, so its species is read from the
        // table's own data and shown as a dash when that is empty.
        const std::string species = table.ShownMeta("species");
        line(label::kSpecies, species.empty() ? "–" : species);
        line(label::kTables,
             label::TabulatedText(table.name) + " (" + table.ShownMeta("title") + ")");
        line(label::kClassSystem, table.ShownMeta("class"));
    } else {
        line(label::kSpecies, std::string(FindSpecies(stand.species)->name));
        line(label::kTables, label::TablesText(stand.variant.level));
    }
    line(label::kAge, std::to_string(stand.age) + " rokov");
    line(stand.heightKind == HeightKind::kTop ? label::kMeasuredTopHeight
                                              : label::kMeasuredMeanHeight,
         shortest(stand.height) + " m");
    if (stand.basalArea) line(label::kMeasuredBasalArea, shortest(*stand.basalArea) + " m²/ha");
    const std::string extrapolated = ExtrapolatedNote(a, Language::kSlovak);
    line(label::kSiteIndex,
         fixed(a.siteIndex, 2) + (extrapolated.empty() ? "" : " (" + extrapolated + ")"));
    line(label::kSiteIndexClass, shortest(a.siteIndexClass));
    const std::optional<Remark> remark = StockingRemark(stand, a.stocking, kMark);
    const std::string stocking = a.stocking ? fixed(*a.stocking, 2) : "–";
    line(label::kStocking, remark ? stocking + " (" + remark->slovak + ")" : stocking);
    line(label::kShare, shortest(stand.share) + " %");
    line(label::kArea, stand.area ? shortest(*stand.area) + " ha" : "–");
    out << '\n' << label::kPlanTitle << ":\n";
    for (const PlanFigureInfo& f : kPlanFigures) {
        out << "  ";
        line(f.label, FigureText(f, a.plan.*f.figure, kMark), 42);
    }
    out << (a.Tabulated() ? "\nHodnoty tabuľky pri veku " : "\nHodnoty tabuliek pri veku ")
        << stand.age << " rokov a bonite " << fixed(a.siteIndex, 2) << ":\n";
    // Column 0 is skipped here; the age already stands in the heading just printed.
    for (int c = 1; c < kColumnCount; ++c) {
        // A yield table lists the fields it has.
        if (a.Tabulated() && !a.table->Data().HasColumn(c)) continue;
        const FieldInfo& f = kFields[static_cast<std::size_t>(c)];
        const auto& v = a.values[static_cast<std::size_t>(c)];
        out << "  ";
        // A column that is listed but has no value at this point shows a dash without its unit.
        line(f.label, v ? withUnit(fixed(*v, f.decimals), FieldUnit(c)) : "–");
    }
}

// Runs a whole CSV file and returns the exit status: 0 when no row failed, 4 when some rows carry
// an error, 2 for an output that is an input, 1 for another batch failure, and the guard's status
// after an interruption.
int RunBatchCommand(const Call& call, const ReferenceGrids& grids, const TableCache& tables,
                    Language language) {
    const std::string input = *call.args.Value("--input");
    const std::optional<std::string> output = call.args.Value("--output");
    // Set up before RunBatch, which gets the address of its flag, and kept alive until this
    // function returns.
    const InterruptGuard interrupt;
    const std::string totals = call.args.Value("--totals").value_or("");
    BatchOptions options;
    options.language = language;
    options.tables = &tables;
    options.table = call.args.Value("--table").value_or("");
    options.extrapolate = call.args.Has("--extrapolate");
    BatchSummary summary;
    try {
        if (output)
            summary = RunBatch(grids, input, *output, options, {}, &InterruptGuard::Flag(), totals);
        else
            summary =
                RunBatch(grids, input, call.out, options, {}, &InterruptGuard::Flag(), totals);
    } catch (const OutputIsInputError& e) {
        // The files named by options have been compared before; a clash that comes to light during
        // the batch ends with the same status 2 as one found there.
        call.Error(e.Message(language));
        return 2;
    } catch (const BatchError& e) {
        call.Error(e.Message(language));
        return 1;
    }
    // Goes to the error stream, since the result itself may be on call.out and must stay plain
    // CSV.
    call.err << call.program << ": " << SummaryText(summary, language);
    // Tested before the rows with errors, so an interrupted run is not reported as a finished one.
    // With --output the message says the file was not written; on a stream, what was printed
    // remains and is called incomplete.
    if (summary.cancelled) {
        call.Error(language == Language::kSlovak
                       ? "prerušené; " + (output ? PathText(*output) + " sa nezapísal"
                                                 : std::string("výstup je neúplný"))
                       : "interrupted; " + (output ? PathText(*output) + " was not written"
                                                   : std::string("output incomplete")));
        return InterruptGuard::ExitStatus();
    }
    return summary.withErrors > 0 ? 4 : 0;
}

// Body of the subcommand for both one stand and a file of stands. --input decides which: it leaves
// stand empty, and that emptiness later sends the call to RunBatchCommand.
int RunAssessBody(const Call& call) {
    const Arguments& a = call.args;
    const Language language = a.Language();
    // An index into the list: 0 table, 1 json, 2 csv. It stays empty when the option is absent, so
    // that with --input even an explicit "table" can be told from the default and refused.
    const std::optional<std::size_t> format = a.Choice("--format", {"table", "json", "csv"});
    if (a.Has("--input")) {
        // Options that describe one stand clash with a file of stands. --table passes, because
        // there it gives the table for the rows.
        for (const auto& [field, option] : kStandOptions)
            if (field != StandField::kTable && a.Has(option))
                throw UsageError(std::string(option) +
                                 ": not with --input; the file gives every stand");
        if (format) throw UsageError("--format: not with --input; the output is a CSV file");
        if (a.Has("--projection"))
            throw UsageError("--projection: not with --input; give one stand");
    } else {
        // Without --input the stand must be complete: a species or a table, an age and exactly one
        // of the two heights. Stocking and basal area are alternatives, both optional.
        if (a.Has("--output")) throw UsageError("--output: only with --input FILE");
        if (a.Has("--totals")) throw UsageError("--totals: only with --input FILE");
        if (!a.Has("--species") && !a.Has("--table"))
            throw UsageError(
                "--species: missing; give a species name or code, or a yield table with --table");
        if (!a.Has("--age")) throw UsageError("--age: missing; give the stand's age in years");
        if (a.Has("--mean-height") && a.Has("--top-height"))
            throw UsageError("--mean-height: cannot be combined with --top-height; give one");
        if (!a.Has("--mean-height") && !a.Has("--top-height"))
            throw UsageError("--mean-height or --top-height: missing; give the stand's height");
        if (a.Has("--stocking") && a.Has("--basal-area"))
            throw UsageError("--stocking: cannot be combined with --basal-area; give one");
    }
    // An absent format never equals 2, so this concerns an explicit csv alone. With --input it
    // cannot be true, as any format was refused above.
    if (format == 2 && !a.Has("--projection"))
        throw UsageError("--format csv: only with --projection");
    int periods = kGridPeriods;
    if (const auto v = a.Value("--periods")) {
        if (!a.Has("--projection")) throw UsageError("--periods: only with --projection");
        // from_chars stops at the first character that does not fit, so the end pointer is
        // compared as well: "5x" reads 5 but is refused, as are an empty text and "0". The message
        // spells out the upper limit, which must be kept equal to kGridPeriods.
        const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), periods);
        if (v->empty() || ec != std::errc() || ptr != v->data() + v->size() || periods < 1 ||
            periods > kGridPeriods)
            throw UsageError("--periods: " + ArgumentText(*v) +
                             " is not a whole number from 1 to 35");
    }
    // The table given is an input as much as --input: no output may be its file.
    if (const auto name = a.Value("--table")) {
        // A path is taken as it stands and a name is looked up in the table folders. A name found
        // in none of them gives no file to compare; the table cache reports it further down.
        const std::optional<std::filesystem::path> file =
            NamesTableFile(*name) ? std::optional(std::filesystem::path(*name))
                                  : InstalledTableFile(*name, TableFolders(RunningProgramFolder()));
        if (file) RefuseSameFile({{"--table", file->string()}}, a.Outputs());
    }

    // Every argument is checked before a file is read.
    std::optional<StandInput> stand;
    if (!a.Has("--input")) {
        std::vector<std::string> texts;
        // Room for all the options at once: push_back then never moves the strings, so an entry in
        // values that refers to one stays valid while more are added.
        texts.reserve(std::size(kStandOptions));
        std::vector<NamedValue> values;
        for (const auto& [field, option] : kStandOptions)
            if (const auto value = a.Value(option)) {
                texts.push_back(*value);
                // Options are passed under the English column names of a stand row, so the
                // reader's failure comes back with a column name as its key.
                values.emplace_back(ColumnOf(field).english, texts.back());
            }
        const Read<StandInput> read = ReadStandRequest(values);
        if (!read) {
            // Turns the column name back into an option: a failure on the age column is reported
            // as --age. A name that matches no field falls back to --species.
            const std::optional<StandField> failed = FieldOfColumnName(read.failure->key);
            throw UsageError(std::string(OptionOf(failed.value_or(StandField::kSpecies))) + ": " +
                             read.failure->error.Message(language));
        }
        stand = *read.value;
        stand->extrapolate = a.Has("--extrapolate");
    }

    CoefficientTable table;
    if (const auto coefficients = a.Value("--coefficients")) {
        try {
            table = LoadCoefficientFile(*coefficients);
        } catch (const CoefficientFileError& e) {
            call.Error(e.what());
            return 1;
        }
    }
    const ReferenceGrids grids(table);
    // Each table is read once in a run, on first use.
    const TableCache tables(TableFolders(RunningProgramFolder()));
    if (const auto name = a.Value("--table")) {
        // Loaded now for both ways, so a table that cannot be used ends the run here and not once
        // for every row of a batch.
        const Outcome<TablePtr> given = tables.Table(*name);
        if (!given) {
            call.Error(given.Failure().Message(language));
            // A file not read, or a name no folder holds.
            return NamesTableFile(*name) ? 1 : 2;
        }
    }
    if (!stand) return RunBatchCommand(call, grids, tables, language);

    // The cache goes along because a stand may need a yield table even without --table, when its
    // species has no coefficients installed.
    const Outcome<StandResult> outcome = AssessStand(grids, &tables, *stand);
    if (!outcome) {
        call.Error(outcome.Failure().Message(language));
        return ExitStatus(outcome.Failure().kind);
    }
    // Starts from the stand already assessed, so a stand that fails above is never projected.
    // periods is an upper limit on the rows.
    if (a.Has("--projection")) {
        const StandResult& result = outcome.Value();
        const Outcome<std::vector<ProjectionRow>> rows =
            ProjectStand(grids, *stand, result, periods);
        if (!rows) {
            call.Error(rows.Failure().Message(language));
            return ExitStatus(rows.Failure().kind);
        }
        // No format means the table, as index 0 does. JSON takes the rows alone, while CSV and
        // table also need the stand and its result.
        switch (format.value_or(0)) {
            case 1:
                call.out << ProjectionJson(rows.Value());
                break;
            case 2:
                call.out << ProjectionCsv(*stand, result, rows.Value(), DecimalMark::kPoint);
                break;
            default:
                call.out << ProjectionTable(*stand, result, rows.Value(), DecimalMark::kPoint);
        }
        return FinishOutput(call);
    }
    // csv cannot arrive here, as it was refused without --projection, so what is left is json or
    // the table.
    if (format.value_or(0) == 1)
        PrintJson(call.out, *stand, outcome.Value(), language);
    else
        PrintTable(call.out, *stand, outcome.Value());
    return FinishOutput(call);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference may be stored.
// The name is what RunSubcommand puts into messages and into the hint to the help.
const Subcommand& AssessSubcommand() {
    static const Subcommand assess{"assess", kAssessOptions, AssessHelpText, RunAssessBody};
    return assess;
}

// Two raw strings with the species list between them. Line breaks and indents are printed as they
// stand, and a closing bracket followed directly by a quotation mark would end the text early.
// Limits such as 1 to 35 periods and the exit statuses are plain text here and must be changed
// along with the code.
std::string AssessHelpText() {
    return R"(Usage: vovazed-ider-cli assess --species NAME|CODE --age A
                              (--mean-height H | --top-height H) [options]
       vovazed-ider-cli assess --table NAME|FILE --age A
                              (--mean-height H | --top-height H) [options]
       vovazed-ider-cli assess --input FILE [--output FILE] [--table NAME|FILE]
                              [--extrapolate] [--coefficients FILE]

Assesses a measured stand against the growth tables: its site index from its age and
height, the table's values at that exact age and site index (interpolated between ages
and site indices), and its stocking.

One stand:
  --species NAME|CODE    species name exactly as listed, or its code: )" +
           SpeciesChoices() + R"(
  --age A                age in years, 5 to 175
  --mean-height H        measured mean height in m, or
  --top-height H         measured top height in m (not for species whose tables give none)
  --basal-area G         measured basal area in m²/ha: the stocking is G over the table's
  --stocking Z           stocking estimated in the field (above 0, at most 2), instead
                         of --basal-area
  --level 1|2|3          differentiated tables of this stocking level (Smrek, Jedľa,
                         Borovica, Dub, Buk); default: undifferentiated tables
  --table NAME|FILE      assess on a yield table instead of a species' model: an
                         installed table's name (see "tables list") or a table file; the
                         age may then be 1 to 500, and site index and class are the
                         table's class value and its nearest tabulated class. A species
                         whose coefficients are not installed is assessed on the one
                         installed table naming it (the user's own first), marked as
                         tabulated.
  --extrapolate          on a yield table, a stand up to one class step beyond the
                         outermost class at its age gets its class and values by linear
                         extrapolation from the two outermost classes, marked as
                         extrapolated (json: "extrapolated"; --input: a column
                         extrapolated, 1 or 0); without it such a stand is outside the
                         table. The model's tables are not extrapolated.
  --share P              the species' share of the stand in %, above 0 to 100 (default
                         100)
  --area A               area of the whole stand in ha: the species' part of it is
                         per hectare × share / 100 × area
  --format table|json|csv
                         table: for a person, Slovak labels with units (default);
                         json: site_index, site_index_class, stocking (null without
                         one), share, area, growing_stock_ha, growing_stock,
                         increment_ha, increment, thinning_ha, thinning (null where there
                         is no value; the part's figures null without --area), notes
                         (why a figure is missing) and values: every field (VEK ... CPP)
                         at full precision, null where the table has no value; on a
                         yield table also "table": its name; csv: only with --projection
  --projection           the stand's own growth table instead: from its age in
                         five-year steps to 175, the table's values at its site index,
                         stem numbers, basal areas, volumes and increments times its
                         stocking (needs --stocking or --basal-area); json: a list of
                         rows keyed by field name, VEK first
  --periods N            with --projection: at most N rows, 1 to 35

What a plan writes down: growing stock = V_HBK_ZP × stocking, current increment = CBP ×
stocking, thinning of the next ten years = V_HBK_PP of its two five-year periods ×
stocking; per hectare, and for the species' part of the stand with --area. The model's
secondary stand of age A leaves in the five years after A for Smrek, Jedľa, Borovica, Dub
and Buk (V_HBK_PP at A and A + 5), and left in the five years before A for the others
(V_HBK_PP at A + 5 and A + 10).

A whole inventory:
  --input FILE           CSV with a header row; columns by name, any case and order:
                         species, age, mean_height or top_height (per row whichever is
                         filled), optional basal_area and level; or drevina, vek,
                         stredna_vyska, horna_vyska, kruhova_zakladna, zasobova_uroven
                         (with or without diacritics); optional stocking|zakmenenie,
                         share|zastupenie, area|vymera and stand|porast (the stand a
                         row's species belongs to: a row without an area takes the one
                         an earlier row of its stand gave; a different one is an
                         error); a row may name a yield
                         table in a table (tabulka) column instead of a species: an
                         installed table's name, or a table file in the input file's
                         folder (a relative name is taken from there; a file elsewhere is
                         refused unread); or --table gives one for every row; at most
                         1000 columns. Separator
                         "," or ";" (then also a decimal comma); lines end with LF,
                         CR LF or CR; a quoted cell may span lines. Each line UTF-8,
                         or Windows-1250 where it is not valid UTF-8.
  --output FILE          where to write the result (default: standard output): every
                         input column, then site_index, site_index_class, stocking, the
                         24 fields, growing_stock_ha, growing_stock, increment_ha,
                         increment, thinning_ha, thinning, notes, yield_table (the
                         table a row was assessed on, empty for the model's tables) and
                         error; replaced only once written completely
  --totals FILE          also the sums by stand (needs a stand column): stand, area,
                         growing_stock, increment, thinning, rows, rows_with_errors,
                         rows_incomplete; a last line, (total), for the whole file; a row
                         with an error adds nothing and is counted; same separator,
                         decimal mark and byte-order mark as the output

  --language en|sk       language of the stands' errors (the error column) and of the
                         summary; default: the locale's (sk for LANG=sk_SK...)
  --coefficients FILE    coefficient blocks to install (CSV "code,k,value")
  --help                 this text

Heights above 100 m and basal areas above 200 m²/ha are refused as slips. Each option
may be given once; a file name never starts with "--"; an output that is an input (the
input file, --coefficients, the --table file or a table file a row names, by any path or
link) is refused with exit status 2, nothing written. A run keeps at most 64 MiB of
tables in memory and reads at most 10000 different table files.

Exit status: 0 success, 1 a file not read or written (a table file among them), 2 wrong
or missing argument (an age outside 5 to 175 included, a table name not installed;
checked before any file is read), 3 species whose
coefficients are not installed, 4 a stand outside the table or where the height curves
cross (batch: some rows carry an error), 128 + N batch ended by signal N (Ctrl+C: 130;
the output file was not written).
)";
}

int RunAssess(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunSubcommand(AssessSubcommand(), args, out, err);
}

}  // namespace vovazed::cli
