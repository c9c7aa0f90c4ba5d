// vovazed-ider-cli book: the growth tables of every offered site index of a species (start
// age 5, 35 periods) in one file, a CSV or a PDF.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/pdf_job.h"
#include "series/book.h"
#include "series/number_format.h"
#include "series/series.h"

namespace vovazed::cli {

struct BookOptions {
    bool help = false;
    SpeciesCode species = 0;
    std::string speciesName;
    std::optional<int> level;  // --level 1|2|3: differentiated tables
    std::optional<std::string> coefficients;
    std::optional<std::string> csv;
    std::optional<std::string> pdf;
    DecimalMark decimalMark = DecimalMark::kPoint;
};

// The arguments after "book". Throws UsageError.
BookOptions ParseBookOptions(const std::vector<std::string>& args);

// The requests of vovazed::BookRequests for the options.
std::vector<RunRequest> BookRequests(const BookOptions& options);

std::string BookHelpText();

const Subcommand& BookSubcommand();

// The whole subcommand; exit statuses as the series command's.
int RunBook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vovazed::cli
