// The species catalogue: the twelve species the user can choose, their codes, site-index
// ranges and default stocking levels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vovazed {

using SpeciesCode = std::uint8_t;
using SiteIndex = std::int32_t;
using StockingLevel = double;
using Age = std::int32_t;

struct SpeciesInfo {
    std::string_view name;  // UTF-8, exactly as the species list shows it
    SpeciesCode code;
    int minSiteIndex;
    int maxSiteIndex;
    double defaultStockingLevel;
    bool differentiatedTables;  // the input dialog offers stocking levels 1 to 3
};

// Catalogue order, which is also the order of the species list of the input dialog.
extern const std::array<SpeciesInfo, 12> kSpeciesCatalogue;

// Names are compared exactly: whole text, same case, same letters.
SpeciesCode SpeciesCodeOf(std::string_view name);
std::uint8_t MinSiteIndex(std::string_view name);
std::uint8_t MaxSiteIndex(std::string_view name);
double DefaultStockingLevel(SpeciesCode species);

// The catalogue row of a name or of a code (code 2, spruce's alias, has no row).
const SpeciesInfo* FindSpecies(std::string_view name);
const SpeciesInfo* FindSpecies(SpeciesCode code);

// Position in the species list, or -1.
int CataloguePosition(SpeciesCode code);

// The age at which a species' mean height of the whole stand equals its site index: 100 years
// for the high forests of codes 1 to 6 and 8, 50 for coppice, birch, alder and black locust
// (7, 9, 10, 11, 12), 30 for poplar (13); 0 for an unknown code.
int SiteIndexReferenceAge(SpeciesCode code);

}  // namespace vovazed
