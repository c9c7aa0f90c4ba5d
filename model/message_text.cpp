/*
 * Turns error numbers into short reasons in English or Slovak, and rewrites arbitrary bytes as
 * text that can be shown in a message. Reasons come from a constant table searched from the top,
 * with the C library's wording as the fallback. Quoting adds the marks of the chosen language
 * around the escaped text. Escaping consumes its input from the front, one UTF-8 sequence or one
 * invalid byte at a time, and the class of each character decides whether it is copied or replaced
 * by an escape.
 */
#include "model/message_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vovazed {

namespace {

// Length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when the bytes
// are not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::size_t Utf8Sequence(std::string_view s, std::uint32_t& codePoint) {
    // Plain char may be signed; without the cast a byte such as 0xE2 would turn negative and fail
    // the comparisons below. The first byte is read unchecked, so the text must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest code point that needs this many bytes. The overlong pair C0
        // AF decodes to 0x2F, which lies below 0x80 and is refused at the end.
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text must be refused before its missing bytes are read.
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
    }
}

// Characters that a terminal shows as nothing or that reorder the text around them.
bool Invisible(std::uint32_t c) {
    return c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

void AppendCodePointEscape(std::string& out, std::uint32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u{";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    out += '}';
}

}  // namespace

namespace {

struct ErrorWords {
    int error;
    FileRole role;  // kRead: only for a file read; kWritten: for both unless a kRead row matched
    std::string_view english;
    std::string_view slovak;
};

// The first match wins, so a kRead row has to stand before the kWritten row of the same error.
// With the two ENOENT rows swapped, a missing input file would be reported as a missing folder.
constexpr ErrorWords kErrorWords[] = {
    {kErrorNotRegularFile, FileRole::kWritten,
     "not a regular file (a link, folder, pipe or device)",
     "nie je obyčajný súbor (je to odkaz, priečinok, rúra alebo zariadenie)"},
    {kErrorFileBusy, FileRole::kWritten, "another program is writing this file; try again later",
     "súbor práve zapisuje iný program; skúste to neskôr"},
    {ENOENT, FileRole::kRead, "the file does not exist", "súbor neexistuje"},
    {ENOENT, FileRole::kWritten, "the folder does not exist", "priečinok neexistuje"},
    {ENOSPC, FileRole::kWritten, "no space left on the device", "na disku nie je miesto"},
    {EDQUOT, FileRole::kWritten, "the disk quota is used up", "kvóta disku je vyčerpaná"},
    {EFBIG, FileRole::kWritten, "the file is larger than allowed",
     "súbor je väčší, ako je dovolené"},
    {ENAMETOOLONG, FileRole::kWritten, "the file name is too long", "názov súboru je príliš dlhý"},
    {ENOTDIR, FileRole::kWritten, "a part of the path is not a folder",
     "časť cesty nie je priečinok"},
    {EACCES, FileRole::kWritten, "permission denied", "prístup odmietnutý"},
    {EPERM, FileRole::kWritten, "permission denied", "prístup odmietnutý"},
    {EROFS, FileRole::kWritten, "the file system is read-only",
     "súborový systém je len na čítanie"},
    {EISDIR, FileRole::kWritten, "it is a folder", "je to priečinok"},
    {EIO, FileRole::kWritten, "input/output error of the device",
     "chyba vstupu/výstupu zariadenia"},
};

}  // namespace

std::string SystemErrorText(int error, Language language, FileRole role) {
    const ErrorWords* found = nullptr;
    for (const ErrorWords& w : kErrorWords) {
        if (w.error != error || (w.role == FileRole::kRead && role != FileRole::kRead)) continue;
        found = &w;
        break;
    }
    if (found != nullptr)
        return std::string(language == Language::kSlovak ? found->slovak : found->english);
    // Copied at once, because a later strerror call may overwrite the buffer it returns.
    const std::string system = std::strerror(error);
    return language == Language::kSlovak ? "systémová chyba: " + system : system;
}

std::string QuotedText(std::string_view text, std::size_t maxCharacters) {
    return '"' + EscapedText(text, maxCharacters) + '"';
}

std::string QuotedText(std::string_view text, Language language) {
    // The one-argument call reaches the overload with the character limit, since the one taking a
    // language has no default for it. Both languages thus cut at the same default length.
    return language == Language::kSlovak ? "„" + EscapedText(text) + "“" : QuotedText(text);
}

std::string EscapedText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    while (!text.empty()) {
        // Tested only while text remains, so 60 characters under a limit of 60 come out whole and
        // a 61st is replaced by the ellipsis.
        if (characters == maxCharacters) {
            out += "…";
            break;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = Utf8Sequence(text, codePoint);
        if (length == 0) {
            AppendEscapedByte(out, static_cast<unsigned char>(text.front()));
            // Dropping a single byte lets decoding resume at the next one: FF 41 gives \xFF
            // followed by A.
            text.remove_prefix(1);
        } else if (codePoint < 0x20 || codePoint == 0x7F) {
            AppendEscapedByte(out, static_cast<unsigned char>(codePoint));
            text.remove_prefix(1);
        } else if (codePoint >= 0x80 && codePoint <= 0x9F) {
            // C1 controls (CSI among them) as the code point, not as their two UTF-8 bytes.
            AppendEscapedByte(out, static_cast<unsigned char>(codePoint));
            // The escape shows one value but the input held two bytes: C2 9B becomes \x9B, and
            // both must go.
            text.remove_prefix(length);
        } else if (Invisible(codePoint)) {
            AppendCodePointEscape(out, codePoint);
            text.remove_prefix(length);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
        // An escape counts as one character however long it is written, so the output can be
        // longer than the limit.
        ++characters;
    }
    return out;
}

}  // namespace vovazed
