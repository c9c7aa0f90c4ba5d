#include "cli/assess_command.h"

#include <charconv>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#include "assessment/assessment.h"
#include "assessment/batch.h"
#include "assessment/labels.h"
#include "model/coefficient_file.h"
#include "series/number_format.h"

namespace vovazed::cli {

namespace {

using namespace assessment;

constexpr const char* kProgram = "vovazed-ider-cli assess: ";

class AssessUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AssessFormat { kTable, kJson };

struct AssessOptions {
    bool help = false;
    std::optional<std::string> species;
    std::optional<int> age;
    std::optional<double> meanHeight;
    std::optional<double> topHeight;
    std::optional<double> basalArea;
    std::optional<int> level;
    std::optional<std::string> coefficients;
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<AssessFormat> format;
};

template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

std::string FileName(const std::string& option, const std::string& value) {
    if (value.empty()) throw AssessUsageError(option + ": missing file name");
    if (value.rfind("--", 0) == 0)
        throw AssessUsageError(option + ": \"" + value +
                               "\" is not a file name (it starts with --); write ./" + value +
                               " for a file of that name");
    return value;
}

double Measure(const std::string& option, const std::string& value) {
    double x = 0;
    if (!ParseWhole(value, x))
        throw AssessUsageError(option + ": \"" + value + "\" is not a number");
    return x;  // range and finiteness are checked with the stand, in its words
}

AssessOptions Parse(const std::vector<std::string>& args) {
    AssessOptions o;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
        if (arg.rfind("--", 0) != 0)
            throw AssessUsageError(arg + ": unknown argument; see assess --help");
        if (!seen.insert(arg).second) throw AssessUsageError(arg + ": given more than once");
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw AssessUsageError(arg + ": missing value");
            return args[++i];
        };
        if (arg == "--species") {
            o.species = value();
        } else if (arg == "--age") {
            const std::string& v = value();
            int age = 0;
            if (!ParseWhole(v, age))
                throw AssessUsageError("--age: \"" + v + "\" is not a whole number of years");
            o.age = age;
        } else if (arg == "--mean-height") {
            o.meanHeight = Measure(arg, value());
        } else if (arg == "--top-height") {
            o.topHeight = Measure(arg, value());
        } else if (arg == "--basal-area") {
            o.basalArea = Measure(arg, value());
        } else if (arg == "--level") {
            const std::string& v = value();
            int level = 0;
            if (!ParseWhole(v, level) || level < 1 || level > 3)
                throw AssessUsageError("--level: \"" + v + "\" is not one of 1, 2, 3");
            o.level = level;
        } else if (arg == "--coefficients") {
            o.coefficients = FileName(arg, value());
        } else if (arg == "--input") {
            o.input = FileName(arg, value());
        } else if (arg == "--output") {
            o.output = FileName(arg, value());
        } else if (arg == "--format") {
            const std::string& v = value();
            if (v == "table")
                o.format = AssessFormat::kTable;
            else if (v == "json")
                o.format = AssessFormat::kJson;
            else
                throw AssessUsageError("--format: \"" + v + "\" is not one of table, json");
        } else {
            throw AssessUsageError(arg + ": unknown argument; see assess --help");
        }
    }
    if (o.input) {
        for (const char* single : {"--species", "--age", "--mean-height", "--top-height",
                                   "--basal-area", "--level", "--format"})
            if (seen.count(single))
                throw AssessUsageError(std::string(single) +
                                       ": not with --input; the file gives every stand");
        if (o.output) {
            std::error_code ec;
            const std::filesystem::path in(*o.input), out(*o.output);
            if (std::filesystem::equivalent(in, out, ec) ||
                in.lexically_normal() == out.lexically_normal())
                throw AssessUsageError("--output: \"" + *o.output +
                                       "\" is the input file; give another file");
        }
        return o;
    }
    if (o.output) throw AssessUsageError("--output: only with --input FILE");
    if (!o.species) throw AssessUsageError("--species: missing; give a species name or code");
    if (!o.age) throw AssessUsageError("--age: missing; give the stand's age in years");
    if (o.meanHeight && o.topHeight)
        throw AssessUsageError("--mean-height: cannot be combined with --top-height; give one");
    if (!o.meanHeight && !o.topHeight)
        throw AssessUsageError("--mean-height or --top-height: missing; give the stand's height");
    return o;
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

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
    interrupted.store(true);
}

// Ctrl+C or a termination request cancels the batch cleanly for as long as it lives.
class InterruptGuard {
  public:
    InterruptGuard() {
        interrupted.store(false);
        previousInt_ = std::signal(SIGINT, OnInterrupt);
        previousTerm_ = std::signal(SIGTERM, OnInterrupt);
    }
    ~InterruptGuard() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }

  private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

int RunBatchCommand(const AssessOptions& o, const ReferenceGrids& grids, std::ostream& out,
                    std::ostream& err) {
    InterruptGuard guard;
    BatchSummary summary;
    try {
        if (o.output)
            summary = RunBatch(grids, *o.input, *o.output, {}, {}, &interrupted);
        else
            summary = RunBatch(grids, *o.input, out, {}, {}, &interrupted);
    } catch (const BatchError& e) {
        err << kProgram << e.what() << '\n';
        return 1;
    }
    err << kProgram << SummaryText(summary, Language::kEnglish);
    if (summary.cancelled) {
        err << kProgram << "interrupted; "
            << (o.output ? *o.output + " was not written" : "output incomplete") << '\n';
        return 130;
    }
    return summary.withErrors > 0 ? 4 : 0;
}

}  // namespace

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
                         (with or without diacritics). Separator "," or ";" (then also
                         a decimal comma); UTF-8, otherwise read as Windows-1250.
  --output FILE          where to write the result (default: standard output): every
                         input column, then site_index, site_index_class, stocking, the
                         24 fields and error; replaced only once written completely

  --coefficients FILE    coefficient blocks to install (CSV "code,k,value")
  --help                 this text

Exit status: 0 success, 1 a file not read or written, 2 wrong or missing argument (an
age outside 5 to 175 included), 3 species whose coefficients are not installed, 4 a stand
outside the table or where the height curves cross (batch: some rows carry an error),
130 batch interrupted (Ctrl+C; the output file was not written).
)";
}

int RunAssess(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    AssessOptions o;
    try {
        o = Parse(args);
    } catch (const AssessUsageError& e) {
        err << kProgram << e.what() << '\n';
        return 2;
    }
    if (o.help) {
        out << AssessHelpText();
        out.flush();
        return out ? 0 : 1;
    }
    CoefficientTable table;
    if (o.coefficients) {
        try {
            table = LoadCoefficientFile(*o.coefficients);
        } catch (const CoefficientFileError& e) {
            err << kProgram << e.what() << '\n';
            return 1;
        }
    }
    const ReferenceGrids grids(table);
    if (o.input) return RunBatchCommand(o, grids, out, err);

    const SpeciesInfo* species = SpeciesOfText(*o.species);
    if (species == nullptr) {
        err << kProgram << "--species: unknown species \"" << *o.species
            << "\"; give a name as listed or its code: " << SpeciesChoices() << '\n';
        return 2;
    }
    StandInput stand;
    stand.species = species->code;
    stand.variant.level = o.level.value_or(0);
    stand.age = *o.age;
    stand.heightKind = o.topHeight ? HeightKind::kTop : HeightKind::kMean;
    stand.height = o.topHeight ? *o.topHeight : *o.meanHeight;
    stand.basalArea = o.basalArea;
    const Outcome<StandAssessment> outcome = AssessStand(grids, stand);
    if (!outcome) {
        err << kProgram << outcome.Failure().english << '\n';
        return ExitStatus(outcome.Failure().kind);
    }
    if (o.format.value_or(AssessFormat::kTable) == AssessFormat::kJson)
        PrintJson(out, outcome.Value());
    else
        PrintTable(out, *species, stand, outcome.Value());
    out.flush();
    if (!out) {
        err << kProgram << "the standard output could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace vovazed::cli
