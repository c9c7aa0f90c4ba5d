// The one option layer of the command line: every subcommand declares its options in a table
// and gets the same parsing, the same messages, the same --help and the same checks of its
// files and its output.
//
// A new subcommand (say `tables`) is a table of OptionInfo, a help text and a body:
//
//     constexpr OptionInfo kTablesOptions[] = {
//         {"--species"}, {"--coefficients", ValueKind::kInputFile},
//         {"--csv", ValueKind::kOutputFile}, {"--decimal-comma", ValueKind::kFlag}};
//     int RunTablesBody(const Call& call) {
//         // 1. every check of the arguments, throwing UsageError (exit status 2);
//         // 2. only then read files (exit status 1 when one cannot be read);
//         // 3. the work; the printed output ends with return FinishOutput(call).
//     }
//     const Subcommand kTables{"tables", kTablesOptions, TablesHelpText, RunTablesBody};
//
// and an entry in Subcommands() (subcommands.cpp). A name of several words ("tables show") is a
// subcommand of its own, chosen over the shorter name ("tables") it starts with. An entry
// whose name does not start with "--" ({"FILE", ValueKind::kInputFile}) is an operand: the
// arguments that are not options fill the operands in their order; the body says which are
// required. RunSubcommand then refuses unknown and repeated
// options, a missing value, an option taken as the value of another, an empty file name, an
// output that is an input or another output (paths, links, "./" alike), all with exit status 2
// before the body runs; it prints --help and checks that it was written.
#pragma once

#include <charconv>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/message_text.h"

namespace vovazed::cli {

// A wrong or missing argument (exit status 2); the message names the argument and what it
// accepts.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class ValueKind {
    kFlag,        // no value
    kText,        // a value
    kInputFile,   // a file read
    kOutputFile,  // a file written: never one of the inputs or of the other outputs
};

struct OptionInfo {
    std::string_view name;  // "--species"; or an operand ("FILE")
    ValueKind kind = ValueKind::kText;
};

// A file named by an option.
struct NamedFile {
    std::string option;  // "--dbf"
    std::string path;
};

// The options of one call, each given at most once.
class Arguments {
  public:
    bool Has(std::string_view option) const;
    // The value of an option that takes one, or of an operand; nothing when it was not given.
    std::optional<std::string> Value(std::string_view option) const;
    // The value of an option that must be one of `choices`: its index, or nothing when the
    // option was not given; another value is a UsageError listing the choices.
    std::optional<std::size_t> Choice(std::string_view option,
                                      std::initializer_list<std::string_view> choices) const;

    const std::vector<NamedFile>& Inputs() const { return inputs_; }
    const std::vector<NamedFile>& Outputs() const { return outputs_; }
    bool Help() const { return help_; }
    bool Version() const { return version_; }
    // The language of the call's messages and output: --language en|sk, which every
    // subcommand takes, else the locale's (LocaleLanguage).
    vovazed::Language Language() const;

  private:
    friend Arguments ParseArguments(std::span<const OptionInfo>, const std::vector<std::string>&,
                                    std::string_view);
    std::vector<std::pair<std::string, std::string>> given_;  // option, value ("" for a flag)
    std::vector<NamedFile> inputs_, outputs_;
    bool help_ = false;
    bool version_ = false;
    std::optional<vovazed::Language> language_;
};

// The language of the locale's messages (LC_ALL, LC_MESSAGES, LANG): Slovak for "sk...".
vovazed::Language LocaleLanguage();

// Parses `args` against `options` (see the top of this file); `helpName` is how the help is
// asked for in messages ("--help", "book --help"). "--help" and "-h" ask for the help, and
// "--version" for the version where `options` lists it.
Arguments ParseArguments(std::span<const OptionInfo> options, const std::vector<std::string>& args,
                         std::string_view helpName = "--help");

// Refuses an output that is an input or another output: the same existing file under any
// spelling (links included), or the same path once made absolute.
void RefuseSameFile(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// What a subcommand's body works with.
struct Call {
    const Arguments& args;
    std::ostream& out;
    std::ostream& err;
    std::string program;  // "vovazed-ider-cli book": the start of every message

    // One line on the error output: "<program>: <message>".
    void Error(std::string_view message) const;
};

struct Subcommand {
    std::string_view name;  // the word after the program; empty for the series command
    std::span<const OptionInfo> options;
    std::string (*help)();
    // Checks its arguments first (UsageError: exit status 2), then works; returns the status.
    int (*run)(const Call& call);
};

// Parses, prints --help, runs the body; a UsageError is one line and exit status 2.
int RunSubcommand(const Subcommand& command, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err);

// Flushes what was printed to the call's output; when that fails, says so and returns 1,
// otherwise 0. The output's own failure must not pass for success.
int FinishOutput(const Call& call);
int FinishOutput(std::ostream& out, std::ostream& err, std::string_view program);

// Printable form of an argument for a message: quoted, cut and escaped.
std::string ArgumentText(std::string_view argument);

// A number argument written exactly as one (no blanks, nothing after it).
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace vovazed::cli
