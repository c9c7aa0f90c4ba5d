// The headless command line: parses the arguments and prints one growth series.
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
};

// The series command's options; throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// Refuses --level for a species without differentiated tables (UsageError).
void CheckLevel(const SpeciesInfo& species, bool differentiated);

// A species by its name exactly as listed or by its code; throws UsageError naming the choices.
const SpeciesInfo& ParseSpecies(const std::string& text);

// The run request the options describe.
RunRequest MakeRequest(const Options& options);

// The computed rows of the request; csv as a spreadsheet export writes it, with all columns
// when the request chose all characteristics.
void PrintSeries(std::ostream& out, const RunRequest& request, const SeriesGrid& grid,
                 Format format, DecimalMark mark = DecimalMark::kPoint);

// Whether this build writes PDF files (--pdf).
bool CanWritePdf();

std::string HelpText();

// Every subcommand of the tool: the series command (no name), book, assess, tables and the
// tables' own (tables list, ...).
const std::vector<const Subcommand*>& Subcommands();

// The subcommand that `args` call, and how many of its words name it (0: the series command).
std::pair<const Subcommand*, std::size_t> FindSubcommand(const std::vector<std::string>& args);

// The whole tool: returns the exit status (0 ok, 1 failure, 2 usage, 3 not computable).
// The table and PDF files are written all or nothing: both complete in temporary files before
// either replaces its file; the standard output is checked after writing.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vovazed::cli
