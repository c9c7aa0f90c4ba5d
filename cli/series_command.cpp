#include "cli/series_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "cli/interrupt.h"
#include "cli/pdf_output.h"
#include "cli/species_option.h"
#include "model/coefficient_file.h"
#include "model/message_text.h"
#include "series/atomic_file.h"
#include "series/csv_export.h"
#include "series/number_format.h"
#include "series/result_table.h"

namespace vovazed::cli {

std::string HelpText() {
    return R"(Usage: vovazed-ider-cli --species NAME|CODE --site-index N [options]
       vovazed-ider-cli book --species NAME|CODE (--csv FILE | --pdf FILE) [options]
         (every offered site index in one file; see book --help)
       vovazed-ider-cli assess ... (a measured stand or a file of them; see assess --help)
       vovazed-ider-cli tables list|show|install|import ...
         (yield tables read from files; see tables --help)

Computes the growth series of an even-aged stand and prints it.

Required:
  --species NAME|CODE    species by its name exactly as the species list shows it
                         (e.g. "Jedľa") or by its code:
                         )" +
           SpeciesChoices() + R"(
  --site-index N         site index, an integer within the species' range (Smrek 12-42, Jedľa 12-40, Borovica 12-34,
                         Dub 10-36, Buk 10-38, Duglaska 32-44, Hrab výmladkový 10-18,
                         Breza 10-24, Dub výmladkový 8-18, Jelša 14-28, Agát 10-28,
                         Topoľ 16-32)

Stocking (default: undifferentiated tables, the species' default stocking level):
  --level 1|2|3          differentiated tables with this stocking level; only for
                         Smrek, Jedľa, Borovica, Dub and Buk
  --stocking-level X     any stocking level X >= 0 (expert use)

Series:
  --start-age A          age of the first row: 5 to 100 in steps of 5 (default 5)
  --periods P            number of five-year periods: 1 to 35 (default 35)

Data and output:
  --coefficients FILE    coefficient blocks to install (CSV with the header
                         "code,k,value"); needed for Jedľa, Borovica, Dub, Buk,
                         Hrab výmladkový, Dub výmladkový and Jelša
  --format table|csv|json
                         table: aligned columns with each field's decimals (default);
                         csv: for spreadsheets: UTF-8 with a byte-order mark, a line
                         naming species, site index and stocking level, a line of
                         column titles (VEK and the characteristics' names), then one
                         line per age with each field's decimals;
                         json: a list of rows, field name to value, full precision
  --decimal-comma        csv and pdf: numbers with a decimal comma (csv separated by
                         ";"); default: decimal point (csv separated by ",")
  --dbf FILE             also write the series as a dBase III table file, as the
                         program writes RAST_RAD.DBF: the empty table, then one
                         record per age; FILE is created or replaced, but never
                         written through a symbolic link or onto anything that is
                         not a regular file
  --pdf FILE             also write the series as a printable table: a PDF file of
                         A4 pages titled with species, site index, stocking level
                         and date; FILE is replaced only once written completely
  --help                 this text
  --version              the program's version

Each option may be given once; a file name never starts with "--". --dbf and --pdf
files are replaced only once both are written completely and on the disk; an
output that is the coefficient file or the other output is refused. The PDF helper
is ended when it takes longer than 30 s and 5 s per series.

Exit status: 0 success, 1 failure (unreadable or invalid coefficient file, table
or PDF file not written, standard output not written), 2 wrong or missing
argument (checked before any file is read), 3 species whose coefficients are not
installed, 128 + N ended by signal N (Ctrl+C: 130; no file was written).
)";
}

namespace {

constexpr OptionInfo kSeriesOptions[] = {
    {"--species"},
    {"--site-index"},
    {"--level"},
    {"--stocking-level"},
    {"--start-age"},
    {"--periods"},
    {"--coefficients", ValueKind::kInputFile},
    {"--dbf", ValueKind::kOutputFile},
    {"--format"},
    {"--decimal-comma", ValueKind::kFlag},
    {"--pdf", ValueKind::kOutputFile},
    {"--version", ValueKind::kFlag},
};

Options SeriesOptions(const Arguments& a) {
    Options o;
    if (const auto v = a.Value("--species")) {
        const SpeciesInfo& s = ParseSpecies(*v);
        o.species = s.code;
        o.speciesName = s.name;
    } else {
        throw UsageError("--species: missing; give a species name or code");
    }
    if (const auto v = a.Value("--site-index")) {
        if (!ParseNumber(*v, o.siteIndex))
            throw UsageError("--site-index: " + ArgumentText(*v) + " is not an integer");
    } else {
        throw UsageError("--site-index: missing; give an integer site index");
    }
    if (const auto level = a.Choice("--level", {"1", "2", "3"}))
        o.level = static_cast<int>(*level) + 1;
    if (const auto v = a.Value("--stocking-level")) {
        double level = 0;
        if (!ParseNumber(*v, level) || !std::isfinite(level) || level < 0)
            throw UsageError("--stocking-level: " + ArgumentText(*v) +
                             " is not a real number >= 0");
        o.stockingLevel = level;
    }
    if (const auto v = a.Value("--start-age"))
        if (!ParseNumber(*v, o.startAge) || o.startAge < kMinStartAge ||
            o.startAge > kMaxStartAge || o.startAge % 5 != 0)
            throw UsageError("--start-age: " + ArgumentText(*v) + " is not one of 5, 10, ..., 100");
    if (const auto v = a.Value("--periods"))
        if (!ParseNumber(*v, o.periods) || o.periods < 1 || o.periods > kMaxPeriods)
            throw UsageError("--periods: " + ArgumentText(*v) + " is not an integer from 1 to 35");
    o.coefficients = a.Value("--coefficients");
    o.dbf = a.Value("--dbf");
    if (const auto format = a.Choice("--format", {"table", "csv", "json"}))
        o.format = static_cast<Format>(*format);
    if (a.Has("--decimal-comma")) o.decimalMark = DecimalMark::kComma;
    o.pdf = a.Value("--pdf");
    if (o.pdf && !CanWritePdf()) throw UsageError("--pdf: this build has no PDF output");

    const SpeciesInfo& info = *FindSpecies(o.species);
    if (o.siteIndex < info.minSiteIndex || o.siteIndex > info.maxSiteIndex)
        throw UsageError("--site-index: " + std::to_string(o.siteIndex) + " is outside the range " +
                         std::to_string(info.minSiteIndex) + " to " +
                         std::to_string(info.maxSiteIndex) + " of " + o.speciesName);
    if (o.decimalMark == DecimalMark::kComma && !o.pdf && o.format != Format::kCsv)
        throw UsageError("--decimal-comma: only for --format csv and --pdf");
    if (o.level && o.stockingLevel)
        throw UsageError("--level: cannot be combined with --stocking-level");
    CheckLevel(info, o.level.has_value());
    return o;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    const Arguments a = ParseArguments(kSeriesOptions, args);
    if (a.Help()) {
        Options o;
        o.help = true;
        return o;
    }
    return SeriesOptions(a);
}

RunRequest MakeRequest(const Options& o) {
    RunRequest q;
    q.startAge = o.startAge;
    q.periodCount = o.periods;
    q.speciesName = o.speciesName;
    q.species = o.species;
    q.siteIndex = o.siteIndex;
    if (o.stockingLevel)
        q.stockingLevel = *o.stockingLevel;
    else
        q.stockingLevel = RunStockingLevel(o.species, o.level.has_value(), o.level.value_or(0) - 1);
    for (int c = 1; c < kColumnCount; ++c)
        q.characteristics.emplace_back(kFields[static_cast<std::size_t>(c)].label);
    return q;
}

void PrintSeries(std::ostream& out, const RunRequest& request, const SeriesGrid& grid,
                 Format format, DecimalMark mark) {
    const int periods = ComputedRows(request);
    const auto cell = [&](int r, int c) {
        return FormatFixed(grid(r, c), kFields[static_cast<std::size_t>(c)].decimals);
    };
    switch (format) {
        case Format::kTable: {
            std::array<std::size_t, kColumnCount> width{};
            for (int c = 0; c < kColumnCount; ++c) {
                width[c] = kFields[c].name.size();
                for (int r = 0; r < periods; ++r) width[c] = std::max(width[c], cell(r, c).size());
            }
            const auto pad = [&](const std::string& text, int c) {
                return std::string(width[c] - text.size(), ' ') + text;
            };
            for (int c = 0; c < kColumnCount; ++c)
                out << (c ? " " : "") << pad(std::string(kFields[c].name), c);
            out << '\n';
            for (int r = 0; r < periods; ++r) {
                for (int c = 0; c < kColumnCount; ++c) out << (c ? " " : "") << pad(cell(r, c), c);
                out << '\n';
            }
            break;
        }
        case Format::kCsv:
            out << SeriesCsv(request, grid, mark);
            break;
        case Format::kJson:
            out << "[\n";
            for (int r = 0; r < periods; ++r) {
                out << "  {";
                for (int c = 0; c < kColumnCount; ++c)
                    out << (c ? ", " : "") << '"' << kFields[c].name
                        << "\": " << FormatShortest(grid(r, c));
                out << (r + 1 < periods ? "},\n" : "}\n");
            }
            out << "]\n";
            break;
    }
}

namespace {

// "--dbf FILE: reason" of a file that could not be written.
std::string FileFailure(const char* option, const std::string& path, const std::string& reason) {
    return std::string(option) + " " + PathText(path) + ": " + reason;
}

int RunSeries(const Call& call) {
    const Options options = SeriesOptions(call.args);
    CoefficientTable table;
    if (options.coefficients) {
        try {
            table = LoadCoefficientFile(*options.coefficients);
        } catch (const CoefficientFileError& e) {
            call.Error(e.what());
            return 1;
        }
    }
    if (!table.CanCompute(options.species)) {
        call.Error("the coefficients of " + options.speciesName +
                   " are not installed; give them with --coefficients FILE");
        return 3;
    }
    const GrowthModel model(table);
    const RunRequest request = MakeRequest(options);
    const SeriesGrid grid = ComputeSeries(model, request);

    // Every file complete and on the disk in its temporary before any replaces its target;
    // an interruption meanwhile leaves the old files and no temporary.
    const InterruptGuard interrupt;
    std::optional<ResultTableWriter> tableFile;
    std::optional<io::AtomicFile> pdfFile;
    const auto step = [&](const char* option, const std::string& path, const auto& work) {
        try {
            work();
        } catch (const io::FileWriteError& e) {
            throw std::runtime_error(FileFailure(option, path, e.Reason()));
        } catch (const Interrupted&) {
            throw;
        } catch (const std::exception& e) {
            throw std::runtime_error(FileFailure(option, path, e.what()));
        }
        if (InterruptGuard::Flag().load()) throw Interrupted();
    };
    try {
        if (options.dbf)
            step("--dbf", *options.dbf,
                 [&] { tableFile.emplace(*options.dbf, grid, request.periodCount); });
#ifdef VOVAZED_CLI_PDF
        if (options.pdf)
            step("--pdf", *options.pdf, [&] {
                pdfFile.emplace(*options.pdf);
                pdfFile->Write(
                    DrawPdf(PdfJob{PdfJob::Kind::kSeries, options.decimalMark, {{request, grid}}},
                            &InterruptGuard::Flag()));
            });
#endif
        if (tableFile) step("--dbf", *options.dbf, [&] { tableFile->Sync(); });
        if (pdfFile) step("--pdf", *options.pdf, [&] { pdfFile->Sync(); });
        if (tableFile) step("--dbf", *options.dbf, [&] { tableFile->Commit(); });
        if (pdfFile) step("--pdf", *options.pdf, [&] { pdfFile->Commit(); });
    } catch (const Interrupted&) {
        call.Error("interrupted; no file was written");
        return InterruptGuard::ExitStatus();
    } catch (const std::runtime_error& e) {
        call.Error(e.what());
        return 1;
    }
    PrintSeries(call.out, request, grid, options.format, options.decimalMark);
    return FinishOutput(call);
}

}  // namespace

const Subcommand& SeriesSubcommand() {
    static const Subcommand series{"", kSeriesOptions, HelpText, RunSeries};
    return series;
}

}  // namespace vovazed::cli
