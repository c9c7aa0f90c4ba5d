/*
 * Turns the words of a command line into an Arguments object and runs one subcommand with it.
 * RunSubcommand parses first, answers help and version itself and otherwise calls the body with a
 * Call that refers to the parsed arguments and both streams. ParseArguments goes through the words
 * once, recording options, operands and named files, and ends with the check that no output shares
 * a file with an input or another output. A UsageError, whether from the parser or from the body,
 * becomes one line on the error stream and status 2. FinishOutput follows the help and version
 * text, since buffered text may fail to be written as late as the flush.
 */
#include "cli/args.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "model/message_text.h"
#include "series/atomic_file.h"
#include "series/file_io.h"

namespace vovazed::cli {

namespace {

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

}  // namespace

std::string ArgumentText(std::string_view argument) {
    return QuotedText(argument);
}

bool Arguments::Has(std::string_view option) const {
    return std::any_of(given_.begin(), given_.end(),
                       [&](const auto& g) { return g.first == option; });
}

// A flag that was given yields an empty string, so nullopt means absent and nothing else.
std::optional<std::string> Arguments::Value(std::string_view option) const {
    for (const auto& [name, value] : given_)
        if (name == option) return value;
    return std::nullopt;
}

// The --language option is kept in language_ and not in given_, so Has and Value do not know it.
Language Arguments::Language() const {
    return language_ ? *language_ : LocaleLanguage();
}

Language LocaleLanguage() {
    // The first of these that is set decides, as for every program's messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset: LC_ALL empty and LANG=sk_SK gives Slovak, while
        // LC_ALL=C with the same LANG stops at LC_ALL and gives English.
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("sk") ? Language::kSlovak : Language::kEnglish;
    }
    return Language::kEnglish;
}

std::optional<std::size_t> Arguments::Choice(
    std::string_view option, std::initializer_list<std::string_view> choices) const {
    const std::optional<std::string> value = Value(option);
    if (!value) return std::nullopt;
    std::size_t i = 0;
    std::string list;
    for (std::string_view choice : choices) {
        if (*value == choice) return i;
        // i is both the index returned on a match and the test for the separator: no comma before
        // the first choice. When the loop runs out, list holds all the choices for the message.
        list += (i++ ? ", " : "") + std::string(choice);
    }
    throw UsageError(std::string(option) + ": " + ArgumentText(*value) + " is not one of " + list);
}

Arguments ParseArguments(std::span<const OptionInfo> options, const std::vector<std::string>& args,
                         std::string_view helpName) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsHelp(arg)) {
            // Later words are not looked at and the file check at the end is skipped, so help is
            // given despite a later mistake, but not despite an earlier one, which has already
            // thrown.
            parsed.help_ = true;
            return parsed;
        }
        if (arg == "--language") {
            // Every subcommand's, so taken before its own options.
            if (parsed.language_) throw UsageError(arg + ": given more than once; give it once");
            if (i + 1 >= args.size()) throw UsageError(arg + ": missing value");
            const std::string& value = args[++i];
            if (value != "en" && value != "sk")
                throw UsageError(arg + ": " + ArgumentText(value) + " is not one of en, sk");
            parsed.language_ = value == "sk" ? Language::kSlovak : Language::kEnglish;
            continue;
        }
        // Both tests are needed: an operand entry such as FILE must not be matched here by the
        // word FILE itself.
        auto known = std::find_if(options.begin(), options.end(), [&](const OptionInfo& o) {
            return o.name.starts_with("--") && o.name == arg;
        });
        if (known == options.end() && !arg.starts_with("--")) {
            // The next operand not yet given.
            known = std::find_if(options.begin(), options.end(), [&](const OptionInfo& o) {
                // Has sees the operands already recorded in given_, so plain words fill the
                // table's operands in order; when none is free, known stays at the end and the
                // word is refused as unknown.
                return !o.name.starts_with("--") && !parsed.Has(o.name);
            });
            if (known != options.end()) {
                if (known->kind != ValueKind::kText && arg.empty())
                    throw UsageError(std::string(known->name) + ": missing file name");
                if (known->kind == ValueKind::kInputFile)
                    parsed.inputs_.push_back({std::string(known->name), arg});
                if (known->kind == ValueKind::kOutputFile)
                    parsed.outputs_.push_back({std::string(known->name), arg});
                parsed.given_.emplace_back(known->name, arg);
                continue;
            }
        }
        if (known == options.end())
            throw UsageError(ArgumentText(arg) + ": unknown argument; see " +
                             std::string(helpName));
        // Reached where the table lists --version; without such an entry the word was refused just
        // above.
        if (arg == "--version") {
            parsed.version_ = true;
            return parsed;
        }
        if (parsed.Has(arg)) throw UsageError(arg + ": given more than once; give it once");
        std::string value;
        if (known->kind != ValueKind::kFlag) {
            if (i + 1 >= args.size()) throw UsageError(arg + ": missing value");
            // Takes the next word out of the loop, so -h in this place is a value and not a
            // request for help.
            value = args[++i];
            const bool file = known->kind != ValueKind::kText;
            // The next option, taken as the value of one whose value was forgotten.
            if (value.starts_with("--"))
                throw UsageError(
                    arg + (file ? ": missing file name before " : ": missing value before ") +
                    ArgumentText(value) +
                    (file ? "; a file name cannot start with \"--\" (write ./" +
                                EscapedText(value) + " for such a file)"
                          : ""));
            if (file && value.empty()) throw UsageError(arg + ": missing file name");
            if (known->kind == ValueKind::kInputFile) parsed.inputs_.push_back({arg, value});
            if (known->kind == ValueKind::kOutputFile) parsed.outputs_.push_back({arg, value});
        }
        parsed.given_.emplace_back(arg, std::move(value));
    }
    // Waits until the loop is done because an input may be named after the output it clashes with.
    RefuseSameFile(parsed.inputs_, parsed.outputs_);
    return parsed;
}

void RefuseSameFile(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (const NamedFile& input : inputs)
            if (io::SameFile(outputs[i].path, input.path))
                throw UsageError(outputs[i].option + ": " + ArgumentText(outputs[i].path) +
                                 " is the same file as " + input.option +
                                 "; an output never replaces an input");
        // Comparing with earlier outputs alone tests each pair once and no output with itself:
        // three outputs give the pairs 1-0, 2-0 and 2-1.
        for (std::size_t j = 0; j < i; ++j)
            if (io::SameFile(outputs[i].path, outputs[j].path))
                throw UsageError(outputs[i].option + ": " + ArgumentText(outputs[i].path) +
                                 " is the same file as " + outputs[j].option +
                                 "; give each output its own file");
    }
}

void Call::Error(std::string_view message) const {
    err << program << ": " << message << '\n';
}

int RunSubcommand(const Subcommand& command, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err) {
    const std::string program =
        "vovazed-ider-cli" + (command.name.empty() ? "" : " " + std::string(command.name));
    const std::string helpName =
        (command.name.empty() ? "" : std::string(command.name) + " ") + "--help";
    try {
        const Arguments arguments = ParseArguments(command.options, args, helpName);
        const Call call{arguments, out, err, program};
        if (arguments.Help()) {
            out << command.help();
            return FinishOutput(call);
        }
        if (arguments.Version()) {
            out << "vovazed-ider-cli " << VOVAZED_VERSION << '\n';
            return FinishOutput(call);
        }
        return command.run(call);
    } catch (const UsageError& e) {
        err << program << ": " << e.what() << '\n';
        return 2;
    }
}

int FinishOutput(std::ostream& out, std::ostream& err, std::string_view program) {
    if (out) errno = 0;  // a write that failed before left its reason
    out.flush();
    if (out) return 0;
    // Saved first, because writing to err may change errno. Zero means no reason is known, and the
    // message then ends without one.
    const int error = errno;
    err << program << ": cannot write the standard output";
    if (error != 0) err << ": " << io::ErrorText(error);
    err << '\n';
    return 1;
}

int FinishOutput(const Call& call) {
    return FinishOutput(call.out, call.err, call.program);
}

}  // namespace vovazed::cli
