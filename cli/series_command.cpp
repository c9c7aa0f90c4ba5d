/*
 * Runs the command that computes one growth series. SeriesOptions turns the arguments into checked
 * Options and throws UsageError on a wrong one, before any file is opened. RunSeries then loads
 * the coefficients, makes the request, computes the grid once and hands that same grid to the
 * table file, the PDF and the printed output. The files come first and the printing last, so a
 * failed file leaves standard output without a series.
 */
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
#include "request/request.h"
#include "series/atomic_file.h"
#include "series/csv_export.h"
#include "series/number_format.h"
#include "series/result_table.h"
#include "words/catalogue.h"

namespace vovazed::cli {

// The species choices are inserted when the text is built, but the site index ranges, defaults and
// exit statuses are plain text: a change to one of them in the code has to be repeated here.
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

// ParseOptions and the subcommand entry share this list. The kinds tell flags, which take no
// value, and input and output files apart from ordinary values.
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

// The options of a series request and the names the request layer knows them by.
constexpr std::pair<std::string_view, std::string_view> kRequestOptions[] = {
    {"--species", "species"},     {"--site-index", "site_index"},
    {"--level", "level"},         {"--stocking-level", "stocking_level"},
    {"--start-age", "start_age"}, {"--periods", "periods"},
};

// The series request itself is checked by ReadSeriesRequest; what remains here is to pass on the
// given values, translate a failure back into the option's name and read the output options.
Options SeriesOptions(const Arguments& a) {
    Options o;
    std::vector<std::string> texts;
    // Room for every request option, so push_back never moves the strings and whatever in values
    // refers to one of them stays valid.
    texts.reserve(std::size(kRequestOptions));
    std::vector<assessment::NamedValue> values;
    for (const auto& [option, key] : kRequestOptions)
        if (const auto value = a.Value(option)) {
            texts.push_back(*value);
            values.emplace_back(key, texts.back());
        }
    // The two required keys are always among the values, so that a missing one is judged by
    // ReadSeriesRequest together with the rest.
    if (!a.Has("--species")) values.emplace_back("species", "");
    if (!a.Has("--site-index")) values.emplace_back("site_index", "");
    const assessment::Read<assessment::SeriesRequest> read = assessment::ReadSeriesRequest(values);
    if (!read) {
        // A failure on "site_index" is reported as "--site-index: ...". A key that isn't in the
        // table falls back to --species.
        std::string_view option = "--species";
        for (const auto& [name, key] : kRequestOptions)
            if (key == read.failure->key) option = name;
        throw UsageError(std::string(option) + ": " + read.failure->error.Message(a.Language()));
    }
    const assessment::SeriesRequest& r = *read.value;
    o.species = r.species->code;
    o.speciesName = std::string(r.species->name);
    o.siteIndex = r.siteIndex;
    // Level 0 means that none was given, so the optional stays empty and MakeRequest can tell the
    // undifferentiated tables from level 1.
    if (r.level > 0) o.level = r.level;
    o.stockingLevel = r.stockingLevel;
    o.startAge = r.startAge;
    o.periods = r.periods;
    o.language = a.Language();
    o.coefficients = a.Value("--coefficients");
    o.dbf = a.Value("--dbf");
    // The position in this list becomes the Format directly, so the list must keep the order of
    // the enum.
    if (const auto format = a.Choice("--format", {"table", "csv", "json"}))
        o.format = static_cast<Format>(*format);
    if (a.Has("--decimal-comma")) o.decimalMark = DecimalMark::kComma;
    o.pdf = a.Value("--pdf");
    // Refused while the arguments are read, so that a build without PDF output doesn't compute a
    // series first and then drop the file.
    if (o.pdf && !CanWritePdf()) throw UsageError("--pdf: this build has no PDF output");

    // With --pdf the comma is accepted beside any format, as it then applies to the PDF at least;
    // JSON output ignores it.
    if (o.decimalMark == DecimalMark::kComma && !o.pdf && o.format != Format::kCsv)
        throw UsageError("--decimal-comma: only for --format csv and --pdf");
    return o;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    const Arguments a = ParseArguments(kSeriesOptions, args);
    // Help is answered before SeriesOptions runs, which would otherwise demand the required
    // options.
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
    // An explicit stocking level wins. Otherwise it is looked up from the species and the level,
    // counted from 0 there: level 1 is passed as 0, level 3 as 2. Without a level the index is -1
    // and the flag beside it is false.
    if (o.stockingLevel)
        q.stockingLevel = *o.stockingLevel;
    else
        q.stockingLevel = RunStockingLevel(o.species, o.level.has_value(), o.level.value_or(0) - 1);
    // Starts at 1 because the labels name the characteristics, not the age in column 0.
    for (int c = 1; c < kColumnCount; ++c)
        q.characteristics.emplace_back(kFields[static_cast<std::size_t>(c)].label);
    return q;
}

// Prints only the rows the request computes, as the grid has room for more. The caller chooses the
// mark; nothing here looks at the language.
void PrintSeries(std::ostream& out, const RunRequest& request, const SeriesGrid& grid,
                 Format format, DecimalMark mark) {
    const int periods = ComputedRows(request);
    // A table for a person in the mark of its language; csv as asked; json always ".".
    const auto cell = [&](int r, int c) {
        return WithDecimalMark(
            FormatFixed(grid(r, c), kFields[static_cast<std::size_t>(c)].decimals), mark);
    };
    switch (format) {
        case Format::kTable: {
            // Each column is as wide as its longest text, title included: a title of 3 characters
            // over values up to "123.4" gives 5, and "9.5" gets two spaces before it.
            std::array<std::size_t, kColumnCount> width{};
            for (int c = 0; c < kColumnCount; ++c) {
                width[c] = kFields[c].name.size();
                for (int r = 0; r < periods; ++r) width[c] = std::max(width[c], cell(r, c).size());
            }
            const auto pad = [&](const std::string& text, int c) {
                // The width is the maximum over these same texts, so the unsigned difference can't
                // wrap. A text that wasn't measured above must not be passed.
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
        // Goes past cell(), so neither the fields' decimals nor the mark touch these numbers: a
        // decimal comma would break the JSON.
        case Format::kJson:
            out << "[\n";
            for (int r = 0; r < periods; ++r) {
                out << "  {";
                for (int c = 0; c < kColumnCount; ++c)
                    out << (c ? ", " : "") << '"' << kFields[c].name
                        << "\": " << FormatShortest(grid(r, c));
                // The last row has no comma after it, as JSON allows none there.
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
    // Without --coefficients the table stays as constructed, and the check below decides whether
    // the species can be computed with it.
    CoefficientTable table;
    if (options.coefficients) {
        try {
            table = LoadCoefficientFile(*options.coefficients);
        } catch (const CoefficientFileError& e) {
            call.Error(e.what());
            return 1;
        }
    }
    // Only the species and the level come from the options, 0 standing for no level. The age,
    // height kind and other values are fillers, since the question is whether the table serves
    // this species, not whether a measured stand is plausible.
    const assessment::StandInput probe{options.species,
                                       {options.level.value_or(0)},
                                       assessment::kMinAge,
                                       assessment::HeightKind::kMean,
                                       0,
                                       std::nullopt};
    // Ends with a status of its own, so that a script can tell missing coefficients from a file
    // that failed. The message adds which option supplies them.
    if (const auto e = assessment::CheckStand(table, probe)) {
        call.Error(e->Message(options.language) + words::Say(words::Word::kGiveCoefficients,
                                                             options.language, {"--coefficients"}));
        return 3;
    }
    const GrowthModel model(table);
    const RunRequest request = MakeRequest(options);
    const SeriesGrid grid = ComputeSeries(model, request);

    // Every file complete and on the disk in its temporary before any replaces its target;
    // an interruption meanwhile leaves the old files and no temporary.
    const InterruptGuard interrupt;
    // Declared outside the try block, so that each file lives from its writing through Sync to
    // Commit, and after the guard, so that they are destroyed while it still stands. An option
    // that wasn't given leaves its optional empty and skips its stages.
    std::optional<ResultTableWriter> tableFile;
    std::optional<io::AtomicFile> pdfFile;
    // Runs one stage of one file. Failures come out as a runtime_error naming the option and the
    // path, which the outer handler prints unchanged.
    const auto step = [&](const char* option, const std::string& path, const auto& work) {
        try {
            work();
        } catch (const io::FileWriteError& e) {
            // Takes the bare reason, as FileFailure puts the path in front.
            throw std::runtime_error(FileFailure(option, path, e.Reason()));
        } catch (const Interrupted&) {
            // Passed on unchanged, because the outer handler answers an interruption with the
            // signal's status and not with 1.
            throw;
        } catch (const std::exception& e) {
            throw std::runtime_error(FileFailure(option, path, e.what()));
        }
        // Work that doesn't watch the flag itself may return normally after a signal; this stops
        // the run before the next stage begins.
        if (InterruptGuard::Flag().load()) throw Interrupted();
    };
    try {
        if (options.dbf)
            step("--dbf", *options.dbf,
                 [&] { tableFile.emplace(*options.dbf, grid, request.periodCount); });
#ifdef VOVAZED_CLI_PDF
        if (options.pdf)
            step("--pdf", *options.pdf, [&] {
                // Made before the drawing, so that a target its constructor refuses is reported
                // without starting the helper.
                pdfFile.emplace(*options.pdf);
                // The PDF takes the mark asked for by --decimal-comma, whatever the language. The
                // flag goes along so that an interruption ends the helper instead of waiting for
                // its deadline.
                pdfFile->Write(
                    DrawPdf(PdfJob{PdfJob::Kind::kSeries, options.decimalMark, {{request, grid}}},
                            &InterruptGuard::Flag()));
            });
#endif
        // Two rounds rather than one file after the other: if the PDF's Sync fails, the --dbf file
        // hasn't been committed yet either.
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
    // A table in Slovak always gets the comma. CSV keeps the point in Slovak too unless the comma
    // is asked for, since the mark also decides its separator.
    const DecimalMark mark =
        options.format == Format::kTable && options.language == Language::kSlovak
            ? DecimalMark::kComma
            : options.decimalMark;
    PrintSeries(call.out, request, grid, options.format, mark);
    // The files are committed by now; the status still depends on whether standard output took the
    // text.
    return FinishOutput(call);
}

}  // namespace

const Subcommand& SeriesSubcommand() {
    // Built at the first call and kept for the program's life, so callers may hold the reference.
    static const Subcommand series{"", kSeriesOptions, HelpText, RunSeries};
    return series;
}

}  // namespace vovazed::cli
