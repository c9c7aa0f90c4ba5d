// Checks every subcommand of the command line applies to its arguments and its output, so
// that all of them refuse the same mistakes with the same messages.
#pragma once

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vovazed::cli {

// A wrong or missing argument (exit status 2); the message names the argument and what it
// accepts.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Options that may be given once only: Take() refuses the second one.
class OnceOnly {
  public:
    void Take(const std::string& option);

  private:
    std::set<std::string> seen_;
};

// The value of an option that names a file: neither empty nor starting with "--", which is
// the next option taken as the value of one whose value was forgotten.
const std::string& FileNameValue(const std::string& option, const std::string& value);

// A file named by an option, for RefuseSameFile.
struct NamedFile {
    std::string option;  // "--dbf"
    std::string path;
};

// Refuses an output that is an input or another output: the same existing file under any
// spelling (links included), or the same path once made absolute.
void RefuseSameFile(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// Flushes what was printed to `out`; when that fails, says so on `err` and returns 1,
// otherwise 0. The output's own failure must not pass for success.
int FinishOutput(std::ostream& out, std::ostream& err, std::string_view program);

// Printable form of an argument for a message: quoted, cut and escaped.
std::string ArgumentText(std::string_view argument);

}  // namespace vovazed::cli
