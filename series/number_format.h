// Locale-independent number text: always "." whatever the C library's locale says.
#pragma once

#include <string>

namespace vovazed {

// Fixed notation with exactly `decimals` digits after the point (none when 0).
std::string FormatFixed(double value, int decimals);

// The shortest text that reads back as the same double.
std::string FormatShortest(double value);

}  // namespace vovazed
