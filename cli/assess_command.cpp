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
    {"--coefficients", ValueKind::kInputFile},
    {"--input", ValueKind::kInputFile},
    {"--output", ValueKind::kOutputFile},
    {"--format"},
    {"--language"},
};

// The options of one stand, by the field of the stand row they fill.
constexpr std::pair<StandField, std::string_view> kStandOptions[] = {
    {StandField::kSpecies, "--species"},        {StandField::kAge, "--age"},
    {StandField::kMeanHeight, "--mean-height"}, {StandField::kTopHeight, "--top-height"},
    {StandField::kBasalArea, "--basal-area"},   {StandField::kLevel, "--level"},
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

void PrintJson(std::ostream& out, const StandAssessment& a) {
    out << "{\n  \"site_index\": " << FormatShortest(a.siteIndex)
        << ",\n  \"site_index_class\": " << a.siteIndexClass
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

void PrintTable(std::ostream& out, const SpeciesInfo& species, const StandInput& stand,
                const StandAssessment& a) {
    const auto line = [&](std::string_view label, const std::string& value) {
        out << label << ':' << std::string(Width(label) < 30 ? 30 - Width(label) : 1, ' ') << value
            << '\n';
    };
    const auto withUnit = [](const std::string& number, std::string_view unit) {
        return unit.empty() ? number : number + " " + std::string(unit);
    };
    line(label::kSpecies, std::string(species.name));
    line(label::kTables, label::TablesText(stand.variant.level));
    line(label::kAge, std::to_string(stand.age) + " rokov");
    line(stand.heightKind == HeightKind::kTop ? label::kMeasuredTopHeight
                                              : label::kMeasuredMeanHeight,
         FormatShortest(stand.height) + " m");
    if (stand.basalArea)
        line(label::kMeasuredBasalArea, FormatShortest(*stand.basalArea) + " m²/ha");
    line(label::kSiteIndex, FormatFixed(a.siteIndex, 2));
    line(label::kSiteIndexClass, std::to_string(a.siteIndexClass));
    const std::optional<Remark> remark = StockingRemark(stand, a, DecimalMark::kPoint);
    const std::string stocking = a.stocking ? FormatFixed(*a.stocking, 2) : "–";
    line(label::kStocking, remark ? stocking + " (" + remark->slovak + ")" : stocking);
    out << "\nHodnoty tabuliek pri veku " << stand.age << " rokov a bonite "
        << FormatFixed(a.siteIndex, 2) << ":\n";
    for (int c = 1; c < kColumnCount; ++c) {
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

int RunBatchCommand(const Call& call, const ReferenceGrids& grids, Language language) {
    const std::string input = *call.args.Value("--input");
    const std::optional<std::string> output = call.args.Value("--output");
    const InterruptGuard interrupt;
    BatchOptions options;
    options.language = language;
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
            if (a.Has(option))
                throw UsageError(std::string(option) +
                                 ": not with --input; the file gives every stand");
        if (format) throw UsageError("--format: not with --input; the output is a CSV file");
    } else {
        if (a.Has("--output")) throw UsageError("--output: only with --input FILE");
        if (!a.Has("--species"))
            throw UsageError("--species: missing; give a species name or code");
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
    if (!stand) return RunBatchCommand(call, grids, language);

    const Outcome<StandAssessment> outcome = AssessStand(grids, *stand);
    if (!outcome) {
        call.Error(outcome.Failure().Message(language));
        return ExitStatus(outcome.Failure().kind);
    }
    if (format.value_or(0) == 1)
        PrintJson(call.out, outcome.Value());
    else
        PrintTable(call.out, *FindSpecies(stand->species), *stand, outcome.Value());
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
       vovazed-ider-cli assess --input FILE [--output FILE] [--coefficients FILE]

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
  --format table|json    table: for a person, Slovak labels with units (default);
                         json: site_index, site_index_class, stocking (null without a
                         basal area) and values: every field (VEK ... CPP) at full
                         precision, null where the table has no value

A whole inventory:
  --input FILE           CSV with a header row; columns by name, any case and order:
                         species, age, mean_height or top_height (per row whichever is
                         filled), optional basal_area and level; or drevina, vek,
                         stredna_vyska, horna_vyska, kruhova_zakladna, zasobova_uroven
                         (with or without diacritics); at most 1000 columns. Separator
                         "," or ";" (then also a decimal comma); lines end with LF,
                         CR LF or CR; a quoted cell may span lines. Each line UTF-8,
                         or Windows-1250 where it is not valid UTF-8.
  --output FILE          where to write the result (default: standard output): every
                         input column, then site_index, site_index_class, stocking, the
                         24 fields and error; replaced only once written completely

  --language en|sk       language of the stands' errors (the error column) and of the
                         summary; default: the locale's (sk for LANG=sk_SK...)
  --coefficients FILE    coefficient blocks to install (CSV "code,k,value")
  --help                 this text

Heights above 100 m and basal areas above 200 m²/ha are refused as slips. Each option
may be given once; a file name never starts with "--"; an output that is an input is
refused.

Exit status: 0 success, 1 a file not read or written, 2 wrong or missing argument (an
age outside 5 to 175 included; checked before any file is read), 3 species whose
coefficients are not installed, 4 a stand outside the table or where the height curves
cross (batch: some rows carry an error), 128 + N batch ended by signal N (Ctrl+C: 130;
the output file was not written).
)";
}

int RunAssess(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunSubcommand(AssessSubcommand(), args, out, err);
}

}  // namespace vovazed::cli
