// The dBase table layer: field lookup, read-only opening, navigation, reading back, and the
// files it refuses to open.
#include "series/dbf_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "file_test_support.h"
#include "series/result_table.h"

namespace vovazed::dbf {
namespace {

using test::ScratchDir;
using ::testing::HasSubstr;

class TableTest : public ::testing::Test {
  protected:
    // The result table with records whose ages are 10, 20, ... and HH_ZP their tenth.
    void WriteRecords(int count) {
        WriteTableTemplate(working_);
        Table table;
        OpenResultTable(table, working_);
        for (int r = 0; r < count; ++r) {
            // Append starts a record, SetNumber fills it and Post completes it; fields not named
            // here stay blank.
            table.Append();
            table.SetNumber("VEK", 10.0 * (r + 1));
            table.SetNumber("HH_ZP", r + 1.0);
            table.Post();
        }
        table.Close();
    }
    void OpenReadOnly(Table& table) {
        // Comes before the opening because SetReadOnly throws on an open table.
        table.SetReadOnly(true);
        OpenResultTable(table, working_);
    }

    // Must stay ahead of working_: members are initialised in the order they are declared, and
    // working_ takes its path from here.
    ScratchDir dir_;
    WorkingDirectory working_{dir_.Path()};
};

TEST_F(TableTest, FieldsAreFoundByNameIgnoringCase) {
    WriteRecords(0);
    Table table;
    OpenResultTable(table, working_);
    ASSERT_EQ(table.Fields().size(), 24u);
    EXPECT_EQ(table.Fields()[9].name, "F_HBK_ZP");
    EXPECT_EQ(table.Fields()[9].length, 5);
    EXPECT_EQ(table.Fields()[9].decimals, 3);
    EXPECT_EQ(table.Fields()[9].offset, 36);
    EXPECT_EQ(table.FieldIndex("Vek"), 0);
    EXPECT_EQ(table.FieldIndex("sum_hbk_pp"), 20);
    EXPECT_EQ(table.FieldIndex("CPP"), 23);
    EXPECT_EQ(table.FieldIndex("VEKX"), -1);
    // Starts a record first, so the throw below comes from the unknown name and not from having no
    // record to fill.
    table.Append();
    EXPECT_THROW(table.SetNumber("NOPE", 1), TableError);
}

TEST_F(TableTest, UnsetFieldsStayBlankAndReadAsZero) {
    WriteRecords(1);
    Table table;
    OpenReadOnly(table);
    // FieldText returns the stored characters at full width, so 10 in a three-character field
    // keeps its leading space.
    EXPECT_EQ(table.FieldText(0, 0), " 10");
    EXPECT_EQ(table.FieldValue(0, 1), 1.0);
    // A blank field and a stored 0 give the same FieldValue; only the text tells them apart.
    EXPECT_EQ(table.FieldText(0, 2), "    ");
    EXPECT_EQ(table.FieldValue(0, 2), 0.0);
}

TEST_F(TableTest, ReadOnlyAppliesFromTheNextOpening) {
    WriteRecords(1);
    Table table;
    OpenResultTable(table, working_);
    EXPECT_THROW(table.SetReadOnly(true), TableError);  // only while closed
    table.Close();
    table.SetReadOnly(true);
    EXPECT_TRUE(table.ReadOnly());
    OpenResultTable(table, working_);
    EXPECT_THROW(table.Append(), TableError);
    table.Close();
    table.SetReadOnly(false);
    OpenResultTable(table, working_);
    table.Append();
    table.SetNumber("VEK", 20);
    table.Post();
    EXPECT_EQ(table.RecordCount(), 2);
}

// Record numbers start at 0. Bof and Eof hold while a record is still current, on the first after
// opening and on the last after Last, so Eof does not mean that nothing is left to read.
TEST_F(TableTest, NavigationLikeARecordNavigator) {
    WriteRecords(3);
    Table table;
    OpenReadOnly(table);
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.Eof());
    table.Next();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_FALSE(table.Bof());
    table.Last();
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(table.Eof());
    table.Next();
    EXPECT_EQ(table.RecNo(), 2);
    table.Prior();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_FALSE(table.Eof());
    table.First();
    table.Prior();
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_TRUE(table.Bof());
    table.MoveTo(2);
    EXPECT_EQ(table.FieldValue(table.RecNo(), 0), 30.0);
    EXPECT_THROW(table.MoveTo(3), TableError);
    EXPECT_THROW(table.FieldText(3, 0), TableError);
    EXPECT_THROW(table.FieldText(0, 24), TableError);
}

// With no records both ends hold at once and RecNo is -1, so RecNo cannot serve as an index until
// RecordCount has been checked.
TEST_F(TableTest, EmptyTableHasNoCurrentRecord) {
    WriteRecords(0);
    Table table;
    OpenReadOnly(table);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.RecNo(), -1);
    EXPECT_TRUE(table.Bof());
    EXPECT_TRUE(table.Eof());
    table.Next();
    EXPECT_EQ(table.RecNo(), -1);
}

TEST_F(TableTest, RefreshSeesRecordsWrittenMeanwhile) {
    WriteRecords(1);
    Table reader;
    OpenReadOnly(reader);
    Table writer;
    OpenResultTable(writer, working_);
    writer.Append();
    writer.SetNumber("VEK", 20);
    writer.Post();
    // Post alone makes the record visible to another opening, with writer still open, but reader
    // keeps its old count until Refresh.
    EXPECT_EQ(reader.RecordCount(), 1);
    reader.Refresh();
    EXPECT_EQ(reader.RecordCount(), 2);
    EXPECT_EQ(reader.FieldValue(1, 0), 20.0);
}

// RecordCount and RecNo answer as for an empty table, so IsOpen is what tells the two apart;
// moving, appending and reading throw.
TEST_F(TableTest, ClosedTableRefusesEverything) {
    Table table;
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.RecNo(), -1);
    EXPECT_THROW(table.Append(), TableError);
    EXPECT_THROW(table.First(), TableError);
    EXPECT_THROW(table.FieldText(0, 0), TableError);
    table.Close();  // closing twice is harmless
}

// Files the table layer refuses; the message names the file and nothing stays open.
struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* message;
};
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the one of TableTest.
class TableRefuses : public TableTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(TableRefuses, WithAClearError) {
    GetParam().make(working_.WorkingFile());
    // Counted after the bad file is made and before the opening, so a difference at the end is a
    // handle the failed opening left behind.
    const int descriptors = test::OpenDescriptorCount();
    Table table;
    try {
        OpenResultTable(table, working_);
        ADD_FAILURE() << "opened";
    } catch (const TableError& e) {
        EXPECT_THAT(e.what(), HasSubstr(working_.WorkingFile().string()));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

std::string TemplateBytes() {
    // Both calls must refer to the same bytes, or begin and end would not form a range.
    return std::string(TableTemplate().begin(), TableTemplate().end());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableRefuses,
    ::testing::Values(
        BadFile{"Missing", [](const auto&) {}, "cannot open the table"},
        BadFile{"Empty", [](const auto& p) { test::WriteFile(p, ""); }, "not a dBase III"},
        BadFile{"Text", [](const auto& p) { test::WriteFile(p, std::string(900, 'x')); },
                "not a dBase III"},
        BadFile{"MoreRecordsInHeaderThanInFile",
                [](const auto& p) {
                    std::string b = TemplateBytes();
                    // Byte 4 is the low byte of the header's record count, so the header claims
                    // two records and 100 bytes are too few for them.
                    b[4] = 2;
                    test::WriteFile(p, b + std::string(100, ' '));
                },
                "fewer records than its header says"},
        BadFile{"NoEndOfDescriptors",
                [](const auto& p) {
                    std::string b = TemplateBytes();
                    // The header takes 32 bytes and each of the 24 descriptors 32 more, so 32 + 24
                    // * 32 = 800 is where the end mark belongs.
                    b[800] = 0;
                    test::WriteFile(p, b);
                },
                "damaged field descriptors"},
        BadFile{"Directory", [](const auto& p) { std::filesystem::create_directory(p); },
                "not a regular file"},
        BadFile{"SymbolicLink",
                [](const auto& p) {
                    // The target is a sound table, so the link alone causes the refusal.
                    test::WriteFile(p.parent_path() / "real", TemplateBytes());
                    std::filesystem::create_symlink(p.parent_path() / "real", p);
                },
                "symbolic link"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vovazed::dbf
