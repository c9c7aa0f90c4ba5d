/*
 * Reads species and level options through the assessment layer's checks and turns their failures
 * into UsageError messages that begin with the option's name.
 */
#include "cli/species_option.h"

#include "assessment/assessment.h"
#include "cli/args.h"
#include "request/stand_row.h"

namespace vovazed::cli {

std::string SpeciesChoices() {
    std::string list;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        if (!list.empty()) list += ", ";
        list += std::string(s.name) + " (" + std::to_string(s.code) + ")";
    }
    return list;
}

const SpeciesInfo& ParseSpecies(const std::string& text, Language language) {
    const assessment::Outcome<SpeciesCode> code = assessment::ReadSpecies(text);
    if (!code) throw UsageError("--species: " + code.Failure().Message(language));
    // The dereference needs a catalogue entry for the code, so ReadSpecies must accept only codes
    // that FindSpecies knows.
    return *FindSpecies(code.Value());
}

void CheckLevel(const SpeciesInfo& species, int level, Language language) {
    if (const auto e = assessment::CheckVariant(species.code, {level}))
        throw UsageError("--level: " + e->Message(language));
}

}  // namespace vovazed::cli
