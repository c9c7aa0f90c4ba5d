// The command line's `tables` subcommand: the installed yield tables (list, show), adding a
// table file to the user's tables (install), and converting the published collection of
// yield tables into table files (import).
#pragma once

#include <span>
#include <string>

#include "cli/args.h"

namespace vovazed::cli {

// "tables" alone (a usage error naming the four), "tables list", "tables show",
// "tables install" and "tables import". Exit status: 0 success, 1 a file not read, refused or
// not written, 2 wrong argument.
std::span<const Subcommand> TablesSubcommands();

std::string TablesHelpText();

}  // namespace vovazed::cli
