// The command line's `tables` subcommand: the installed yield tables (list, show), adding a
// table file to the user's tables (install), and converting the published collection of
// yield tables into table files (import).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vovazed::cli {

// args are the arguments after the word "tables". Returns the exit status: 0 success,
// 1 a file not read, refused or not written, 2 wrong argument.
int RunTables(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string TablesHelpText();

}  // namespace vovazed::cli
