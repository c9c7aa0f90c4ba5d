// Text taken from input, made safe to show in a message: a value read from a file or an
// argument can be megabytes long or hold terminal control sequences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vovazed {

// The two languages of the program's messages: English for the command line and the Python
// module, Slovak for the windows (and the command line when asked).
enum class Language { kEnglish, kSlovak };

// Whether a file failed as something read or as something written: ENOENT is a missing file
// for the one and a missing folder for the other.
enum class FileRole { kRead, kWritten };

// Reasons of this program's own beside the errno values.
inline constexpr int kErrorNotRegularFile = -1;  // a link, folder, pipe or device
inline constexpr int kErrorFileBusy = -2;        // another writer holds the file

// The reason of an errno (or of the two above) in plain words: the one table for every
// message of the program, in both languages.
std::string SystemErrorText(int error, Language language = Language::kEnglish,
                            FileRole role = FileRole::kWritten);

// How many characters of quoted input a message shows before it cuts with "…".
inline constexpr std::size_t kQuotedTextLength = 60;

// The text in double quotes, cut after kQuotedTextLength characters with "…"; control
// characters (C0, DEL, C1) are escaped as \n, \t, \r or \xNN, and so is every byte that is
// not part of valid UTF-8, so nothing of it reaches a terminal as a command. Characters that
// show nothing (a byte-order mark, zero-width and direction marks, line and paragraph
// separators) are written as \u{XXXX}, so that a message never blames text that looks right.
std::string QuotedText(std::string_view text, std::size_t maxCharacters = kQuotedTextLength);

// The same without the quotes, for messages that quote in their own language's marks.
std::string EscapedText(std::string_view text, std::size_t maxCharacters = kQuotedTextLength);

// The same in the marks of the message's language: "…" in English, „…“ in Slovak.
std::string QuotedText(std::string_view text, Language language);

// A file name for a message: escaped as above, cut only past the longest path a system takes.
inline std::string PathText(std::string_view path) {
    return EscapedText(path, 4096);
}

}  // namespace vovazed
