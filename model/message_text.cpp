#include "model/message_text.h"

#include <cstdint>

namespace vovazed {

namespace {

// Length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when the bytes
// are not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::size_t Utf8Sequence(std::string_view s, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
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

std::string QuotedText(std::string_view text, std::size_t maxCharacters) {
    return '"' + EscapedText(text, maxCharacters) + '"';
}

std::string EscapedText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters == maxCharacters) {
            out += "…";
            break;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = Utf8Sequence(text, codePoint);
        if (length == 0) {
            AppendEscapedByte(out, static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
        } else if (codePoint < 0x20 || codePoint == 0x7F) {
            AppendEscapedByte(out, static_cast<unsigned char>(codePoint));
            text.remove_prefix(1);
        } else if (codePoint >= 0x80 && codePoint <= 0x9F) {
            // C1 controls (CSI among them) as the code point, not as their two UTF-8 bytes.
            AppendEscapedByte(out, static_cast<unsigned char>(codePoint));
            text.remove_prefix(length);
        } else if (Invisible(codePoint)) {
            AppendCodePointEscape(out, codePoint);
            text.remove_prefix(length);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
        ++characters;
    }
    return out;
}

}  // namespace vovazed
