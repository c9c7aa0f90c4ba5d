// The whole command line: every subcommand and which one the arguments call.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/args.h"

namespace vovazed::cli {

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
