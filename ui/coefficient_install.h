// The coefficient file in the user's words: its errors told in Slovak, and installing a file
// the user picks into the program's data directory.
#pragma once

#include <QString>

#include <string_view>

#include "model/coefficient_file.h"
#include "model/message_text.h"

namespace vovazed::ui {

// A text from a file as a message quotes it: control characters shown escaped ("\t", "\n",
// "\x01"), and cut with "…" after `limit` characters.
QString QuotedFileText(std::string_view text, std::size_t limit = kQuotedTextLength);

// "<what>\nSúbor: <file>\nRiadok <n>: <reason>." — the line left out for the file as a whole.
QString CoefficientErrorText(const QString& what, const CoefficientFileError& error);

// Validates `source` with the coefficient loader on top of the blocks already installed in
// `target` (or, when there is no such file yet, of `inUse`, which may come from a shared data
// directory that `target` will hide), and writes the merged blocks to `target` whole or not
// at all. Returns the table that `target` now gives. Throws std::runtime_error with a Slovak
// message naming the file (and line) at fault; `target` is then as it was.
CoefficientTable InstallCoefficientFile(const QString& source, const QString& target,
                                        const CoefficientTable& inUse);

}  // namespace vovazed::ui
