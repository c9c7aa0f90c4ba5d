// The --species and --level options of the series and book commands.
#pragma once

#include <string>

#include "model/species.h"

namespace vovazed::cli {

// A species by its name exactly as listed or by its code; throws UsageError naming the choices.
const SpeciesInfo& ParseSpecies(const std::string& text);

// Refuses --level for a species without differentiated tables (UsageError).
void CheckLevel(const SpeciesInfo& species, bool differentiated);

// The species the options accept: "Smrek (1), Jedľa (2), ...".
std::string SpeciesChoices();

}  // namespace vovazed::cli
