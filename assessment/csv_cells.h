// Cells of a CSV line as spreadsheets write them: separated by "," or ";", a cell in double
// quotes may hold the separator and doubled quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vovazed::assessment {

// The separator of a header line: ";" when it holds more semicolons than commas outside
// quotes, else ",".
char HeaderSeparator(std::string_view header);

// The cells of one line (without its line end), quotes removed; text after a closing quote is
// kept as it stands. False for a quote left open.
bool SplitCsvLine(std::string_view line, char separator, std::vector<std::string>& cells);

// Blanks (spaces, tabs) around the text removed.
std::string_view TrimBlanks(std::string_view text);

}  // namespace vovazed::assessment
