#include "cli/book_command.h"

#include "cli/cli.h"
#include "cli/pdf_output.h"
#include "model/coefficient_file.h"
#include "series/atomic_file.h"
#include "series/csv_export.h"
#include "series/series_report.h"

namespace vovazed::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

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

FILE is replaced only once written completely. Exit status: 0 success, 1 failure, 2 wrong
or missing argument, 3 species whose coefficients are not installed.
)";
}

BookOptions ParseBookOptions(const std::vector<std::string>& args) {
    BookOptions o;
    bool haveSpecies = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + ": missing value");
            return args[++i];
        };
        const auto file = [&](std::optional<std::string>& target) {
            if (target) throw UsageError(arg + ": given twice");
            const std::string& name = value();
            if (name.empty()) throw UsageError(arg + ": missing file name");
            target = name;
        };
        if (arg == "--species") {
            if (haveSpecies) throw UsageError("--species: given twice");
            const SpeciesInfo& s = ParseSpecies(value());
            o.species = s.code;
            o.speciesName = s.name;
            haveSpecies = true;
        } else if (arg == "--level") {
            if (o.level) throw UsageError("--level: given twice");
            const std::string& v = value();
            if (v != "1" && v != "2" && v != "3")
                throw UsageError("--level: \"" + v + "\" is not one of 1, 2, 3");
            o.level = v[0] - '0';
        } else if (arg == "--coefficients") {
            file(o.coefficients);
        } else if (arg == "--csv") {
            file(o.csv);
        } else if (arg == "--pdf") {
            file(o.pdf);
            if (!CanWritePdf()) throw UsageError("--pdf: this build has no PDF output");
        } else if (arg == "--decimal-comma") {
            o.decimalMark = DecimalMark::kComma;
        } else {
            throw UsageError(arg + ": unknown argument; see book --help");
        }
    }
    if (!haveSpecies) throw UsageError("--species: missing; give a species name or code");
    if (o.csv.has_value() == o.pdf.has_value())
        throw UsageError("--csv or --pdf: give exactly one output file");
    if (o.level && !FindSpecies(o.species)->differentiatedTables)
        throw UsageError("--level: " + o.speciesName +
                         " has no differentiated tables; only Smrek, Jedľa, Borovica, Dub and "
                         "Buk accept --level");
    return o;
}

std::vector<RunRequest> BookRequests(const BookOptions& o) {
    const SpeciesInfo& info = *FindSpecies(o.species);
    const StockingLevel level =
        RunStockingLevel(o.species, o.level.has_value(), o.level.value_or(0) - 1);
    std::vector<RunRequest> requests;
    const int first = info.minSiteIndex + info.minSiteIndex % 2;
    for (int s = first; s <= info.maxSiteIndex; s += 2) {
        RunRequest q;
        q.startAge = kMinStartAge;
        q.periodCount = kMaxPeriods;
        q.speciesName = std::string(info.name);
        q.species = o.species;
        q.siteIndex = s;
        q.stockingLevel = level;
        for (int c = 1; c < kColumnCount; ++c)
            q.characteristics.emplace_back(kFields[static_cast<std::size_t>(c)].label);
        requests.push_back(std::move(q));
    }
    return requests;
}

std::string BookCsv(const std::vector<PdfSeries>& book, DecimalMark mark) {
    const char sep = CsvSeparator(mark);
    std::string csv(kByteOrderMark);
    if (book.empty()) return csv;
    const auto cell = [&](bool first, std::string_view text) {
        if (!first) csv += sep;
        csv += CsvField(text, sep);
    };
    // The metadata of a yield table file, so that the book reads back as a table.
    const RunRequest& first = book.front().request;
    std::string title = "Rastové tabuľky modelu: " + first.speciesName;
    for (const HeadingItem& item : SeriesHeading(first, mark))
        if (item.label == "ZU:") title += ", ZU " + item.value;
    const std::string age = std::to_string(SiteIndexReferenceAge(first.species));
    for (const std::string& line :
         {"# title: " + title, "# class: bonita: stredná výška ZP vo veku " + age + " rokov [m]",
          "# species: " + first.speciesName,
          std::string("# source: Vovazed ider " VOVAZED_VERSION ", rastový model")}) {
        csv += line;
        csv += kLineEnd;
    }

    const std::vector<int> columns = VisibleColumns(first.characteristics);
    cell(true, "BONITA");
    for (int c : columns) cell(false, ColumnTitle(c));
    csv += kLineEnd;
    for (const PdfSeries& s : book) {
        const std::string siteIndex = std::to_string(s.request.siteIndex);
        for (int r = 0; r < ComputedRows(s.request); ++r) {
            cell(true, siteIndex);
            for (int c : columns) cell(false, ReportCellText(s.grid, r, c, mark, ""));
            csv += kLineEnd;
        }
    }
    return csv;
}

int RunBook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    constexpr const char* kName = "vovazed-ider-cli book: ";
    BookOptions options;
    try {
        options = ParseBookOptions(args);
    } catch (const UsageError& e) {
        err << kName << e.what() << '\n';
        return 2;
    }
    if (options.help) {
        out << BookHelpText();
        return 0;
    }
    CoefficientTable table;
    if (options.coefficients) {
        try {
            table = LoadCoefficientFile(*options.coefficients);
        } catch (const CoefficientFileError& e) {
            err << kName << e.what() << '\n';
            return 1;
        }
    }
    if (!table.CanCompute(options.species)) {
        err << kName << "the coefficients of " << options.speciesName
            << " are not installed; give them with --coefficients FILE\n";
        return 3;
    }
    const GrowthModel model(table);
    std::vector<PdfSeries> book;
    for (const RunRequest& q : BookRequests(options)) book.push_back({q, ComputeSeries(model, q)});

    const std::string option = options.csv ? "--csv" : "--pdf";
    const std::string& path = options.csv ? *options.csv : *options.pdf;
    try {
        if (options.csv)
            io::WriteFileAtomically(*options.csv, BookCsv(book, options.decimalMark));
        else
            WriteBookPdfFile(*options.pdf, book, options.decimalMark);
    } catch (const io::FileWriteError& e) {
        err << kName << option << ' ' << path << ": " << e.Reason() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << kName << option << ' ' << path << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace vovazed::cli
