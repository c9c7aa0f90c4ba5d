// The cells of the batch's records: whether a record is UTF-8, and the cells and numbers of the
// output written back. Inline: they run for every row and cell of a file. Internal to the
// batch.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "series/number_format.h"
#include "words/text.h"

namespace vovazed::assessment::batch {

// Whether the bytes are valid UTF-8; ASCII is checked eight bytes at a time.
inline bool IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    for (; i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80; ++i) {
    }
    if (i == bytes.size()) return true;
    Utf8Validator validator;
    return validator.Feed(bytes.substr(i)) && validator.Finish();
}

// Whether a record has a quote or a blank, which a cell written again may lose or gain.
// (find_first_of looks each byte up in the set with a call of its own.)
inline bool HasQuoteOrBlank(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return c == '"' || c == ' '; });
}

inline void AppendCell(std::string& out, std::string_view text, char sep) {
    bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    for (const char ch : text)
        if (ch == sep || ch == '"' || ch == '\r' || ch == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

// A number written at p with the mark; "?" for one too long.
inline char* PutFixed(char* p, double value, int decimals, DecimalMark mark) {
    char* end = WriteFixed(p, p + kMaxFixedLength, value, decimals);
    if (end == nullptr) {
        *p = '?';
        return p + 1;
    }
    if (mark == DecimalMark::kComma) std::replace(p, end, '.', ',');
    return end;
}

// A class value in its shortest form; the model's whole site indices without a mark.
inline char* PutShortest(char* p, double value, DecimalMark mark) {
    if (value == std::floor(value) && std::abs(value) < 1e15) return PutFixed(p, value, 0, mark);
    const std::string text = WithDecimalMark(FormatShortest(value), mark);
    const std::size_t n = std::min(text.size(), kMaxFixedLength);
    std::memcpy(p, text.data(), n);
    return p + n;
}

}  // namespace vovazed::assessment::batch
