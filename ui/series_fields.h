// The window's series fields as the core's request reader names them: the selection dialog's
// start age, periods and characteristics, the input dialog's species, site index and level.
// The reader holds every rule and message; the window only maps its fields onto its names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "request/request.h"
#include "series/series.h"

namespace vovazed::ui {

class SeriesSelection;
class TRTDialogForm;

// Named texts as the fields hold them, in the reader's names (kSeriesKeys).
using FieldTexts = std::vector<std::pair<std::string, std::string>>;

FieldTexts SeriesFieldTexts(const SeriesSelection& selection, const TRTDialogForm& input);

// The text given for `key`, empty when none is.
std::string TextOf(const FieldTexts& texts, std::string_view key);
// `texts` with `key` set to `text`, added when it is not there.
FieldTexts WithText(FieldTexts texts, std::string_view key, std::string text);

// The calculation the texts ask for, read by the core; the characteristics in the order the
// user chose them, as the result table and the reports show them.
assessment::Read<RunRequest> ReadSeriesFields(const FieldTexts& texts);

}  // namespace vovazed::ui
