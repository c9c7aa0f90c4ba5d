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
    EXPECT_EQ(t.metadata, (Meta{{"title", "Fichte Made Up"},
                                {"class", "dgz_100 [m³/ha/rok]"},
                                {"species", "Smrek"},
                                {"favourite-colour", "green"}}));
    EXPECT_EQ(t.Meta("class"), "dgz_100 [m³/ha/rok]");
    EXPECT_EQ(t.Meta("origin"), "");
    EXPECT_EQ(t.columns, (std::vector<int>{kHH_ZP, kHS_HP, kG_HP}));
    ASSERT_EQ(t.rows.size(), 3u);  // the repeated row once
    EXPECT_EQ(t.rows[1].siteClass, 8);
    EXPECT_EQ(t.rows[1].age, 30);
    EXPECT_EQ(t.rows[1].line, 10u);
    EXPECT_EQ(t.rows[1].values[kHH_ZP], 10.5);
    EXPECT_FALSE(t.rows[1].values[kHS_HP].has_value());  // empty: no value, never 0
    EXPECT_EQ(t.rows[1].values[kG_HP], 18.0);
    EXPECT_FALSE(t.rows[1].values[kDS_HP].has_value());  // not a column of the table
}

// The export's way: a byte-order mark, CR LF, ";" with decimal commas, quoted cells, the
// report titles with units, padding cells of a spreadsheet.
TEST(YieldTable, ReadsWhatSpreadsheetsAndTheExportWrite) {
    const YieldTable t = ParseYieldTable(
        "\xEF\xBB\xBF# title: Export\r\n# class: bonita [m]\r\n"
        "BONITA;VEK [roky];horná výška ZP [m];\"stredná výška ZP\";kruhová základňa ZP "
        "[m2/ha];;\r\n"
        "12,5;20;7,25;\"6,5\";+21;;\r\n"
        "14;20;8;7;23\r\n",
        "export.csv", "export");
    EXPECT_EQ(t.columns, (std::vector<int>{kHH_ZP, kHS_ZP, kG_ZP}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].siteClass, 12.5);
    EXPECT_EQ(t.rows[0].values[kHH_ZP], 7.25);
    EXPECT_EQ(t.rows[0].values[kHS_ZP], 6.5);
    EXPECT_EQ(t.rows[0].values[kG_ZP], 21.0);
}

TEST(YieldTable, HeightsMayFallWithTheClassAndTieAtSomeAges) {
    const YieldTable t = ParseYieldTable(WithMetadata("BONITA,VEK,HS_HP\n"
                                                      "1,10,3\n1,20,9\n"
                                                      "2,10,3\n2,20,7\n"
                                                      "3,10,2\n3,20,5\n"),
                                         "falls.csv", "falls");
    EXPECT_EQ(t.rows.size(), 6u);
}

struct Refusal {
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::string text;
    std::uint64_t line;
    const char* reason;  // part of the English reason
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesTheFileTheLineAndTheReason) {
    const Refusal& c = GetParam();
    try {
        ParseYieldTable(c.text, "t.csv", "t");
        FAIL() << "read";
    } catch (const TableFileError& e) {
        EXPECT_EQ(e.File(), "t.csv");
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_THAT(e.what(), HasSubstr(c.reason));
        EXPECT_THAT(e.what(), StartsWith(c.line > 0 ? "t.csv:" + std::to_string(c.line) + ": "
                                                    : std::string("t.csv: ")));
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
        Refusal{"NegativeClass", kHead + "-1,20,10,8,20\n", 4, "BONITA -1 is negative"},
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
        Refusal{"CurvesCross",
                kHead + "1,20,10,8,20\n2,20,12,10,20\n3,20,14,12,20\n"
                        "1,30,15,12,20\n2,30,14,13,20\n3,30,18,15,20\n",
                8,
                "HH_ZP does not follow the classes in one direction at age 30: class 1 has "
                "15 m, class 2 has 14 m"},
        Refusal{"HeightFallsWithAge",
                WithMetadata("BONITA,VEK,HS_HP\n14.2,20,74\n14.2,25,10.2\n11.9,20,4.9\n"
                             "11.9,25,8.4\n"),
                5, "HS_HP of class 14.2 falls from 74 m at age 20 to 10.2 m at age 25"},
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
        Refusal{"CarriageReturnInsideALine", WithMetadata("# note: a\rb\nBONITA,VEK,HH_ZP\n"), 3,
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
    EXPECT_THAT(csv, HasSubstr("\nBONITA,VEK,N_HP,HS_HP,F_HBK_ZP\n5.1,35,,11,1e-05\n7.8,30,"));
    const YieldTable back = ParseYieldTable(csv, "out.csv", "round");
    EXPECT_EQ(back.metadata, t.metadata);
    EXPECT_EQ(back.columns, t.columns);
    ASSERT_EQ(back.rows.size(), t.rows.size());
    for (const TableRow& row : t.rows) {
        const auto same = std::find_if(back.rows.begin(), back.rows.end(), [&](const TableRow& b) {
            return b.siteClass == row.siteClass && b.age == row.age;
        });
        ASSERT_NE(same, back.rows.end());
        EXPECT_EQ(same->values, row.values);
    }
}

TEST(YieldTableFile, ReadsARegularFileUnderItsName) {
    test::ScratchDir dir;
    test::WriteFile(dir / "fichte-a.csv", kHead + "1,20,10,8,20\n");
    const YieldTable t = ReadYieldTableFile(dir / "fichte-a.csv");
    EXPECT_EQ(t.name, "fichte-a");
    EXPECT_EQ(t.rows.size(), 1u);
}

TEST(YieldTableFile, RefusesWhatIsNoTableFile) {
    test::ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.csv");
    {
        std::ofstream big(dir / "big.csv");
        big << kHead;
    }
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
            ADD_FAILURE() << c.file << " read";
        } catch (const TableFileError& e) {
            EXPECT_EQ(e.Line(), 0u);
            EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.file;
            EXPECT_FALSE(e.Reason().slovak.empty());
        }
    }
}

}  // namespace
}  // namespace vovazed::assessment
