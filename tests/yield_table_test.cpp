// Yield table files: what the reader accepts, every refusal with its line and reason, the
// files it will not read, and the writer's round trip.
#include "tables/yield_table.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "file_test_support.h"

namespace vovazed::assessment {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::string_view kMetadata =
    "# title: Made up\n"
    "# class: made-up classes [m]\n";

std::string WithMetadata(std::string_view body) {
    return std::string(kMetadata) + std::string(body);
}

// Mixes metadata, plain comments and a blank line with the table, to show what is kept and what is
// passed over. The last two rows are identical and count as one; a repeat with other values is
// refused instead, as in the case ConflictingRows.
TEST(YieldTable, ReadsMetadataColumnsAndRows) {
    const YieldTable t = ParseYieldTable(
        "# title: Fichte Made Up\n"
        "#   Class :  dgz_100 [m³/ha/rok]  \n"
        "# a comment without a key\n"
        "# species: Smrek\n"
        "# favourite-colour: green\n"
        "\n"
        "BONITA,VEK,HH_ZP [m],HS_HP,G_HP\n"
        "# a comment among the rows\n"
        "8,20,6.1,4.9,12.3\n"
        "8,30,10.5,,18\n"
        "10,20,7.2,5.8,14\n"
        "10,20,7.2,5.8,14\n",
        "made.csv", "made");
    EXPECT_EQ(t.name, "made");
    using Meta = std::vector<std::pair<std::string, std::string>>;
    // Keys come out in lower case ("Class" becomes "class") and values lose the blanks around
    // them, while the order of the file is kept. An unknown key such as "favourite-colour" is kept
    // too, but a comment without a colon is no metadata, whether it stands above the header or
    // among the rows.
    EXPECT_EQ(t.metadata, (Meta{{"title", "Fichte Made Up"},
                                {"class", "dgz_100 [m³/ha/rok]"},
                                {"species", "Smrek"},
                                {"favourite-colour", "green"}}));
    EXPECT_EQ(t.Meta("class"), "dgz_100 [m³/ha/rok]");
    EXPECT_EQ(t.Meta("origin"), "");
    // The fields in the order of the file's columns. BONITA and VEK are not among them, since each
    // row holds these two as siteClass and age.
    EXPECT_EQ(t.columns, (std::vector<int>{kHH_ZP, kHS_HP, kG_HP}));
    ASSERT_EQ(t.rows.size(), 3u);  // the repeated row once
    EXPECT_EQ(t.rows[1].siteClass, 8);
    EXPECT_EQ(t.rows[1].age, 30);
    EXPECT_EQ(t.rows[1].line, 10u);
    // Values are looked up by field, not by the cell's position in the row, so a field that the
    // table has no column for can be asked for as well and is simply empty.
    EXPECT_EQ(t.rows[1].values[kHH_ZP], 10.5);
    EXPECT_FALSE(t.rows[1].values[kHS_HP].has_value());  // empty: no value, never 0
    EXPECT_EQ(t.rows[1].values[kG_HP], 18.0);
    EXPECT_FALSE(t.rows[1].values[kDS_HP].has_value());  // not a column of the table
}

// The export's way: a byte-order mark, CR LF, ";" with decimal commas, quoted cells, the
// report titles with units, padding cells of a spreadsheet.
TEST(YieldTable, ReadsWhatSpreadsheetsAndTheExportWrite) {
    // With ";" between the cells a comma is the decimal sign, so "12,5" is 12.5, quoted or not. A
    // leading plus is allowed, and the unit may be typed "m2/ha". The second row has five cells
    // under a header of seven: missing cells at the end are no error, whereas more cells than the
    // header has are refused (TooManyCells).
    const YieldTable t = ParseYieldTable(
        "\xEF\xBB\xBF# title: Export\r\n# class: bonita [m]\r\n"
        "BONITA;VEK [roky];horná výška ZP [m];\"stredná výška ZP\";kruhová základňa ZP "
        "[m2/ha];;\r\n"
        "12,5;20;7,25;\"6,5\";+21;;\r\n"
        "14;20;8;7;23\r\n",
        "export.csv", "export");
    // The long report titles lead to the same fields as the short codes, and the two padding cells
    // at the end of the header add no column.
    EXPECT_EQ(t.columns, (std::vector<int>{kHH_ZP, kHS_ZP, kG_ZP}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].siteClass, 12.5);
    EXPECT_EQ(t.rows[0].values[kHH_ZP], 7.25);
    EXPECT_EQ(t.rows[0].values[kHS_ZP], 6.5);
    EXPECT_EQ(t.rows[0].values[kG_ZP], 21.0);
}

// At age 20 the classes 1, 2 and 3 have 9, 7 and 5 m, so a higher class number may mean a lower
// height. At age 10 the classes 1 and 2 both have 3 m, and such a tie does not count as crossing
// curves.
TEST(YieldTable, HeightsMayFallWithTheClassAndTieAtSomeAges) {
    const YieldTable t = ParseYieldTable(WithMetadata("BONITA,VEK,HS_HP\n"
                                                      "1,10,3\n1,20,9\n"
                                                      "2,10,3\n2,20,7\n"
                                                      "3,10,2\n3,20,5\n"),
                                         "falls.csv", "falls");
    EXPECT_EQ(t.rows.size(), 6u);
}

// One text that must be refused as a whole, with the place and the reason that the error has to
// give.
struct Refusal {
    // GoogleTest finds this function through the argument's type and uses it to print the
    // parameter; without it a failing case would be shown as raw bytes.
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
    // Becomes part of the test's name, so it must be unique within its suite and hold only letters
    // and digits.
    const char* name;
    std::string text;
    // Counted from 1; 0 means that the error concerns the whole file and its message names no
    // line.
    std::uint64_t line;
    const char* reason;  // part of the English reason
};

class Refused : public ::testing::TestWithParam<Refusal> {};

// What the consistency checks mend or drop, cell by cell, with the reason each file lists.
struct RepairCase {
    friend void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::string body;                  // header and rows
    // The complete list: an extra, missing or reordered repair fails the case, and an empty list
    // means that the table must pass untouched.
    std::vector<std::string> repairs;  // "mended: ..." / "dropped: ...", in their order
    // Holds one text at most; when it is empty the Slovak wording is not compared.
    std::vector<std::string> slovak;   // the first repair's Slovak text, where it matters
};

class Repaired : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Repaired, EachFaultyCellIsMendedOrDroppedWithItsReason) {
    const RepairCase& c = GetParam();
    const YieldTable t = ParseYieldTable(WithMetadata(c.body), "t.csv", "t");
    std::vector<std::string> got;
    // Key() gives the word "mended" or "dropped". Joined like this, the text is the same as the
    // one the written file holds after "# ", so one list of expectations serves both checks.
    for (const CellRepair& r : t.repairs)
        got.push_back(std::string(r.Key()) + ": " + r.Text(Language::kEnglish));
    EXPECT_EQ(got, c.repairs);
    if (!c.slovak.empty()) {
        // Ends the test here if there is no repair, because front() of an empty vector is
        // undefined.
        ASSERT_FALSE(t.repairs.empty());
        EXPECT_EQ(t.repairs.front().Text(Language::kSlovak), c.slovak.front());
    }
    // The table written out lists them, holds the mended values and no dropped one, and reads
    // back with nothing more to repair.
    const std::string csv = YieldTableCsv(t);
    for (const std::string& line : c.repairs) EXPECT_THAT(csv, HasSubstr("# " + line + "\n"));
    const YieldTable back = ParseYieldTable(csv, "t.csv", "t");
    EXPECT_TRUE(back.repairs.empty());
    // The second text must equal the first byte for byte although back.repairs is empty. The lines
    // about earlier repairs therefore have to survive the reading by some other way than the list
    // of repairs.
    EXPECT_EQ(YieldTableCsv(back), csv);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Repaired,
    ::testing::Values(
        // "1.490" read as 1.49: the basal area proves the thousandfold.
        RepairCase{"StemNumberAThousandTimesTooSmall",
                   "BONITA,VEK,HH_ZP,DS_HP,N_HP,G_HP\n"
                   "1,10,12.1,10.5,1.49,12.9\n1,15,16.1,14.9,983,17.2\n"
                   "2,10,9,8,2200,11.1\n2,15,12,11,1500,14.3\n",
                   {"mended: class 1, age 10, N_HP 1.49 -> 1490: a thousand times too small, a "
                    "thousands separator read as a decimal point: G_HP 12.9 m²/ha with DS_HP "
                    "10.5 cm agrees with 1490 stems"},
                   {"bonita 1, vek 10, N_HP 1,49 -> 1490: tisíckrát menej, bodka oddeľujúca "
                    "tisíce prečítaná ako desatinná: G_HP 12,9 m²/ha pri DS_HP 10,5 cm "
                    "zodpovedá 1490 stromom"}},
        // Not whole when multiplied: no exact evidence; the tiny stem number goes as rising.
        RepairCase{"TinyStemNumberWithoutExactEvidence",
                   "BONITA,VEK,HH_ZP,DS_HP,N_HP,G_HP\n"
                   "1,10,12.1,10.5,1.4937,12.9\n1,15,16.1,14.9,983,17.2\n",
                   {"dropped: class 1, age 10, N_HP 1.4937: rises to 983 at age 15"},
                   {}},
        // A basal area ten times the stems' and diameter's: which one is wrong cannot be told.
        RepairCase{"BasalAreaDisagrees",
                   "BONITA,VEK,HH_ZP,DS_HP,N_HP,G_HP\n"
                   "1,10,12.1,10.5,1490,129\n1,15,16.1,14.9,983,17.2\n",
                   {"dropped: class 1, age 10, DS_HP 10.5: G_HP 129 m²/ha is 10.0 times more "
                    "than N·π·d²/40000 of N_HP 1490 and DS_HP 10.5 cm (at most 2 times either "
                    "way); which of them is wrong cannot be told",
                    "dropped: class 1, age 10, N_HP 1490: G_HP 129 m²/ha is 10.0 times more "
                    "than N·π·d²/40000 of N_HP 1490 and DS_HP 10.5 cm (at most 2 times either "
                    "way); which of them is wrong cannot be told",
                    "dropped: class 1, age 10, G_HP 129: G_HP 129 m²/ha is 10.0 times more "
                    "than N·π·d²/40000 of N_HP 1490 and DS_HP 10.5 cm (at most 2 times either "
                    "way); which of them is wrong cannot be told"},
                   {"bonita 1, vek 10, DS_HP 10,5: G_HP 129 m²/ha je 10,0-krát viac ako "
                    "N·π·d²/40000 z N_HP 1490 a DS_HP 10,5 cm (pripúšťa sa najviac 2-krát); "
                    "ktoré z nich je chybné, sa nedá určiť"}},
        // A quadratic mean diameter a little above the arithmetic one passes.
        RepairCase{"ArithmeticMeanDiameterPasses",
                   "BONITA,VEK,HH_ZP,DS_ZP,N_ZP,G_ZP\n1,40,15,14,1500,28\n",
                   {},
                   {}},
        // A user's diameter jump from 10 to 140 cm.
        RepairCase{"DiameterJumps",
                   "BONITA,VEK,HH_ZP,DS_ZP\n20,20,8,8\n20,30,12,10\n20,40,15,140\n"
                   "20,50,17,16\n20,60,19,19\n",
                   {"dropped: class 20, age 40, DS_ZP 140: falls to 16 at age 50"},
                   {"bonita 20, vek 40, DS_ZP 140: klesá na 16 vo veku 50 rokov"}},
        // As in a published table: 49.0 at age 15, 7.2 at 20.
        RepairCase{"DiameterFallsAtTheStart",
                   "BONITA,VEK,HH_ZP,DS_HP\n9.7,15,6,49\n9.7,20,8,7.2\n9.7,25,10,8.6\n",
                   {"dropped: class 9.7, age 15, DS_HP 49: falls to 7.2 at age 20"},
                   {}},
        // A typo 74.0 for 7.4: of two cells of a class, the one out of line with the others.
        RepairCase{"HeightTypoOfTwoCells",
                   "BONITA,VEK,HS_HP\n14.2,20,74\n14.2,25,10.2\n11.9,20,4.9\n11.9,25,8.4\n",
                   {"dropped: class 14.2, age 20, HS_HP 74: falls to 10.2 at age 25"},
                   {}},
        RepairCase{"StemNumbersRise",
                   "BONITA,VEK,HH_ZP,N_HP\n7,30,12,2600\n7,35,14,1775\n7,40,16,3420\n"
                   "7,45,18,1500\n7,50,20,1300\n",
                   {"dropped: class 7, age 40, N_HP 3420: rises from 1775 at age 35"},
                   {"bonita 7, vek 40, N_HP 3420: stúpa z 1775 vo veku 35 rokov"}},
        // Rounding of printed figures is no fault: 0.2 m down, one stem up.
        RepairCase{
            "WithinRounding", "BONITA,VEK,HH_ZP,N_HP\n4,100,22.2,373\n4,110,22,374\n", {}, {}},
        RepairCase{"CurvesCrossAtOneAge",
                   "BONITA,VEK,HH_ZP\n1,20,10\n2,20,12\n3,20,14\n"
                   "1,30,15\n2,30,14\n3,30,18\n1,40,19\n2,40,21\n3,40,23\n",
                   // Of the two, the cell farther from its class's line between 20 and 40.
                   {"dropped: class 2, age 30, HH_ZP 14: the height curves cross: class 1 has "
                    "15 m at that age"},
                   {"bonita 2, vek 30, HH_ZP 14: výškové krivky sa krížia: bonita 1 má v tom "
                    "veku 15 m"}},
        // A column more than one cell in ten of which is faulty goes whole.
        RepairCase{"AFaultyColumnGoesWhole",
                   "BONITA,VEK,HH_ZP,N_HP\n1,20,8,900\n1,30,12,1000\n1,40,15,800\n"
                   "1,50,17,950\n1,60,19,700\n1,70,21,850\n1,80,22,600\n",
                   {"dropped: N_HP, every cell: 3 of 7 break the checks, such as class 1, age "
                    "30, N_HP 1000: rises from 900 at age 20"},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YieldTable, AnEmptyCellBridgedBetweenItsAgesIsNoFault) {
    // Class 2's height at 30 is bridged (13) between 20 and 40: below class 3's, above class 1's.
    const YieldTable t = ParseYieldTable(
        WithMetadata("BONITA,VEK,HH_ZP\n1,20,8\n1,30,11\n1,40,14\n2,20,10\n2,30,\n2,40,16\n"
                     "3,20,12\n3,30,15\n3,40,18\n"),
        "t.csv", "t");
    // The gap is not listed as a dropped cell either, and the bridged 13 m lies between the 11 m
    // of class 1 and the 15 m of class 3, so no curves cross.
    EXPECT_TRUE(t.repairs.empty());
}

// Catches the error itself instead of only expecting a throw, because the file, line and both
// languages of the reason are checked one by one.
TEST_P(Refused, NamesTheFileTheLineAndTheReason) {
    const Refusal& c = GetParam();
    try {
        ParseYieldTable(c.text, "t.csv", "t");
        // Reached only when the text was accepted; without it such a case would pass without
        // checking anything.
        FAIL() << "read";
    } catch (const TableFileError& e) {
        EXPECT_EQ(e.File(), "t.csv");
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_THAT(e.what(), HasSubstr(c.reason));
        EXPECT_THAT(e.what(), StartsWith(c.line > 0 ? "t.csv:" + std::to_string(c.line) + ": "
                                                    : std::string("t.csv: ")));
        // A reason must exist in both languages, and equal texts would mean that the Slovak one
        // was left untranslated.
        EXPECT_FALSE(e.Reason().slovak.empty());
        EXPECT_NE(e.Reason().slovak, e.Reason().english);
        EXPECT_THAT(e.Message(Language::kSlovak), StartsWith("t.csv"));
    }
}

const std::string kHead = WithMetadata("BONITA,VEK,HH_ZP,HS_ZP,G_ZP\n");  // header: line 3

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        Refusal{"NotANumber", kHead + "1,20,10,8,20\n1,30,#DIV/0!,9,21\n", 5,
                "HH_ZP \"#DIV/0!\" is not a number"},
        Refusal{"NotFinite", kHead + "1,20,inf,8,20\n", 4, "is not a number"},
        Refusal{"PointAndCommaInOneNumber", WithMetadata("BONITA;VEK;N_ZP\n1;20;1.234,5\n"), 4,
                "is not a number"},
        Refusal{"Negative", kHead + "1,20,10,8,-0.5\n", 4, "G_ZP -0.5 is negative"},
        Refusal{"ClassFarOut", kHead + "-1001,20,10,8,20\n", 4,
                "BONITA -1001 lies far outside the plausible values -1000 to 1000"},
        Refusal{"FarOutsideItsRange", kHead + "4,110,19.4,18,29\n4,120,1919,19,29\n", 5,
                "HH_ZP 1919 m lies far outside the plausible values above 0 up to 100 m"},
        Refusal{"AHeightOfNothing", kHead + "1,20,0,8,20\n", 4, "HH_ZP 0 m lies far outside"},
        Refusal{"ADiameterFarTooLarge", WithMetadata("BONITA,VEK,DS_HP\n17.7,125,514\n"), 4,
                "DS_HP 514 cm lies far outside"},
        Refusal{"AgeNotWhole", kHead + "1,20.5,10,8,20\n", 4,
                "VEK 20.5 is not a whole number of years from 1 to 500"},
        Refusal{"AgeTooHigh", kHead + "1,600,10,8,20\n", 4, "VEK 600 is not a whole number"},
        Refusal{"NoClass", kHead + ",20,10,8,20\n", 4, "no class in BONITA"},
        Refusal{"NoAge", kHead + "1,,10,8,20\n", 4, "no age in VEK"},
        Refusal{"ConflictingRows", kHead + "13,60,20,18,30\n13,70,22,20,31\n13,60,20.5,18,30\n", 6,
                "class 13 and age 60 repeat line 4 with other values"},
        Refusal{"NoHeightLeft", WithMetadata("BONITA,VEK,HH_ZP\n1,20,10\n1,30,9\n1,40,8\n1,50,7\n"),
                5,
                "no consistent height is left to give a class by; the first dropped: HH_ZP, "
                "every cell: 3 of 4 break the checks, such as class 1, age 30, HH_ZP 9: falls "
                "from 10 at age 20"},
        Refusal{"NoTitle", "# class: x\nBONITA,VEK,HH_ZP\n1,20,10\n", 2,
                "no line \"# title: ...\""},
        Refusal{"NoClassSystem", "# title: x\nBONITA,VEK,HH_ZP\n1,20,10\n", 2,
                "no line \"# class: ...\""},
        Refusal{"TitleTwice", "# title: x\n# title: y\n# class: z\nBONITA,VEK,HH_ZP\n", 2,
                "\"# title:\" is given a second time"},
        Refusal{"NoHeader", std::string(kMetadata) + "# only metadata\n", 0, "has no header line"},
        Refusal{"FirstColumnNotTheClass", WithMetadata("VEK,BONITA,HH_ZP\n"), 3,
                "the first column must be BONITA, not \"VEK\""},
        Refusal{"SecondColumnNotTheAge", WithMetadata("BONITA,HH_ZP,VEK\n"), 3,
                "the second column must be VEK, not \"HH_ZP\""},
        Refusal{"OnlyTheClass", WithMetadata("BONITA\n"), 3, "the second column must be VEK"},
        Refusal{"UnknownColumn", WithMetadata("BONITA,VEK,HH_ZP,volume_per_ha\n"), 3,
                "unknown column \"volume_per_ha\""},
        Refusal{"WrongUnit", WithMetadata("BONITA,VEK,HH_ZP [cm]\n"), 3,
                "column \"HH_ZP [cm]\": HH_ZP is in m, not in \"cm\""},
        Refusal{"ColumnTwice", WithMetadata("BONITA,VEK,HH_ZP,horná výška ZP [m]\n"), 3,
                "names HH_ZP a second time"},
        Refusal{"TooManyCells", kHead + "1,20,10,8,20,5\n", 4,
                "6 cells, but the header has 5 columns"},
        Refusal{"ValueUnderNoTitle", WithMetadata("BONITA,VEK,HH_ZP,\n1,20,10,3\n"), 4,
                "a value in column 4, which has no title"},
        Refusal{"QuoteLeftOpen", kHead + "1,20,\"10,8,20\n", 4, "a quote is not closed"},
        Refusal{"NotUtf8", WithMetadata("BONITA,VEK,HH_ZP\n1,20,10\n# \xE8\x9A\n"), 5, "not UTF-8"},
        Refusal{"ControlCharacterInATitle", "# title: a\x1B[2Jb\n# class: c\nBONITA,VEK,HH_ZP\n", 1,
                "the line holds a control character"},
        Refusal{"C1Control", WithMetadata("BONITA,VEK,HH_ZP\n1,20,10\xC2\x9B\n"), 4,
                "the line holds a control character"},
        Refusal{"LineTooLong", kHead + "# " + std::string(kMaxTableLineLength, 'x') + "\n", 4,
                "longer than 16384 bytes"},
        Refusal{"NoRows", kHead, 0, "the table has no rows"},
        Refusal{"NoField", WithMetadata("BONITA,VEK\n1,20\n"), 0, "names no field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YieldTable, RowsAreBounded) {
    std::string text = kHead;
    // The "<=" makes one row more than allowed. Each row has a class and age of its own, so none
    // is merged as a repeat: row 0 is class 0 at age 1, row 51 is class 1 at age 2, and row 10000
    // is class 0 at age 201, still below the highest age of 500.
    for (std::size_t r = 0; r <= kMaxTableRows; ++r)
        text += std::to_string(r % 50) + "," + std::to_string(1 + r / 50) + ",,,1\n";
    try {
        ParseYieldTable(text, "big.csv", "big");
        FAIL() << "read";
    } catch (const TableFileError& e) {
        EXPECT_EQ(e.Line(), 4 + kMaxTableRows);
        EXPECT_THAT(e.what(), HasSubstr("more than 10000 rows"));
    }
}

// The input has what could be lost on the way: commas and quotes in the metadata, decimal commas,
// an exponent, empty cells and rows out of order.
TEST(YieldTable, WhatItWritesReadsBackTheSame) {
    const YieldTable t = ParseYieldTable(
        "# title: Round, trip \xE2\x80\x93 „quoted“\n# class: c\n# origin: AT,DE\n"
        "BONITA;VEK;N_HP;HS_HP;F_HBK_ZP\n"
        "7,8;35;2148;12,5;0,4321\n"
        "5,1;35;;11;1e-5\n"
        "7,8;30;2500;10,7;\n",
        "in.csv", "round");
    const std::string csv = YieldTableCsv(t);
    EXPECT_THAT(csv, StartsWith("\xEF\xBB\xBF# title: Round, trip"));
    // The writer uses commas and decimal points whatever the input had, and puts the rows in order
    // of class and then age: 5.1 at 35 comes before 7.8 at 30, although the input starts with 7.8
    // at 35.
    EXPECT_THAT(csv, HasSubstr("\nBONITA,VEK,N_HP,HS_HP,F_HBK_ZP\n5.1,35,,11,1e-05\n7.8,30,"));
    const YieldTable back = ParseYieldTable(csv, "out.csv", "round");
    EXPECT_EQ(back.metadata, t.metadata);
    EXPECT_EQ(back.columns, t.columns);
    ASSERT_EQ(back.rows.size(), t.rows.size());
    for (const TableRow& row : t.rows) {
        // Rows are paired by class and age because writing changes their order; the pair is
        // unique, since repeats are merged or refused. The numbers are compared exactly, so the
        // writer must give enough digits to get the same double back.
        const auto same = std::find_if(back.rows.begin(), back.rows.end(), [&](const TableRow& b) {
            return b.siteClass == row.siteClass && b.age == row.age;
        });
        // Must stop the test before `same` is dereferenced below.
        ASSERT_NE(same, back.rows.end());
        EXPECT_EQ(same->values, row.values);
    }
}

// The table's name is the file's name without folder and extension.
TEST(YieldTableFile, ReadsARegularFileUnderItsName) {
    test::ScratchDir dir;
    test::WriteFile(dir / "fichte-a.csv", kHead + "1,20,10,8,20\n");
    const YieldTable t = ReadYieldTableFile(dir / "fichte-a.csv");
    EXPECT_EQ(t.name, "fichte-a");
    EXPECT_EQ(t.rows.size(), 1u);
}

TEST(YieldTableFile, RefusesWhatIsNoTableFile) {
    test::ScratchDir dir;
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so a
    // reader that opened it like an ordinary file would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.csv");
    {
        // The inner block closes the stream, so that the header is on disk before the file is
        // resized.
        std::ofstream big(dir / "big.csv");
        big << kHead;
    }
    // Growing the file fills it with zero bytes, which gives a size one byte over the limit
    // without writing megabytes from the test.
    std::filesystem::resize_file(dir / "big.csv", kMaxTableFileSize + 1);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"missing.csv", "the file does not exist"},
                 {"pipe.csv", "not a regular file"},
                 {"folder.csv", "not a regular file"},
                 {"big.csv", "is larger than 4 MiB"}};
    for (const auto& c : cases) {
        try {
            ReadYieldTableFile(dir / c.file);
            // Records the failure and goes on, where FAIL() would leave the test and skip the
            // remaining files.
            ADD_FAILURE() << c.file << " read";
        } catch (const TableFileError& e) {
            // These refusals concern the file as a whole, so no line is named.
            EXPECT_EQ(e.Line(), 0u);
            EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.file;
            EXPECT_FALSE(e.Reason().slovak.empty());
        }
    }
}

}  // namespace
}  // namespace vovazed::assessment
