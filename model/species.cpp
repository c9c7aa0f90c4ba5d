/*
 * Answers questions about a species from one fixed table, by name or by code, with null, -1 or 0
 * for no match. Name queries search the rows and read one field of the row found; code queries use
 * an index table, a scan or a switch. The two switches stand apart from the table and also accept
 * code 2, which has no row, so a new species needs entries there too.
 */
#include "model/species.h"

namespace vovazed {

const std::array<SpeciesInfo, 12> kSpeciesCatalogue{{
    {"Smrek", 1, 12, 42, 2.2, true},
    {"Jedľa", 3, 12, 40, 2.2, true},
    {"Borovica", 4, 12, 34, 2.9, true},
    {"Dub", 6, 10, 36, 2.2, true},
    {"Buk", 8, 10, 38, 2.2, true},
    {"Duglaska", 5, 32, 44, 0, false},
    {"Hrab výmladkový", 9, 10, 18, 0, false},
    {"Breza", 11, 10, 24, 0, false},
    {"Dub výmladkový", 7, 8, 18, 0, false},
    {"Jelša", 10, 14, 28, 0, false},
    {"Agát", 12, 10, 28, 0, false},
    {"Topoľ", 13, 16, 32, 0, false},
}};

const SpeciesInfo* FindSpecies(std::string_view name) {
    for (const SpeciesInfo& s : kSpeciesCatalogue)
        if (s.name == name) return &s;
    return nullptr;
}

const SpeciesInfo* FindSpecies(SpeciesCode code) {
    // Every stand of a batch asks several times: a table by code rather than a search.
    static const std::array<const SpeciesInfo*, 256> byCode = [] {
        // 256 slots cover the whole range of the 8-bit code, so the lookup needs no range check;
        // codes without a row, such as 0 and 2, stay null.
        std::array<const SpeciesInfo*, 256> table{};
        // Codes must stay unique: of two rows sharing one, this table would keep the later and
        // CataloguePosition would report the earlier.
        for (const SpeciesInfo& s : kSpeciesCatalogue) table[s.code] = &s;
        return table;
    }();
    return byCode[code];
}

int CataloguePosition(SpeciesCode code) {
    for (std::size_t i = 0; i < kSpeciesCatalogue.size(); ++i)
        if (kSpeciesCatalogue[i].code == code) return static_cast<int>(i);
    return -1;
}

SpeciesCode SpeciesCodeOf(std::string_view name) {
    const SpeciesInfo* s = FindSpecies(name);
    return s ? s->code : 0;
}

// Only ever called with catalogue names; anything else gives 0.
std::uint8_t MinSiteIndex(std::string_view name) {
    const SpeciesInfo* s = FindSpecies(name);
    // The cast narrows to 8 bits; the bounds in the table end at 44, and one above 255 would wrap.
    return s ? static_cast<std::uint8_t>(s->minSiteIndex) : 0;
}

std::uint8_t MaxSiteIndex(std::string_view name) {
    const SpeciesInfo* s = FindSpecies(name);
    return s ? static_cast<std::uint8_t>(s->maxSiteIndex) : 0;
}

int SiteIndexReferenceAge(SpeciesCode code) {
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
            return 100;
        case 7:
        case 9:
        case 10:
        case 11:
        case 12:
            return 50;
        case 13:
            return 30;
        default:
            return 0;
    }
}

// Must agree with the level column of the catalogue, for example 2.9 for code 4 in both.
double DefaultStockingLevel(SpeciesCode species) {
    switch (species) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 8:
            return 2.2;
        case 4:
            return 2.9;
        default:
            return 0;
    }
}

}  // namespace vovazed
