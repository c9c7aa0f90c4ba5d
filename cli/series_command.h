// The series command of the command line: parses its arguments and prints one growth series.
#pragma once

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/args.h"
#include "series/number_format.h"
#include "series/series.h"

namespace vovazed::cli {

enum class Format { kTable, kCsv, kJson };

struct Options {
    bool help = false;
    SpeciesCode species = 0;
    std::string speciesName;
    SiteIndex siteIndex = 0;
    std::optional<int> level;             // --level 1|2|3
    std::optional<double> stockingLevel;  // --stocking-level X
    int startAge = 5;
    int periods = kMaxPeriods;
    std::optional<std::string> coefficients;
    std::optional<std::string> dbf;  // --dbf FILE: also write the result table file there
    Format format = Format::kTable;
    DecimalMark decimalMark = DecimalMark::kPoint;  // --decimal-comma: csv and pdf
    std::optional<std::string> pdf;                 // --pdf FILE: also write the printable table
    Language language = Language::kEnglish;         // of the messages and the table's numbers
};

// The series command's options; throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// The run request the options describe.
RunRequest MakeRequest(const Options& options);

// The computed rows of the request; csv as a spreadsheet export writes it, with all columns
// when the request chose all characteristics.
void PrintSeries(std::ostream& out, const RunRequest& request, const SeriesGrid& grid,
                 Format format, DecimalMark mark = DecimalMark::kPoint);

std::string HelpText();

// The series command: the tool called without a subcommand's name. Its --dbf and --pdf files
// are written all or nothing: both complete in temporary files before either replaces its
// file; the standard output is checked after writing.
const Subcommand& SeriesSubcommand();

}  // namespace vovazed::cli
