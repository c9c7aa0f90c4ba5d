/*
 * Turns text of uncertain spelling or encoding into forms that can be compared and stored. Folding
 * trims a name and reduces it to plain lower-case letters in one pass over its UTF-8 bytes,
 * looking up two-byte characters as code points. The validator is a small state machine that keeps
 * its place between calls, so a file can be checked piece by piece. The Windows-1250 conversion
 * keeps no state: a byte is looked up in the table and written out as UTF-8, the encoding that
 * folding expects.
 */
#include "words/text.h"

#include <array>
#include <cstdint>

namespace vovazed::assessment {

namespace {

// Bytes 0x80 to 0xFF of Windows-1250; the five bytes it leaves undefined keep their C1
// code point, as Windows itself reads them.
constexpr std::array<std::uint16_t, 128> kWindows1250{{
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
}};

// Writes one to three bytes and has no four-byte form, so c must stay below 0x10000; the 16-bit
// entries of the table guarantee that.
void AppendCodePoint(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For 0x160 the upper bits give 0xC5 and the lower six 0xA0.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // For 0x20AC the three bytes are E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The base letter of a Latin letter with a diacritic, lower case; 0 for others.
char BaseLetter(std::uint32_t c) {
    switch (c) {
        // Capitals are listed beside small letters because folding lowers only ASCII by itself. A
        // code added here must lie below 0x800, since only two-byte sequences are looked up.
        case 0xE1:
        case 0xC1:
        case 0xE4:
        case 0xC4:
            return 'a';
        case 0x10D:
        case 0x10C:
            return 'c';
        case 0x10F:
        case 0x10E:
            return 'd';
        case 0xE9:
        case 0xC9:
        case 0x11B:
        case 0x11A:
            return 'e';
        case 0xED:
        case 0xCD:
            return 'i';
        case 0x13A:
        case 0x139:
        case 0x13E:
        case 0x13D:
            return 'l';
        case 0x148:
        case 0x147:
            return 'n';
        case 0xF3:
        case 0xD3:
        case 0xF4:
        case 0xD4:
        case 0xF6:
        case 0xD6:
            return 'o';
        case 0x155:
        case 0x154:
        case 0x159:
        case 0x158:
            return 'r';
        case 0x161:
        case 0x160:
            return 's';
        case 0x165:
        case 0x164:
            return 't';
        case 0xFA:
        case 0xDA:
        case 0x16F:
        case 0x16E:
        case 0xFC:
        case 0xDC:
            return 'u';
        case 0xFD:
        case 0xDD:
            return 'y';
        case 0x17E:
        case 0x17D:
            return 'z';
        default:
            // Zero tells FoldForMatch to copy the character unchanged, its case included.
            return 0;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string FoldForMatch(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    std::string out;
    // Enough for the whole result: no step writes more bytes than it reads.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += (b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : static_cast<char>(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0 && i + 1 < text.size()) {
            // In "Jedľa" the bytes C4 BE give 0x13E, which folds to 'l'.
            const std::uint32_t c =
                ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            if (const char base = BaseLetter(c)) {
                out += base;
                i += 2;
                continue;
            }
        }
        out += static_cast<char>(b);  // any other character stays as it is
        // Advancing by one byte is enough for longer characters, as their continuation bytes fail
        // the test above and are copied in turn.
        ++i;
    }
    return out;
}

bool Utf8Validator::Feed(std::string_view bytes) {
    for (const char ch : bytes) {
        // A bad lead byte only clears valid_ below; this check then stops at the next byte, and in
        // all later calls, as nothing sets it back.
        if (!valid_) return false;
        const auto b = static_cast<unsigned char>(ch);
        if (pending_ > 0) {
            if (b < lowest_ || b > highest_) {
                valid_ = false;
                return false;
            }
            --pending_;
            // The narrowed range holds only for the first continuation byte, so the full range is
            // restored after it.
            lowest_ = 0x80;
            highest_ = 0xBF;
            continue;
        }
        if (b < 0x80) continue;
        // C0 and C1 are left out because they could only encode values below 0x80, which have a
        // one-byte form.
        if (b >= 0xC2 && b <= 0xDF) {
            pending_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            if (b == 0xE0) lowest_ = 0xA0;   // no overlong forms
            if (b == 0xED) highest_ = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            if (b == 0xF0) lowest_ = 0x90;
            if (b == 0xF4) highest_ = 0x8F;  // nothing above U+10FFFF
        } else {
            // Reached by a continuation byte with no lead before it, and by C0, C1 and F5 to FF.
            valid_ = false;
        }
    }
    return valid_;
}

void AppendWindows1250AsUtf8(std::string& out, std::string_view bytes) {
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // ASCII is the same in both encodings. Byte 0x8A takes entry 10, 0x160, and is appended as
        // C5 A0.
        if (b < 0x80)
            out += ch;
        else
            AppendCodePoint(out, kWindows1250[b - 0x80u]);
    }
}

}  // namespace vovazed::assessment
