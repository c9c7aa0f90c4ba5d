// The --species and --level options of the book command, read by the request layer's rules.
#pragma once

#include <string>

#include "model/message_text.h"
#include "model/species.h"

namespace vovazed::cli {

// A species by its name (any case, with or without diacritics) or its code; throws UsageError
// with the request layer's message in `language`.
const SpeciesInfo& ParseSpecies(const std::string& text, Language language);

// Refuses a level for a species without differentiated tables (UsageError).
void CheckLevel(const SpeciesInfo& species, int level, Language language);

// The species the options accept: "Smrek (1), Jedľa (2), ...".
std::string SpeciesChoices();

}  // namespace vovazed::cli
