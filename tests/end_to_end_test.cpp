// The command line end to end: published growth series, every cell to four decimals and
// stem numbers exactly.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "cli/subcommands.h"
#include "tests/cli_output.h"

namespace vovazed {
namespace {

struct GridColumn {
    const char* field;
    // In period order, five years apart. The columns hang together: in the first table CPP is
    // COP_HBK over the age, 195.8429 / 35 = 5.5955, and CBP spans the neighbouring rows, (270.9303
    // - 122.7450) / 10 = 14.8185. The first and last rows lack a neighbour, so their expected CBP
    // is 0.
    std::array<double, 5> values;
};

// "Smrek", site index 30, undifferentiated tables (2.2), start age 30, 5 periods.
const GridColumn kSmrek30[] = {
    {"HH_ZP", {12.6626, 15.2955, 17.6399, 19.7284, 21.5961}},
    {"HS_ZP", {9.5683, 11.9252, 14.1134, 16.1263, 17.9711}},
    {"DS_ZP", {8.9748, 11.0282, 13.0296, 14.9727, 16.8555}},
    {"N_ZP", {5088, 3803, 2976, 2412, 2009}},
    {"G_ZP", {31.2140, 35.2570, 38.5941, 41.4145, 43.8386}},
    {"V_KSK_ZP", {173.8885, 234.5723, 293.9658, 350.9184, 404.9005}},
    {"V_SSK_ZP", {185.7917, 249.8259, 312.3764, 372.1543, 428.5557}},
    {"V_HBK_ZP", {122.7450, 183.8489, 242.8646, 298.7577, 351.1918}},
    {"F_HBK_ZP", {0.4110, 0.4373, 0.4459, 0.4473, 0.4458}},
    {"HS_HP", {10.0482, 12.3524, 14.5518, 16.5051, 18.3093}},
    {"DS_HP", {9.7539, 11.8039, 13.7889, 15.7078, 17.5679}},
    {"N_HP", {3803, 2976, 2412, 2009, 1711}},
    {"G_HP", {27.5978, 31.6517, 35.0798, 38.0261, 40.6000}},
    {"V_HBK_HP", {110.7510, 167.7772, 223.7602, 277.4629, 328.4313}},
    {"BP_HBK_HP", {0, 11.3009, 10.9686, 10.4671, 0}},
    {"HS_PP", {7.2058, 9.2139, 11.1124, 12.8845, 14.5286}},
    {"DS_PP", {6.0642, 7.5619, 9.0449, 10.5044, 11.9353}},
    {"N_PP", {1285, 827, 564, 403, 298}},
    {"V_HBK_PP", {11.9940, 16.0718, 19.1044, 21.2947, 22.7606}},
    {"SUM_HBK_PP", {11.9940, 28.0657, 47.1701, 68.4648, 91.2254}},
    {"COP_HBK", {122.7450, 195.8429, 270.9303, 345.9278, 419.6567}},
    {"CBP", {0, 14.8185, 15.0085, 14.8726, 0}},
    {"CPP", {4.0915, 5.5955, 6.7733, 7.6873, 8.3931}},
};

// "Agát", site index 20 (no stocking level), start age 20, 5 periods.
const GridColumn kAgat20[] = {
    {"HH_ZP", {0, 0, 0, 0, 0}},
    {"HS_ZP", {13.7228, 15.4366, 16.7579, 17.8107, 18.6715}},
    {"DS_ZP", {11.9297, 14.7752, 17.4992, 20.1161, 22.6380}},
    {"N_ZP", {1616, 1144, 861, 677, 550}},
    {"G_ZP", {18.0630, 19.6147, 20.7076, 21.5163, 22.1375}},
    {"V_KSK_ZP", {0, 0, 0, 0, 0}},
    {"V_SSK_ZP", {146.6195, 171.1013, 190.7535, 206.9009, 220.4312}},
    {"V_HBK_ZP", {90.3759, 117.3056, 137.5300, 152.8815, 164.7521}},
    {"F_HBK_ZP", {0.3646, 0.3874, 0.3963, 0.3989, 0.3986}},
    {"HS_HP", {14.2547, 15.9625, 17.2932, 18.3599, 19.2354}},
    {"DS_HP", {12.9735, 15.8297, 18.5735, 21.2213, 23.7854}},
    {"N_HP", {1144, 861, 677, 550, 458}},
    {"G_HP", {15.1229, 16.9396, 18.3326, 19.4378, 20.3383}},
    {"V_HBK_HP", {79.7171, 104.9747, 125.1125, 141.1189, 153.9233}},
    {"BP_HBK_HP", {0, 4.5395, 3.6144, 2.8811, 0}},
    {"HS_PP", {11.7765, 13.2541, 14.3959, 15.3082, 16.0562}},
    {"DS_PP", {9.2162, 11.1281, 12.8465, 14.3901, 15.7747}},
    {"N_PP", {472, 283, 184, 127, 92}},
    {"V_HBK_PP", {10.6588, 12.3309, 12.4175, 11.7626, 10.8288}},
    {"SUM_HBK_PP", {10.6588, 22.9897, 35.4072, 47.1698, 57.9986}},
    {"COP_HBK", {90.3759, 127.9644, 160.5197, 188.2887, 211.9219}},
    {"CBP", {0, 7.0144, 6.0324, 5.1402, 0}},
    {"CPP", {4.5188, 5.1186, 5.3507, 5.3797, 5.2980}},
};

bool IsStemNumber(const std::string& field) {
    // Matches N_ZP, N_HP and N_PP. A new column whose name starts this way is compared exactly,
    // without tolerance.
    return field.starts_with("N_");
}

// Runs the command line in-process and compares its JSON with the expected columns; the array
// reference lets the compiler supply N. It has to return void, since the ASSERT macros leave a
// function with a plain return. They end this helper, not the calling test.
template <std::size_t N>
void ExpectGrid(const std::vector<std::string>& args, const GridColumn (&expected)[N]) {
    std::ostringstream out, err;
    ASSERT_EQ(cli::Run(args, out, err), 0) << err.str();
    for (const GridColumn& column : expected) {
        const std::vector<double> values = testing_support::JsonField(out.str(), column.field);
        // Guards the indexing below: a list of any other length ends the comparison here and is
        // not read past its end.
        ASSERT_EQ(values.size(), 5u) << column.field;
        for (std::size_t i = 0; i < 5; ++i) {
            // Stem numbers are whole, so they must be equal. The others are given to four
            // decimals, so half of the last place is allowed: 12.6626 accepts about 12.66255 to
            // 12.66265.
            if (IsStemNumber(column.field))
                EXPECT_EQ(values[i], column.values[i]) << column.field << " row " << i + 1;
            else
                EXPECT_NEAR(values[i], column.values[i], 5e-5) << column.field << " row " << i + 1;
        }
    }
}

TEST(EndToEnd, SpruceSiteIndex30) {
    // No stocking level is passed, so the expected values for 2.2 also pin the level used by
    // default.
    ExpectGrid({"--species", "Smrek", "--site-index", "30", "--start-age", "30", "--periods", "5",
                "--format", "json"},
               kSmrek30);
}

TEST(EndToEnd, BlackLocustSiteIndex20) {
    // The zeros expected for HH_ZP and V_KSK_ZP are compared like other values, so these fields
    // must be in the output even where there is nothing to give.
    ExpectGrid({"--species", "Agát", "--site-index", "20", "--start-age", "20", "--periods", "5",
                "--format", "json"},
               kAgat20);
}

// The stocking level does not reach a species without differentiated tables.
TEST(EndToEnd, BlackLocustIgnoresTheStockingLevel) {
    // Names the species by its number where the test above uses its name, so equal results cover
    // both spellings. The run must also accept the unused level and end with status 0.
    ExpectGrid({"--species", "12", "--site-index", "20", "--start-age", "20", "--periods", "5",
                "--stocking-level", "3", "--format", "json"},
               kAgat20);
}

}  // namespace
}  // namespace vovazed
