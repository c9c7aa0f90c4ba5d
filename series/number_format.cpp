#include "series/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "model/compat.h"

namespace vovazed {

std::string FormatFixed(double value, int decimals) {
    std::array<char, 400> buffer;
    const auto [end, ec] = ToChars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "?";
    return std::string(buffer.data(), end);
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
