#include "series/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "model/compat.h"

namespace vovazed {

char* WriteFixed(char* first, char* last, double value, int decimals) {
    // Tables write hundreds of thousands of these: the usual value (not negative, below 1e9
    // once scaled, not within 1e-6 of a half) is rounded as a whole number, which gives the
    // digits to_chars gives, since the scaled product errs by less than 1.2e-7 there.
    static constexpr std::array<double, 7> kScale{1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (decimals >= 0 && decimals < static_cast<int>(kScale.size()) && !std::signbit(value)) {
        const double scaled = value * kScale[static_cast<std::size_t>(decimals)];
        if (scaled < 1e9) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > 1e-6) {
                const auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
                // Digits from the last, the point after `decimals` of them, and at least one
                // before it ("0.04").
                std::array<char, 32> text;
                char* const end = text.data() + text.size();
                char* q = end;
                std::uint64_t rest = units;
                int written = 0;
                do {
                    *--q = static_cast<char>('0' + rest % 10);
                    rest /= 10;
                    if (++written == decimals) *--q = '.';
                } while (rest != 0 || written <= decimals);
                if (last - first < end - q) return nullptr;
                char* p = std::copy(q, end, first);
                return p;
            }
        }
    }
    const auto [end, ec] = ToChars(first, last, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? end : nullptr;
}

std::string FormatFixed(double value, int decimals) {
    std::array<char, kMaxFixedLength> buffer;
    const char* end = WriteFixed(buffer.data(), buffer.data() + buffer.size(), value, decimals);
    if (end == nullptr) return "?";
    return std::string(static_cast<const char*>(buffer.data()), end);
}

std::string FormatShortest(double value) {
    std::array<char, 64> buffer;
    const auto [end, ec] = ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "?";
    return std::string(buffer.data(), end);
}

std::string FormatGeneral(double value, int significant) {
    std::array<char, 64> buffer;
    const auto [end, ec] = ToChars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::general, significant);
    if (ec != std::errc()) return "?";
    return std::string(buffer.data(), end);
}

std::string WithDecimalMark(std::string number, DecimalMark mark) {
    if (mark == DecimalMark::kComma) std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

}  // namespace vovazed
