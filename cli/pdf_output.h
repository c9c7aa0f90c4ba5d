// --pdf: the series as a printable PDF, written without any window.
#pragma once

#include <string>

#include "series/number_format.h"
#include "series/series.h"

namespace vovazed::cli {

// Writes the PDF of the series dated today; starts a Qt application on the offscreen platform
// for it when the process has none. Throws std::runtime_error with the reason of a failure;
// an existing file is then left as it was.
void WriteSeriesPdfFile(const std::string& path, const RunRequest& request, const SeriesGrid& grid,
                        DecimalMark mark);

}  // namespace vovazed::cli
