/*
 * Cuts delimited text into cells, copying a cell's text only where quoting makes it differ from a
 * plain slice of the line. HeaderSeparator picks the separator that Split needs, and TakeLine
 * takes lines off the front of the text. Line breaks end a line even inside quotes, so a quoted
 * cell that spans lines reaches Split unclosed.
 */
#include "words/csv_cells.h"

#include <algorithm>

#include "words/text.h"

namespace vovazed::assessment {

// Separators inside quotes don't count: "a,b";c gives a semicolon. A tie, or a header with
// neither, gives a comma. A doubled quote flips the state twice and so leaves it unchanged.
char HeaderSeparator(std::string_view header) {
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char ch : header) {
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        commas += ch == ',';
        semicolons += ch == ';';
    }
    return semicolons > commas ? ';' : ',';
}

// Moves the caller's view past the line and its break. A blank line also returns empty, so the end
// shows only in text itself being empty.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text.remove_prefix(text.size());
    } else {
        // CR LF, LF, or CR alone as old spreadsheets on a Mac write it.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

namespace {

// Where the cell from `from` ends: at the next separator or at the end of the line. Cells are
// short: a loop costs less than a call of find for each.
std::size_t CellEnd(std::string_view line, std::size_t from, char sep) {
    while (from < line.size() && line[from] != sep) ++from;
    return from;
}

}  // namespace

void Cells::Grow() {
    views_.emplace_back();
}

// Returns false only for an unclosed quote, after pushing what that cell held.
bool Cells::Split(std::string_view line, char sep) {
    count_ = 0;
    owned_ = 0;
    std::size_t i = 0;
    while (true) {
        if (i < line.size() && line[i] == '"') {
            ++i;
            const std::size_t start = i;
            // Stays null while the content is one unbroken slice of the line.
            std::string* own = nullptr;
            bool closed = false;
            while (i < line.size()) {
                const std::size_t quote = line.find('"', i);
                if (quote == std::string_view::npos) {
                    if (own) own->append(line.substr(i));
                    i = line.size();
                    break;
                }
                if (quote + 1 < line.size() && line[quote + 1] == '"') {
                    // For "a""b" the copy starts as a, gains one quote mark, and b is appended at
                    // the closing quote.
                    if (!own)
                        own = &Own(line.substr(start, quote - start));
                    else
                        own->append(line.substr(i, quote - i));
                    *own += '"';
                    i = quote + 2;
                    continue;
                }
                if (own) own->append(line.substr(i, quote - i));
                const std::size_t contentEnd = quote;
                i = quote + 1;
                closed = true;
                // Text after the closing quote is kept as it stands.
                const std::size_t end = CellEnd(line, i, sep);
                // "ab"c becomes abc, which isn't contiguous in the line and needs a copy.
                if (end > i) {
                    if (!own) own = &Own(line.substr(start, contentEnd - start));
                    own->append(line.substr(i, end - i));
                }
                if (!own)
                    Push(line.substr(start, contentEnd - start));
                else
                    Push(*own);
                i = end;
                break;
            }
            if (!closed) {
                if (own)
                    Push(*own);
                else
                    Push(line.substr(start));
                return false;
            }
        } else {
            const std::size_t end = CellEnd(line, i, sep);
            Push(line.substr(i, end - i));
            i = end;
        }
        // A separator at the very end passes this test, so "a;" yields a and an empty cell; an
        // empty line yields one empty cell.
        if (i >= line.size()) return true;
        ++i;  // the separator
    }
}

// Blanks and byte order marks may alternate at either end, so each loop runs until neither is
// left.
std::string_view TrimmedCell(std::string_view text) {
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        else if (text.starts_with(kUtf8Bom))
            text.remove_prefix(kUtf8Bom.size());
        else
            break;
    }
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        else if (text.ends_with(kUtf8Bom))
            text.remove_suffix(kUtf8Bom.size());
        else
            break;
    }
    return text;
}

}  // namespace vovazed::assessment
