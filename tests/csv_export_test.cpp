/*
 * Compares text made from a growth series with exact expected strings: the whole delimited file,
 * single cells, quoted fields, the heading line and the choice of columns. A hand-made request and
 * grid feed the file and cell tests, so expected cells trace back to literals here and no growth
 * model is called. The decimal mark also settles the separator: a point goes with commas, a comma
 * with semicolons.
 */
#include "series/csv_export.h"

#include <gtest/gtest.h>

namespace vovazed {
namespace {

// Three ages of a hand-made series; the chosen list is out of field order and holds a label
// that names no column.
struct CsvFixture {
    RunRequest request;
    SeriesGrid grid;
    CsvFixture() {
        request.speciesName = "Smrek";
        request.siteIndex = 30;
        request.stockingLevel = 2.2;
        request.startAge = 30;
        request.periodCount = 3;
        request.characteristics = {"zásoba HBK HP", "horná výška ZP", "výtvarnica HBK ZP",
                                   "počet stromov ZP", "niečo iné"};
        // Sets the ages, which the loop below leaves alone: from 30 in steps of five, giving the
        // expected 30, 35 and 40.
        InitialiseGrid(grid, request.startAge);
        // 17.65 has no exact binary form and comes out as 17.6 with one decimal, not 17.7.
        const double hh[] = {12.6626, 15.2955, 17.65};
        const double n[] = {5088, 3803, 2976};
        const double f[] = {0.41104, 0.4373, 0};
        // Written without decimals, 110.751 becomes 111 and 223.5 becomes 224; the middle 0
        // becomes an empty cell.
        const double v[] = {110.751, 0, 223.5};
        for (int r = 0; r < 3; ++r) {
            grid(r, kHH_ZP) = hh[r];
            grid(r, kN_ZP) = n[r];
            grid(r, kF_HBK_ZP) = f[r];
            grid(r, kV_HBK_HP) = v[r];
            grid(r, kHS_ZP) = 99;  // not chosen, never written
        }
        grid(3, kHH_ZP) = 99;  // past the period count
    }
};

struct CsvCase {
    // gtest finds this by argument-dependent lookup and shows the case by its name, not by a dump
    // of its bytes.
    friend void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    DecimalMark mark;
    std::string expected;
};

class SeriesCsvTest : public ::testing::TestWithParam<CsvCase> {};

// Column titles carry their units; a cell the model could not give (0) is left empty.
TEST_P(SeriesCsvTest, HeadingTitlesAndVisibleColumnsWithTheFieldDecimals) {
    const CsvFixture f;
    EXPECT_EQ(SeriesCsv(f.request, f.grid, GetParam().mark), GetParam().expected);
}

// The text opens with the UTF-8 byte order mark. An empty cell keeps its separator, so the row for
// 35 ends in one and the row for 40 has two together, and later values stay under their titles.
INSTANTIATE_TEST_SUITE_P(
    Conventions, SeriesCsvTest,
    ::testing::Values(CsvCase{"DecimalPoint", DecimalMark::kPoint,
                              "\xEF\xBB\xBF"
                              "Drevina:,Smrek,Bonita:,30,ZU:,2.2\r\n"
                              "VEK [roky],horná výška ZP [m],počet stromov ZP [ks/ha],"
                              "výtvarnica HBK ZP,zásoba HBK HP [m³/ha]\r\n"
                              "30,12.7,5088,0.411,111\r\n"
                              "35,15.3,3803,0.437,\r\n"
                              "40,17.6,2976,,224\r\n"},
                      CsvCase{"DecimalComma", DecimalMark::kComma,
                              "\xEF\xBB\xBF"
                              "Drevina:;Smrek;Bonita:;30;ZU:;2,2\r\n"
                              "VEK [roky];horná výška ZP [m];počet stromov ZP [ks/ha];"
                              "výtvarnica HBK ZP;zásoba HBK HP [m³/ha]\r\n"
                              "30;12,7;5088;0,411;111\r\n"
                              "35;15,3;3803;0,437;\r\n"
                              "40;17,6;2976;;224\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SeriesCsv, NoStockingLevelNoZuAndFieldsWithTheSeparatorAreQuoted) {
    CsvFixture f;
    // Zero drops the label and its value together, so the first line ends after the site index.
    f.request.stockingLevel = 0;
    // Holds both separators, so it is quoted under either mark; the quotes inside are doubled.
    f.request.speciesName = "Dub; \"výmladkový\", test";
    f.request.characteristics = {};
    f.request.periodCount = 1;
    EXPECT_EQ(SeriesCsv(f.request, f.grid, DecimalMark::kComma),
              "\xEF\xBB\xBF"
              "Drevina:;\"Dub; \"\"výmladkový\"\", test\";Bonita:;30\r\nVEK [roky]\r\n30\r\n");
    EXPECT_EQ(SeriesCsv(f.request, f.grid, DecimalMark::kPoint),
              "\xEF\xBB\xBF"
              "Drevina:,\"Dub; \"\"výmladkový\"\", test\",Bonita:,30\r\nVEK [roky]\r\n30\r\n");
}

// The printout's dash and the export's empty cell stand for the same cells: 0 or less, never
// the age; the text the table stores is left as it is.
TEST(ReportCellText, MissingCellsTakeTheReportsText) {
    CsvFixture f;
    // Replaces 0.41104, so row 0 covers the negative case and row 2 the plain zero.
    f.grid(0, kF_HBK_ZP) = -1;
    EXPECT_EQ(ReportCellText(f.grid, 1, kV_HBK_HP, DecimalMark::kPoint, "–"), "–");
    EXPECT_EQ(ReportCellText(f.grid, 2, kF_HBK_ZP, DecimalMark::kPoint, "–"), "–");
    EXPECT_EQ(ReportCellText(f.grid, 0, kF_HBK_ZP, DecimalMark::kPoint, "–"), "–");
    EXPECT_EQ(ReportCellText(f.grid, 2, kV_HBK_HP, DecimalMark::kComma, "–"), "224");
    EXPECT_EQ(ReportCellText(f.grid, 0, kHH_ZP, DecimalMark::kComma, "–"), "12,7");
    EXPECT_EQ(CellText(f.grid, 1, kV_HBK_HP, DecimalMark::kPoint), "0");
    f.grid(0, kVEK) = 0;
    EXPECT_EQ(ReportCellText(f.grid, 0, kVEK, DecimalMark::kPoint, "–"), "0");
}

struct FieldCase {
    friend void PrintTo(const FieldCase& c, std::ostream* os) {
        for (char ch : c.text) *os << (ch == '\n' ? std::string("\\n") : std::string(1, ch));
        *os << " with " << c.separator;
    }
    std::string text;
    char separator;
    std::string expected;
};

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvField(GetParam().text, GetParam().separator), GetParam().expected);
}

// Only the separator in use forces quotes: 12,7 is bare between semicolons and quoted between
// commas. Quotes, line breaks and a leading space force them too, while empty and accented text
// stays bare.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFieldTest,
    ::testing::Values(FieldCase{"12,7", ';', "12,7"}, FieldCase{"12,7", ',', "\"12,7\""},
                      FieldCase{"a;b", ';', "\"a;b\""}, FieldCase{"a;b", ',', "a;b"},
                      FieldCase{"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
                      FieldCase{"two\nlines", ',', "\"two\nlines\""},
                      FieldCase{" padded", ',', "\" padded\""}, FieldCase{"", ',', ""},
                      FieldCase{"stredná výška ZP", ',', "stredná výška ZP"}));

TEST(SeriesReport, StockingLevelInGeneralFormatWithTheMark) {
    RunRequest q;
    q.speciesName = "Smrek";
    q.siteIndex = 30;
    // General format drops trailing zeros and keeps seven significant digits: 1.0 gives 1, a third
    // gives 0.3333333. Only the mark differs between the two expected texts.
    for (auto [level, point, comma] : {std::tuple{2.2, "2.2", "2,2"}, std::tuple{1.0, "1", "1"},
                                       std::tuple{1.0 / 3, "0.3333333", "0,3333333"}}) {
        q.stockingLevel = level;
        EXPECT_EQ(SeriesHeadingLine(q, DecimalMark::kPoint),
                  std::string("Drevina: Smrek   Bonita: 30   ZU: ") + point);
        EXPECT_EQ(SeriesHeadingLine(q, DecimalMark::kComma),
                  std::string("Drevina: Smrek   Bonita: 30   ZU: ") + comma);
    }
}

// The age comes first without being asked for, a repeated label counts once, and a label in other
// letter case or an empty one matches no column.
TEST(SeriesReport, VisibleColumnsFollowFieldOrderOnce) {
    EXPECT_EQ(VisibleColumns({"celk.priemerný prírastok", "horná výška ZP", "horná výška ZP",
                              "Horná výška ZP", ""}),
              (std::vector<int>{kVEK, kHH_ZP, kCPP}));
    std::vector<std::string> all;
    // Goes backwards and stops before column 0; the count still reaches kColumnCount because the
    // age is added.
    for (int c = kColumnCount - 1; c > 0; --c) all.emplace_back(kFields[c].label);
    EXPECT_EQ(VisibleColumns(all).size(), static_cast<std::size_t>(kColumnCount));
}

}  // namespace
}  // namespace vovazed
