#include "cli/assess_command.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "assessment/assessment.h"
#include "assessment/batch.h"
#include "assessment/labels.h"
#include "assessment/stand_row.h"
#include "assessment/table_registry.h"
#include "assessment/table_source.h"
#include "cli/args.h"
#include "cli/interrupt.h"
#include "model/coefficient_file.h"
#include "model/message_text.h"
#include "series/number_format.h"

namespace vovazed::cli {

namespace {

using namespace assessment;

constexpr OptionSpec kAssessOptions[] = {
    {"--species"},
    {"--age"},
    {"--mean-height"},
    {"--top-height"},
    {"--basal-area"},
    {"--level"},
    {"--table"},
    {"--coefficients", ValueKind::kInputFile},
    {"--input", ValueKind::kInputFile},
    {"--output", ValueKind::kOutputFile},
    {"--format"},
    {"--language"},
};

// The options of one stand, by the field of the stand row they fill.
constexpr std::pair<StandField, std::string_view> kStandOptions[] = {
    {StandField::kSpecies, "--species"},
    {StandField::kAge, "--age"},
    {StandField::kMeanHeight, "--mean-height"},
    {StandField::kTopHeight, "--top-height"},
    {StandField::kBasalArea, "--basal-area"},
    {StandField::kLevel, "--level"},
    {StandField::kTable, "--table"},
};

std::string_view OptionOf(StandField field) {
    for (const auto& [f, option] : kStandOptions)
        if (f == field) return option;
    return "--species";
}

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

std::string SpeciesChoices() {
    std::string list;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        if (!list.empty()) list += ", ";
        list += std::string(s.name) + " (" + std::to_string(s.code) + ")";
    }
    return list;
}

std::string JsonNumber(const std::optional<double>& value) {
    return value ? FormatShortest(*value) : "null";
}

// Text as a JSON string.
std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            json += '\\';
            json += ch;
        } else if (byte < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 15];
        } else {
            json += ch;
        }
    }
    return json + '"';
}

// On a yield table the keys are the same: site_index is the class value the height gives,
// site_index_class the nearest tabulated class; "table" names the table (tabulated only).
void PrintJson(std::ostream& out, const StandResult& a) {
    out << "{\n";
    if (a.Tabulated()) out << "  \"table\": " << JsonString(a.table->Name()) << ",\n";
    out << "  \"site_index\": " << FormatShortest(a.siteIndex)
        << ",\n  \"site_index_class\": " << FormatShortest(a.siteIndexClass)
        << ",\n  \"stocking\": " << JsonNumber(a.stocking) << ",\n  \"values\": {";
    for (int c = 0; c < kColumnCount; ++c)
        out << (c ? ",\n    \"" : "\n    \"") << kFields[static_cast<std::size_t>(c)].name
            << "\": " << JsonNumber(a.values[static_cast<std::size_t>(c)]);
    out << "\n  }\n}\n";
}

// Display width of UTF-8 text: its characters, not its bytes.
std::size_t Width(std::string_view text) {
    std::size_t n = 0;
    for (const char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

void PrintTable(std::ostream& out, const StandInput& stand, const StandResult& a) {
    const auto line = [&](std::string_view label, const std::string& value) {
        out << label << ':' << std::string(Width(label) < 30 ? 30 - Width(label) : 1, ' ') << value
            << '\n';
    };
    const auto withUnit = [](const std::string& number, std::string_view unit) {
        return unit.empty() ? number : number + " " + std::string(unit);
    };
    if (a.Tabulated()) {
        const YieldTable& table = a.table->Data();
        const std::string species = table.Meta("species");
        line(label::kSpecies, species.empty() ? "–" : species);
        line(label::kTables, label::TabulatedText(table.name) + " (" + table.Meta("title") + ")");
        line(label::kClassSystem, table.Meta("class"));
    } else {
        line(label::kSpecies, std::string(FindSpecies(stand.species)->name));
        line(label::kTables, label::TablesText(stand.variant.level));
    }
    line(label::kAge, std::to_string(stand.age) + " rokov");
    line(stand.heightKind == HeightKind::kTop ? label::kMeasuredTopHeight
                                              : label::kMeasuredMeanHeight,
         FormatShortest(stand.height) + " m");
    if (stand.basalArea)
        line(label::kMeasuredBasalArea, FormatShortest(*stand.basalArea) + " m²/ha");
    line(label::kSiteIndex, FormatFixed(a.siteIndex, 2));
    line(label::kSiteIndexClass, FormatShortest(a.siteIndexClass));
    const std::optional<Remark> remark = StockingRemark(stand, a.stocking, DecimalMark::kPoint);
    const std::string stocking = a.stocking ? FormatFixed(*a.stocking, 2) : "–";
    line(label::kStocking, remark ? stocking + " (" + remark->slovak + ")" : stocking);
    out << (a.Tabulated() ? "\nHodnoty tabuľky pri veku " : "\nHodnoty tabuliek pri veku ")
        << stand.age << " rokov a bonite " << FormatFixed(a.siteIndex, 2) << ":\n";
    for (int c = 1; c < kColumnCount; ++c) {
        // A yield table lists the fields it has.
        if (a.Tabulated() && !a.table->Data().HasColumn(c)) continue;
        const FieldInfo& f = kFields[static_cast<std::size_t>(c)];
        const auto& v = a.values[static_cast<std::size_t>(c)];
        out << "  ";
        line(f.label, v ? withUnit(FormatFixed(*v, f.decimals), FieldUnit(c)) : "–");
    }
}

Language LanguageOf(const Arguments& a) {
    if (const auto choice = a.Choice("--language", {"en", "sk"}))
        return *choice == 1 ? Language::kSlovak : Language::kEnglish;
    return LocaleLanguage();
}

int RunBatchCommand(const Call& call, const ReferenceGrids& grids, const TableSource& tables,
                    Language language) {
    const std::string input = *call.args.Value("--input");
    const std::optional<std::string> output = call.args.Value("--output");
    const InterruptGuard interrupt;
    BatchOptions options;
    options.language = language;
    options.tables = &tables;
    options.table = call.args.Value("--table").value_or("");
    BatchSummary summary;
    try {
        if (output)
            summary = RunBatch(grids, input, *output, options, {}, &InterruptGuard::Flag());
        else
            summary = RunBatch(grids, input, call.out, options, {}, &InterruptGuard::Flag());
    } catch (const BatchError& e) {
        call.Error(e.Message(language));
        return 1;
    }
    call.err << call.program << ": " << SummaryText(summary, language);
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

int RunAssessBody(const Call& call) {
    const Arguments& a = call.args;
    const Language language = LanguageOf(a);
    const std::optional<std::size_t> format = a.Choice("--format", {"table", "json"});
    if (a.Has("--input")) {
        for (const auto& [field, option] : kStandOptions)
            if (field != StandField::kTable && a.Has(option))
                throw UsageError(std::string(option) +
                                 ": not with --input; the file gives every stand");
        if (format) throw UsageError("--format: not with --input; the output is a CSV file");
    } else {
        if (a.Has("--output")) throw UsageError("--output: only with --input FILE");
        if (!a.Has("--species") && !a.Has("--table"))
            throw UsageError(
                "--species: missing; give a species name or code, or a yield table with --table");
        if (!a.Has("--age")) throw UsageError("--age: missing; give the stand's age in years");
        if (a.Has("--mean-height") && a.Has("--top-height"))
            throw UsageError("--mean-height: cannot be combined with --top-height; give one");
        if (!a.Has("--mean-height") && !a.Has("--top-height"))
            throw UsageError("--mean-height or --top-height: missing; give the stand's height");
    }
    a.Choice("--level", {"1", "2", "3"});

    // Every argument is checked before a file is read.
    std::optional<StandInput> stand;
    if (!a.Has("--input")) {
        std::array<std::string, kStandFieldCount> texts;
        StandRow row;
        for (const auto& [field, option] : kStandOptions)
            if (const auto value = a.Value(option)) {
                texts[static_cast<std::size_t>(field)] = *value;
                row[field].text = texts[static_cast<std::size_t>(field)];
            }
        StandField failed = StandField::kCount;
        const Outcome<StandInput> read = ReadStand(row, &failed);
        if (!read) {
            std::string message =
                std::string(OptionOf(failed)) + ": " + read.Failure().Message(language);
            if (failed == StandField::kSpecies)
                message += "; give a name as listed or its code: " + SpeciesChoices();
            throw UsageError(message);
        }
        stand = read.Value();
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
    const TableSource tables(TableFolders(RunningProgramFolder()));
    if (const auto name = a.Value("--table")) {
        const Outcome<TablePtr> given = tables.Table(*name);
        if (!given) {
            call.Error(given.Failure().Message(language));
            // A file not read, or a name no folder holds.
            return NamesTableFile(*name) ? 1 : 2;
        }
    }
    if (!stand) return RunBatchCommand(call, grids, tables, language);

    const Outcome<StandResult> outcome = AssessStand(grids, &tables, *stand);
    if (!outcome) {
        call.Error(outcome.Failure().Message(language));
        return ExitStatus(outcome.Failure().kind);
    }
    if (format.value_or(0) == 1)
        PrintJson(call.out, outcome.Value());
    else
        PrintTable(call.out, *stand, outcome.Value());
    return FinishOutput(call);
}

}  // namespace

Language LocaleLanguage() {
    // The first of these that is set decides, as for every program's messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("sk") ? Language::kSlovak : Language::kEnglish;
    }
    return Language::kEnglish;
}

const Subcommand& AssessSubcommand() {
    static const Subcommand assess{"assess", kAssessOptions, AssessHelpText, RunAssessBody};
    return assess;
}

std::string AssessHelpText() {
    return R"(Usage: vovazed-ider-cli assess --species NAME|CODE --age A
                              (--mean-height H | --top-height H) [options]
       vovazed-ider-cli assess --table NAME|FILE --age A
                              (--mean-height H | --top-height H) [options]
       vovazed-ider-cli assess --input FILE [--output FILE] [--table NAME|FILE]
                              [--coefficients FILE]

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
  --level 1|2|3          differentiated tables of this stocking level (Smrek, Jedľa,
                         Borovica, Dub, Buk); default: undifferentiated tables
  --table NAME|FILE      assess on a yield table instead of a species' model: an
                         installed table's name (see "tables list") or a table file; the
                         age may then be 1 to 500, and site index and class are the
                         table's class value and its nearest tabulated class. A species
                         whose coefficients are not installed is assessed on the one
                         installed table naming it (the user's own first), marked as
                         tabulated.
  --format table|json    table: for a person, Slovak labels with units (default);
                         json: site_index, site_index_class, stocking (null without a
                         basal area) and values: every field (VEK ... CPP) at full
                         precision, null where the table has no value; on a yield
                         table also "table": its name

A whole inventory:
  --input FILE           CSV with a header row; columns by name, any case and order:
                         species, age, mean_height or top_height (per row whichever is
                         filled), optional basal_area and level; or drevina, vek,
                         stredna_vyska, horna_vyska, kruhova_zakladna, zasobova_uroven
                         (with or without diacritics); a row may name a yield table in
                         a table (tabulka) column instead of a species, or --table
                         gives one for every row; at most 1000 columns. Separator
                         "," or ";" (then also a decimal comma); lines end with LF,
                         CR LF or CR; a quoted cell may span lines. Each line UTF-8,
                         or Windows-1250 where it is not valid UTF-8.
  --output FILE          where to write the result (default: standard output): every
                         input column, then site_index, site_index_class, stocking, the
                         24 fields, yield_table (the table a row was assessed on, empty
                         for the model's tables) and error; replaced only once written
                         completely

  --language en|sk       language of the stands' errors (the error column) and of the
                         summary; default: the locale's (sk for LANG=sk_SK...)
  --coefficients FILE    coefficient blocks to install (CSV "code,k,value")
  --help                 this text

Heights above 100 m and basal areas above 200 m²/ha are refused as slips. Each option
may be given once; a file name never starts with "--"; an output that is an input is
refused.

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
