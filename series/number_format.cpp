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
            // floor(scaled), as the conversion truncates a number from 0 to 1e9 exactly.
            const double whole = static_cast<double>(static_cast<std::uint32_t>(scaled));
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > 1e-6) {
                const auto units = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
                // Digits from the last, the point after `decimals` of them, and at least one
                // before it ("0.04"); written in place, their number known first.
                int digits = 1;
                for (std::uint32_t power = 10; digits < 10 && units >= power; power *= 10) ++digits;
                digits = std::max(digits, decimals + 1);
                const std::ptrdiff_t length = digits + (decimals > 0 ? 1 : 0);
                if (last - first < length) return nullptr;
                char* p = first + length;
                std::uint32_t rest = units;
                for (int written = 1; written <= digits; ++written) {
                    *--p = static_cast<char>('0' + rest % 10);
                    rest /= 10;
                    if (written == decimals) *--p = '.';
                }
                return first + length;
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
