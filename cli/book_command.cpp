/*
 * Parses the arguments of the book subcommand, computes one series per request and writes them all
 * into a single CSV or PDF. BookOptionsOf turns parsed arguments into options and refuses wrong
 * combinations; RunBookBody then loads the coefficients, computes every series in memory and only
 * after that opens the output. The output goes through an AtomicFile committed as the last step,
 * so a failure or interruption before it leaves the old file in place. ParseBookOptions reaches
 * the same checks without running anything.
 */
#include "cli/book_command.h"

#include "cli/interrupt.h"
#include "cli/pdf_output.h"
#include "cli/species_option.h"
#include "model/coefficient_file.h"
#include "model/message_text.h"
#include "series/atomic_file.h"

namespace vovazed::cli {

// Nothing ties this text to the code: a change to kBookOptions, to the checks in BookOptionsOf or
// to the return values of RunBookBody needs a matching edit here.
std::string BookHelpText() {
    return R"(Usage: vovazed-ider-cli book --species NAME|CODE (--csv FILE | --pdf FILE) [options]

Computes the growth series of every site index the species offers (the even ones of its
range, start age 5, 35 periods) and writes them into one file.

  --species NAME|CODE    species by its name exactly as the species list shows it or by
                         its code (see vovazed-ider-cli --help)
  --level 1|2|3          differentiated tables with this stocking level; only for Smrek,
                         Jedľa, Borovica, Dub and Buk (default: undifferentiated tables)
  --coefficients FILE    coefficient blocks to install (CSV with the header "code,k,value")
  --csv FILE             one CSV as the spreadsheet export writes it, with a column BONITA
                         before VEK and the rows of every site index
  --pdf FILE             one PDF: a contents page with a line per site index, then each
                         site index's table on pages titled as its printout
  --decimal-comma        numbers with a decimal comma (csv separated by ";")
  --help                 this text

Each option may be given once; a file name never starts with "--"; an output that is the
coefficient file is refused. FILE is replaced only once written completely. Exit status:
0 success, 1 failure, 2 wrong or missing argument (checked before any file is read),
3 species whose coefficients are not installed, 128 + N ended by signal N (Ctrl+C: 130).
)";
}

namespace {

constexpr OptionInfo kBookOptions[] = {
    {"--species"},
    {"--level"},
    {"--coefficients", ValueKind::kInputFile},
    {"--csv", ValueKind::kOutputFile},
    {"--pdf", ValueKind::kOutputFile},
    {"--decimal-comma", ValueKind::kFlag},
};

BookOptions BookOptionsOf(const Arguments& a) {
    BookOptions o;
    const std::optional<std::string> species = a.Value("--species");
    if (!species) throw UsageError("--species: missing; give a species name or code");
    const SpeciesInfo& s = ParseSpecies(*species, a.Language());
    o.species = s.code;
    o.speciesName = s.name;
    // Choice yields a position counted from zero, hence the added one: "2" is position 1 and
    // becomes level 2. Without the option the level stays empty.
    if (const auto level = a.Choice("--level", {"1", "2", "3"}))
        o.level = static_cast<int>(*level) + 1;
    o.coefficients = a.Value("--coefficients");
    o.csv = a.Value("--csv");
    o.pdf = a.Value("--pdf");
    if (o.pdf && !CanWritePdf()) throw UsageError("--pdf: this build has no PDF output");
    if (a.Has("--decimal-comma")) o.decimalMark = DecimalMark::kComma;
    // Equal means both given or both missing, so one test refuses both cases; RunBookBody relies
    // on exactly one being set when it dereferences the path.
    if (o.csv.has_value() == o.pdf.has_value())
        throw UsageError("--csv or --pdf: give exactly one output file");
    CheckLevel(s, o.level.value_or(0), a.Language());
    return o;
}

// Declared ahead because BookSubcommand stores its address above the definition.
int RunBookBody(const Call& call);

}  // namespace

BookOptions ParseBookOptions(const std::vector<std::string>& args) {
    const Arguments a = ParseArguments(kBookOptions, args, "book --help");
    // Help returns before BookOptionsOf, which would otherwise throw for the missing species.
    if (a.Help()) {
        BookOptions o;
        o.help = true;
        return o;
    }
    return BookOptionsOf(a);
}

const Subcommand& BookSubcommand() {
    static const Subcommand book{"book", kBookOptions, BookHelpText, RunBookBody};
    return book;
}

std::vector<RunRequest> BookRequests(const BookOptions& o) {
    return vovazed::BookRequests(o.species, o.level);
}

namespace {

int RunBookBody(const Call& call) {
    const BookOptions options = BookOptionsOf(call.args);
    CoefficientTable table;
    if (options.coefficients) {
        try {
            table = LoadCoefficientFile(*options.coefficients);
        } catch (const CoefficientFileError& e) {
            call.Error(e.what());
            return 1;
        }
    }
    // Tested before the output is opened, so status 3 leaves an existing file untouched.
    if (!table.CanCompute(options.species)) {
        call.Error("the coefficients of " + options.speciesName +
                   " are not installed; give them with --coefficients FILE");
        return 3;
    }
    const GrowthModel model(table);
    std::vector<PdfSeries> book;
    for (const RunRequest& q : BookRequests(options)) book.push_back({q, ComputeSeries(model, q)});

    const std::string option = options.csv ? "--csv" : "--pdf";
    const std::string& path = options.csv ? *options.csv : *options.pdf;
    // Lives outside the try block, so the handlers stay installed while the temporary file is
    // given up and the catch clauses run. During the computing above, the signals still have their
    // previous effect.
    const InterruptGuard interrupt;
    try {
        io::AtomicFile file(path);
        if (options.csv)
            file.Write(BookCsv(book, options.decimalMark));
        else
            file.Write(DrawPdf(PdfJob{PdfJob::Kind::kBook, options.decimalMark, book},
                               &InterruptGuard::Flag()));
        // Last look at the flag before the old file is replaced; BookCsv is not handed the flag,
        // so a signal during the CSV work is noticed here.
        if (InterruptGuard::Flag().load()) throw Interrupted();
        file.Commit();
    } catch (const Interrupted&) {
        // Interrupted derives from std::runtime_error, so its clause must stay ahead of the one
        // for std::exception, which would return 1 instead of 130 for SIGINT.
        call.Error("interrupted; " + option + " " + PathText(path) + " was not written");
        return InterruptGuard::ExitStatus();
    } catch (const io::FileWriteError& e) {
        call.Error(option + " " + PathText(path) + ": " + e.Reason());
        return 1;
    } catch (const std::exception& e) {
        call.Error(option + " " + PathText(path) + ": " + e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int RunBook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunSubcommand(BookSubcommand(), args, out, err);
}

}  // namespace vovazed::cli
