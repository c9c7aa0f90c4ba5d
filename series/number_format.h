// Locale-independent number text: always "." whatever the C library's locale says.
#pragma once

#include <cstddef>
#include <string>

namespace vovazed {

// Fixed notation with exactly `decimals` digits after the point (none when 0).
std::string FormatFixed(double value, int decimals);

// The same text written at `first` (as std::to_chars writes it, byte for byte); returns its
// end, or nullptr when [first, last) is too short (kMaxFixedLength is always enough).
inline constexpr std::size_t kMaxFixedLength = 400;
char* WriteFixed(char* first, char* last, double value, int decimals);

// The shortest text that reads back as the same double.
std::string FormatShortest(double value);

// General notation with at most `significant` significant digits and no trailing zeros:
// 2.2, 1, 0.3333333.
std::string FormatGeneral(double value, int significant = 7);

// The decimal mark a reader expects: "." (lists separated by ",") or "," (lists by ";").
enum class DecimalMark { kPoint, kComma };

// The number text of the functions above with its "." replaced by the mark.
std::string WithDecimalMark(std::string number, DecimalMark mark);

}  // namespace vovazed
