/*
 * Checks the species catalogue and the coefficient table against values written out in full. The
 * species code ties the two together: a name is turned into a code, and the code selects the block
 * that is set, loaded or asked about. A new table already holds the coefficients of code 1, while
 * others have to be set first. Each test builds its own table, so the order of the tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include "model/coefficients.h"
#include "model/growth_model.h"
#include "model/species.h"

namespace vovazed {
namespace {

struct CatalogueCase {
    const char* name;
    SpeciesCode code;
    int min, max;
    double defaultLevel;
};

TEST(Catalogue, NamesCodesRangesAndDefaultLevels) {
    // Rows stand in the order of the catalogue, which is not the order of the codes: Dub
    // výmladkový, 7, comes after Breza, 11.
    const CatalogueCase cases[] = {
        {"Smrek", 1, 12, 42, 2.2},         {"Jedľa", 3, 12, 40, 2.2},
        {"Borovica", 4, 12, 34, 2.9},      {"Dub", 6, 10, 36, 2.2},
        {"Buk", 8, 10, 38, 2.2},           {"Duglaska", 5, 32, 44, 0},
        {"Hrab výmladkový", 9, 10, 18, 0}, {"Breza", 11, 10, 24, 0},
        {"Dub výmladkový", 7, 8, 18, 0},   {"Jelša", 10, 14, 28, 0},
        {"Agát", 12, 10, 28, 0},           {"Topoľ", 13, 16, 32, 0},
    };
    ASSERT_EQ(kSpeciesCatalogue.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CatalogueCase& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kSpeciesCatalogue[i].name, c.name);  // list order
        EXPECT_EQ(SpeciesCodeOf(c.name), c.code);
        EXPECT_EQ(MinSiteIndex(c.name), c.min);
        EXPECT_EQ(MaxSiteIndex(c.name), c.max);
        EXPECT_EQ(DefaultStockingLevel(c.code), c.defaultLevel);
    }
}

// Case, a trailing space or a missing diacritic is enough to make a name unknown, which gives code
// 0.
TEST(Catalogue, NamesCompareExactly) {
    EXPECT_EQ(SpeciesCodeOf("dub"), 0);
    EXPECT_EQ(SpeciesCodeOf("Dub "), 0);
    EXPECT_EQ(SpeciesCodeOf("Jedla"), 0);
    EXPECT_EQ(SpeciesCodeOf(""), 0);
    // Code 2 belongs to no name in the catalogue, yet has the default level of code 1.
    EXPECT_EQ(DefaultStockingLevel(2), 2.2);
    for (SpeciesCode code : {0, 5, 7, 9, 10, 11, 12, 13, 14, 255})
        EXPECT_EQ(DefaultStockingLevel(code), 0) << int(code);
}

TEST(LoadSpeciesCoefficients, ClearsAllSlotsThenFillsTheBlock) {
    CoefficientTable table;
    // Each value tells its position. Blocks count from 1, so fir[k] lands in block[k + 1]:
    // block[101] is 1100, and oak's last, block[137], is 2136.
    std::vector<double> fir(101), oak(137);
    for (std::size_t k = 0; k < fir.size(); ++k) fir[k] = 1000 + double(k);
    for (std::size_t k = 0; k < oak.size(); ++k) oak[k] = 2000 + double(k);
    table.SetBlock(3, fir);
    table.SetBlock(6, oak);

    CoefficientBlock block;
    LoadSpeciesCoefficients(block, 6, table);
    EXPECT_EQ(block[137], 2136);
    LoadSpeciesCoefficients(block, 3, table);  // after a 137-value block
    EXPECT_EQ(block[1], 1000);
    EXPECT_EQ(block[101], 1100);
    // Without clearing, slots 102 to 137 would still hold oak values, 2101 to 2136.
    for (int k = 102; k <= kBlockSlots; ++k) EXPECT_EQ(block[k], 0) << k;

    CoefficientBlock spruce, alias;
    LoadSpeciesCoefficients(spruce, 1, table);
    LoadSpeciesCoefficients(alias, 2, table);
    EXPECT_EQ(spruce, alias);
    EXPECT_EQ(spruce[1], 1.80476987);
    EXPECT_EQ(spruce[96], 1.126097);

    for (SpeciesCode code : {5, 11, 12, 13, 0, 200}) {
        // Fills the block first, so that an empty result proves it was cleared.
        LoadSpeciesCoefficients(block, 6, table);
        LoadSpeciesCoefficients(block, code, table);
        EXPECT_EQ(block, CoefficientBlock{}) << int(code);
    }
}

// Elements number all blocks in one run. Beech takes 335 to 467, which is its 133 values; a block
// that is not set reads as 0 and still keeps its place.
TEST(CoefficientTable, TableElementsFollowTheBlockLayout) {
    CoefficientTable table;
    std::vector<double> beech(133, 7.0);
    table.SetBlock(8, beech);
    EXPECT_EQ(table.Element(1), 1.80476987);
    EXPECT_EQ(table.Element(96), 1.126097);
    EXPECT_EQ(table.Element(97), 0);  // fir not installed
    EXPECT_EQ(table.Element(335), 7.0);
    EXPECT_EQ(table.Element(467), 7.0);
    EXPECT_EQ(table.Element(468), 0);
}

TEST(CoefficientTable, TellsWhichSpeciesCanBeComputed) {
    CoefficientTable table;
    for (SpeciesCode code : {1, 2, 5, 11, 12, 13}) EXPECT_TRUE(table.CanCompute(code)) << int(code);
    for (SpeciesCode code : {3, 4, 6, 7, 8, 9, 10, 0, 14, 255})
        EXPECT_FALSE(table.CanCompute(code)) << int(code);
    table.SetBlock(7, std::vector<double>(54, 1.0));
    EXPECT_TRUE(table.CanCompute(7));
    // The length must be exact, 54 for code 7. Code 5 takes no block at all, although it can be
    // computed.
    EXPECT_THROW(table.SetBlock(7, std::vector<double>(53, 1.0)), std::invalid_argument);
    EXPECT_THROW(table.SetBlock(5, std::vector<double>(54, 1.0)), std::invalid_argument);
}

}  // namespace
}  // namespace vovazed
