/*
 * Reads CSV text one line at a time in a single forward scan. HeaderSeparator picks the separator
 * that SplitCsvLine is then given, and TrimBlanks is a separate step, since the split keeps blanks
 * inside cells.
 */
#include "assessment/csv_cells.h"

namespace vovazed::assessment {

char HeaderSeparator(std::string_view header) {
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char ch : header) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        commas += ch == ',';
        semicolons += ch == ';';
    }
    // A tie, including a header with neither character, gives the comma.
    return semicolons > commas ? ';' : ',';
}

bool SplitCsvLine(std::string_view line, char separator, std::vector<std::string>& cells) {
    cells.clear();
    std::size_t i = 0;
    for (;;) {
        // The cell is added before anything is read, so an empty line gives one empty cell and
        // "a;" gives "a" and an empty one.
        std::string& cell = cells.emplace_back();
        // A quote opens a quoted cell only as its first character; anywhere later, even after a
        // blank, it is plain text.
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell += line[i++];
            }
            if (!closed) return false;
        }
        const std::size_t end = std::min(line.find(separator, i), line.size());
        cell.append(line.substr(i, end - i));
        i = end;
        if (i >= line.size()) return true;
        ++i;  // the separator
    }
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace vovazed::assessment
