// The command line's `assess` subcommand: one measured stand, or a whole inventory file.
#pragma once

#include <ostream>

#include <string>
#include <vector>
#include "cli/args.h"
#include "model/message_text.h"

namespace vovazed::cli {

// args are the arguments after the word "assess". Returns the exit status: 0 success,
// 1 a file not read or written, 2 wrong argument, 3 species without coefficients, 4 a stand
// outside the table or on crossing curves (in a batch: some rows carry an error).
int RunAssess(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string AssessHelpText();

const Subcommand& AssessSubcommand();

}  // namespace vovazed::cli
