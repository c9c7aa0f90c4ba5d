#include "cli/species_option.h"

#include "cli/args.h"

namespace vovazed::cli {

std::string SpeciesChoices() {
    std::string list;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        if (!list.empty()) list += ", ";
        list += std::string(s.name) + " (" + std::to_string(s.code) + ")";
    }
    return list;
}

const SpeciesInfo& ParseSpecies(const std::string& text) {
    if (const SpeciesInfo* s = FindSpecies(text)) return *s;
    int code = 0;
    if (ParseNumber(text, code) && code >= 0 && code <= 255)
        if (const SpeciesInfo* s = FindSpecies(static_cast<SpeciesCode>(code))) return *s;
    throw UsageError("--species: unknown species " + ArgumentText(text) +
                     "; give a name exactly as listed or its code: " + SpeciesChoices());
}

void CheckLevel(const SpeciesInfo& species, bool differentiated) {
    if (differentiated && !species.differentiatedTables)
        throw UsageError("--level: " + std::string(species.name) +
                         " has no differentiated tables; only Smrek, Jedľa, Borovica, Dub and "
                         "Buk accept --level");
}

}  // namespace vovazed::cli
