/*
 * Gathers the program's subcommands in one list and hands the arguments to the one whose name they
 * begin with. Run asks FindSubcommand for the command and the number of words its name took, drops
 * those words and passes the rest to RunSubcommand. Arguments that begin with no listed name go to
 * the series command.
 */
#include "cli/subcommands.h"

#include <string_view>

#include "cli/assess_command.h"
#include "cli/book_command.h"
#include "cli/series_command.h"
#include "cli/tables_command.h"

namespace vovazed::cli {

const std::vector<const Subcommand*>& Subcommands() {
    static const std::vector<const Subcommand*> all = [] {
        std::vector<const Subcommand*> list{&SeriesSubcommand(), &BookSubcommand(),
                                            &AssessSubcommand()};
        for (const Subcommand& tables : TablesSubcommands()) list.push_back(&tables);
        return list;
    }();
    return all;
}

std::pair<const Subcommand*, std::size_t> FindSubcommand(const std::vector<std::string>& args) {
    const Subcommand* found = &SeriesSubcommand();
    std::size_t used = 0;
    for (const Subcommand* command : Subcommands()) {
        // The words of its name, each one argument.
        std::size_t words = 0;
        bool matches = !command->name.empty();
        for (std::string_view rest = command->name; matches && !rest.empty(); ++words) {
            const std::size_t space = rest.find(' ');
            matches = words < args.size() && args[words] == rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        // The longest name wins whatever the list order: for "tables list" the entry "tables"
        // matches with 1 word and "tables list" with 2, while "tables foo" stays with the 1-word
        // entry.
        if (matches && words > used) {
            found = command;
            used = words;
        }
    }
    return {found, used};
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto [command, used] = FindSubcommand(args);
    return RunSubcommand(*command, {args.begin() + static_cast<std::ptrdiff_t>(used), args.end()},
                         out, err);
}

}  // namespace vovazed::cli
