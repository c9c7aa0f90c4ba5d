// The result table file: template bytes, records, number formatting, the table layer and the
// failures of writing.
#include "series/result_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <ctime>
#include <functional>
#include <locale>

#include "file_test_support.h"

namespace vovazed {
namespace {

using test::ScratchDir;
using ::testing::HasSubstr;

// The fields as the file format lays them out: name, length, decimals, displacement.
struct FieldLayout {
    // The displacement counts from the first field and leaves out the flag byte that starts a
    // record.
    const char* name;
    int length, decimals, displacement;
};
// Each displacement is the one before it plus that field's length: VEK takes 0 to 2, HH_ZP starts
// at 3, HS_ZP at 7. The last field ends at 95 + 4 = 99, and the flag byte makes the record 100
// bytes long. Changing a length therefore shifts every later displacement.
constexpr FieldLayout kLayout[] = {
    {"VEK", 3, 0, 0},        {"HH_ZP", 4, 1, 3},     {"HS_ZP", 4, 1, 7},
    {"DS_ZP", 4, 1, 11},     {"N_ZP", 5, 0, 15},     {"G_ZP", 4, 1, 20},
    {"V_KSK_ZP", 4, 0, 24},  {"V_SSK_ZP", 4, 0, 28}, {"V_HBK_ZP", 4, 0, 32},
    {"F_HBK_ZP", 5, 3, 36},  {"HS_HP", 4, 1, 41},    {"DS_HP", 4, 1, 45},
    {"N_HP", 5, 0, 49},      {"G_HP", 4, 1, 54},     {"V_HBK_HP", 4, 0, 58},
    {"BP_HBK_HP", 4, 1, 62}, {"HS_PP", 4, 1, 66},    {"DS_PP", 4, 1, 70},
    {"N_PP", 5, 0, 74},      {"V_HBK_PP", 4, 0, 79}, {"SUM_HBK_PP", 4, 0, 83},
    {"COP_HBK", 4, 0, 87},   {"CBP", 4, 1, 91},      {"CPP", 4, 1, 95},
};

TEST(TableTemplate, HeaderBytes) {
    const auto& t = TableTemplate();
    // Bytes 4 to 7 are the record count, 0 in a template. Bytes 8 and 9 give the header size, low
    // byte first: 0x0321 is 801, that is 32 bytes, 24 descriptors of 32 and one end byte. Bytes 10
    // and 11 give the record length, 0x0064, which is 100.
    const std::uint8_t head[32] = {0x03, 0x62, 0x0B, 0x04, 0, 0, 0, 0, 0x21, 0x03, 0x64,
                                   0,    0,    0,    0,    0, 0, 0, 0, 0,    0,    0,
                                   0,    0,    0,    0,    0, 0, 0, 0, 0x61, 0x05};
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(t[i], head[i]) << "byte " << i;
    // 0x0D closes the list of descriptors. The end mark 0x1A follows at offset 801, where the
    // first record will later start.
    EXPECT_EQ(t[800], 0x0D);
    EXPECT_EQ(t[801], 0x1A);
}

TEST(TableTemplate, FieldDescriptors) {
    const auto& t = TableTemplate();
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        SCOPED_TRACE(kLayout[i].name);
        // The age column comes first, and its descriptor has zeros in three places where the other
        // columns share fixed values.
        const bool age = i == 0;
        // The array starts zeroed, so bytes not set below, the padding after a short name among
        // them, are required to be 0.
        std::array<std::uint8_t, 32> expected{};
        for (std::size_t k = 0; kLayout[i].name[k]; ++k) expected[k] = kLayout[i].name[k];
        expected[11] = 'N';
        expected[12] = static_cast<std::uint8_t>(kLayout[i].displacement);
        expected[14] = age ? 0 : 0x6E;
        expected[15] = age ? 0 : 0x53;
        expected[16] = static_cast<std::uint8_t>(kLayout[i].length);
        expected[17] = static_cast<std::uint8_t>(kLayout[i].decimals);
        expected[20] = age ? 0 : 0x01;
        // Descriptor i starts at 32 + 32 * i. The last one, i = 23, covers 768 to 799 and ends
        // right before the 0x0D at 800.
        for (std::size_t k = 0; k < 32; ++k) EXPECT_EQ(t[32 + 32 * i + k], expected[k]) << k;
    }
}

// Dates as the header stores them: year - 1900, month, day; today's at two moments, so a test
// that runs over midnight still passes.
std::array<int, 3> Today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year already counts from 1900, as the header does, but tm_mon starts at 0 and needs the
    // 1.
    return {tm.tm_year, tm.tm_mon + 1, tm.tm_mday};
}

class ResultTableFile : public ::testing::Test {
  protected:
    // The date is taken before the test writes anything, so a header date is either this one or
    // that of the moment of checking.
    void SetUp() override { before_ = Today(); }
    void ExpectDateIsToday(const std::string& bytes) {
        // The bytes go through unsigned char because a plain char may be signed: from the year
        // 2028 on the stored year is 128 or more and would turn negative.
        const std::array<int, 3> date = {static_cast<unsigned char>(bytes[1]),
                                         static_cast<unsigned char>(bytes[2]),
                                         static_cast<unsigned char>(bytes[3])};
        EXPECT_TRUE(date == before_ || date == Today())
            << date[0] + 1900 << "-" << date[1] << "-" << date[2];
    }
    // A file with `count` records and nothing else: header, records, one 0x1A.
    void ExpectComplete(const std::string& bytes, int count) {
        // With 35 records this is 801 + 3500 + 1 = 4302. A wrong size stops the helper here,
        // before it cuts and indexes the bytes.
        ASSERT_EQ(bytes.size(), 801u + 100u * static_cast<unsigned>(count) + 1u);
        EXPECT_EQ(test::LittleEndian(bytes, 4, 4), static_cast<unsigned>(count));
        // The descriptors must equal the template's. The first 32 bytes are left out, since the
        // date and the record count in them change.
        EXPECT_EQ(bytes.substr(32, 800 - 32),
                  std::string(TableTemplate().begin() + 32, TableTemplate().begin() + 800));
        // The first byte of a record is its deletion flag, and a blank means that the record is in
        // use.
        for (int r = 0; r < count; ++r) EXPECT_EQ(bytes[801 + 100 * r], ' ') << "record " << r;
        // Finding the first 0x1A at the last byte proves that there is just one. The search skips
        // the header, where the value 26 can be legitimate, for instance as the day or the record
        // count.
        EXPECT_EQ(bytes.find('\x1A', 801), bytes.size() - 1);
        ExpectDateIsToday(bytes);
    }

    // Members are initialised in the order of their declaration, so dir_ must stay above working_,
    // which takes its path.
    ScratchDir dir_;
    WorkingDirectory working_{dir_.Path()};
    std::array<int, 3> before_{};
};

TEST_F(ResultTableFile, TemplateIsWrittenByteForByteOverAnyOldFile) {
    // The old content is longer than the 802 bytes of the template, so a file that is overwritten
    // but not cut to size would show a tail of "x".
    test::WriteFile(working_.WorkingFile(), std::string(5000, 'x'));
    WriteTableTemplate(working_);
    EXPECT_EQ(test::ReadFile(working_.WorkingFile()),
              std::string(TableTemplate().begin(), TableTemplate().end()));
}

// One row with a value of every shape: below 1, below 10, rounded up and down, whole numbers.
SeriesGrid OneRowGrid() {
    SeriesGrid g;
    // The values stand in column order, the same as in kLayout, and the record text below has one
    // piece for each.
    const double row[kColumnCount] = {5,    3.24,    2.16, 1.0, 12000, 4.56, 12.4, 10.6,
                                      8.2,  0.53249, 2.3,  1.2, 9800,  3.9,  7,    0,
                                      1.76, 0.8,     2200, 1.2, 1.2,   8.2,  0,    1.64};
    for (int c = 0; c < kColumnCount; ++c) g(0, c) = row[c];
    return g;
}
const std::string kOneRowRecord = std::string(" ") + "  5" + " 3.2" + " 2.2" + " 1.0" + "12000" +
                                  " 4.6" + "  12" + "  11" + "   8" + "0.532" + " 2.3" + " 1.2" +
                                  " 9800" + " 3.9" + "   7" + " 0.0" + " 1.8" + " 0.8" + " 2200" +
                                  "   1" + "   1" + "   8" + " 0.0" + " 1.6";

// Switches the C and C++ locales for the lifetime of the object.
class LocaleScope {
  public:
    explicit LocaleScope(const std::string& name) {
        // An empty name leaves the locale alone and active() false, which the test reads as the
        // plain case.
        if (name.empty()) return;
        active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        // std::locale throws for a name the system does not know, so it is built after setlocale
        // has accepted the name.
        if (active_) std::locale::global(std::locale(name.c_str()));
    }
    // The destructor also runs when an ASSERT or a skip leaves the test early, so a comma locale
    // cannot leak into later tests.
    ~LocaleScope() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    bool active() const { return active_; }

  private:
    bool active_ = false;
};

// The numbers are written with "." also where the user's locale has a decimal comma, as in a
// program that takes its number format from the user's settings.
class OneRecordFile : public ResultTableFile, public ::testing::WithParamInterface<const char*> {};

// Both parameters expect the same bytes. The locale stays switched while the table is written, and
// the result is compared with a text that has points throughout.
TEST_P(OneRecordFile, HoldsTheRecordExactly) {
    LocaleScope locale(GetParam());
    if (*GetParam()) {
        if (!locale.active())
            GTEST_SKIP() << "locale " << GetParam()
                         << " is not installed (scripts/install-deps.sh generates it)";
        // The probe shows that printf really writes a comma now. Without it the test could pass
        // under a locale that changes nothing.
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.2f", 12.5);
        ASSERT_STREQ(probe, "12,50") << "the locale does not use a decimal comma";
    }
    // This checks the expected text itself: one flag byte and 99 bytes of fields.
    ASSERT_EQ(kOneRowRecord.size(), 100u);
    WriteTableTemplate(working_);
    dbf::Table table;
    OpenResultTable(table, working_);
    AppendSeriesRecords(table, OneRowGrid(), 1);
    table.Close();
    const std::string bytes = test::ReadFile(working_.WorkingFile());
    ExpectComplete(bytes, 1);
    EXPECT_EQ(bytes.substr(801, 100), kOneRowRecord);
}

INSTANTIATE_TEST_SUITE_P(Locales, OneRecordFile, ::testing::Values("", "sk_SK.UTF-8"),
                         [](const auto& info) {
                             // Test names may hold letters and digits, so the locale name with its
                             // dot and hyphen cannot serve as one.
                             return std::string(*info.param ? "DecimalComma" : "CLocale");
                         });

SeriesGrid SpruceSeries() {
    RunRequest request;
    request.species = 1;  // Smrek
    request.siteIndex = 30;
    request.startAge = 5;
    // The full count gives ages from 5 in steps of 5 up to 5 + 5 * 34 = 175, which still fits the
    // three digits of the age field.
    request.periodCount = kMaxPeriods;
    request.stockingLevel = RunStockingLevel(request.species, false, 0);
    return ComputeSeries(GrowthModel(), request);
}

TEST_F(ResultTableFile, ThirtyFiveRecordsMake4302Bytes) {
    // This one call does the work of template, opening and appending, and takes a file path in
    // place of the working directory.
    WriteResultTableFile(working_.WorkingFile(), SpruceSeries(), 35);
    const std::string bytes = test::ReadFile(working_.WorkingFile());
    ExpectComplete(bytes, 35);
    EXPECT_EQ(bytes.size(), 4302u);
    dbf::Table table;
    // Read-only is set before opening, as the test just reads the ages back.
    table.SetReadOnly(true);
    OpenResultTable(table, working_);
    for (int r = 0; r < 35; ++r) EXPECT_EQ(table.FieldValue(r, kVEK), 5 + 5 * r);
}

// The file is read while the table is still open, so Post itself must have written the record, the
// new count and the moved end mark. A program that stops between two records then leaves a
// complete table.
TEST_F(ResultTableFile, HeaderAndEndMarkAreUpToDateAfterEveryRecord) {
    WriteTableTemplate(working_);
    dbf::Table table;
    OpenResultTable(table, working_);
    const SeriesGrid grid = SpruceSeries();
    for (int r = 0; r < 3; ++r) {
        table.Append();
        // The column is named "Vek" here and "VEK" in the file, so the lookup by name ignores
        // case. The other fields are left unset, and the record still has to keep its full length.
        table.SetNumber("Vek", grid(r, kVEK));
        table.Post();
        ExpectComplete(test::ReadFile(working_.WorkingFile()), r + 1);
    }
}

TEST_F(ResultTableFile, NextRunStartsFromTheEmptyTemplate) {
    WriteResultTableFile(working_.WorkingFile(), SpruceSeries(), 35);
    // The second run is much shorter: the file must shrink from 4302 to 902 bytes, with none of
    // the 35 old records left behind.
    WriteResultTableFile(working_.WorkingFile(), OneRowGrid(), 1);
    const std::string bytes = test::ReadFile(working_.WorkingFile());
    ExpectComplete(bytes, 1);
    EXPECT_EQ(bytes.substr(801, 100), kOneRowRecord);
}

struct FormatCase {
    double value;
    int length, decimals;
    const char* text;
};
// GoogleTest finds this function by the argument's type and uses it to print a failing case,
// instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value << " in " << c.length << "." << c.decimals;
}

class NumericField : public ::testing::TestWithParam<FormatCase> {};

// Rounding comes first and the width is tested on the rounded text. 99.96 with one decimal is
// "100.0", five characters for a field of four, so it drops to " 100". 9999.5001 rounds to
// "10000", has no decimals left to give up and becomes stars. -0.01 rounds to zero and loses its
// sign.
TEST_P(NumericField, IsTheValueRoundedOrStars) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(dbf::FormatNumericField(c.value, c.length, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumericField,
                         ::testing::Values(
                             // Values that fit: right-aligned, exactly the decimals, "." always.
                             FormatCase{0.53249, 5, 3, "0.532"},
                             FormatCase{0.0005001, 5, 3, "0.001"}, FormatCase{4.56, 4, 1, " 4.6"},
                             FormatCase{12.34, 4, 1, "12.3"}, FormatCase{99.94, 4, 1, "99.9"},
                             FormatCase{5, 3, 0, "  5"}, FormatCase{175, 3, 0, "175"},
                             FormatCase{99999, 5, 0, "99999"}, FormatCase{1234.4, 4, 0, "1234"},
                             FormatCase{0, 4, 1, " 0.0"}, FormatCase{-1.54, 4, 1, "-1.5"},
                             FormatCase{-0.01, 4, 1, " 0.0"},
                             // Too wide: fewer decimals while the integer part fits ...
                             FormatCase{99.96, 4, 1, " 100"}, FormatCase{100.2, 4, 1, " 100"},
                             FormatCase{123.4, 4, 1, " 123"}, FormatCase{12.3456, 5, 3, "12.35"},
                             FormatCase{123.456, 5, 3, "123.5"}, FormatCase{-12.34, 4, 1, " -12"},
                             // ... otherwise all stars, never a different number.
                             FormatCase{12345, 4, 1, "****"}, FormatCase{9999.5001, 4, 0, "****"},
                             FormatCase{10000, 4, 0, "****"}, FormatCase{123456, 5, 0, "*****"},
                             FormatCase{1e300, 4, 1, "****"}, FormatCase{-1000, 4, 0, "****"},
                             FormatCase{std::nan(""), 4, 1, "****"},
                             FormatCase{HUGE_VAL, 3, 0, "***"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ResultTableFile, ValuesTooWideKeepTheRecordAt100Bytes) {
    // Four cells of the ordinary row are replaced by values too wide for their fields, so the
    // neighbours show whether anything shifted.
    SeriesGrid g = OneRowGrid();
    g(0, kDS_ZP) = 100.2;  // a mean diameter above 99.9 cm at a high age
    g(0, kG_ZP) = 99.96;
    // Five integer digits cannot fit a field of four, whatever is done with the decimals.
    g(0, kV_HBK_ZP) = 12345.6;
    g(0, kF_HBK_ZP) = 12.3456;
    WriteResultTableFile(working_.WorkingFile(), g, 1);
    ExpectComplete(test::ReadFile(working_.WorkingFile()), 1);
    dbf::Table table;
    OpenResultTable(table, working_);
    EXPECT_EQ(table.FieldText(0, kDS_ZP), " 100");
    EXPECT_EQ(table.FieldText(0, kG_ZP), " 100");
    EXPECT_EQ(table.FieldText(0, kV_HBK_ZP), "****");
    // Stars read back as NaN, so a value that did not fit cannot be mistaken for 0.
    EXPECT_TRUE(std::isnan(table.FieldValue(0, kV_HBK_ZP)));
    EXPECT_EQ(table.FieldText(0, kF_HBK_ZP), "12.35");
    // An untouched field before the wide ones still reads as it did in the ordinary row.
    EXPECT_EQ(table.FieldText(0, kHH_ZP), " 3.2");
}

// A grid with a value in every cell, each with more decimals than its field keeps and an
// integer part that fits.
SeriesGrid FilledGrid() {
    SeriesGrid g;
    // Column 0 holds the ages from here on, which is why the loop below starts at column 1.
    InitialiseGrid(g, 5);
    for (int r = 0; r < kMaxPeriods; ++r)
        for (int c = 1; c < kColumnCount; ++c) {
            const FieldInfo& f = kFields[static_cast<std::size_t>(c)];
            // A field with decimals gives up one more place for the point: length 4 with 1 decimal
            // leaves 2 digits, length 5 with 3 leaves 1, and length 4 without decimals keeps 4.
            const int integerDigits = f.length - (f.decimals > 0 ? f.decimals + 1 : 0);
            // Multiples of this irrational factor, taken modulo 1, spread over 0 to 1 without a
            // visible pattern, and they are the same in each run.
            const double fraction = std::fmod((r * kColumnCount + c) * 0.6180339887498949, 1.0);
            // With 2 integer digits the value stays below 99, so even after rounding up it fits
            // and cannot lose decimals or turn to stars.
            g(r, c) = fraction * (std::pow(10.0, integerDigits) - 1);
        }
    return g;
}

// An independent dBase reader finds every value of the grid, rounded to its field's decimals.
class DbfreadReadsBack : public ResultTableFile,
                         public ::testing::WithParamInterface<SeriesGrid (*)()> {};

TEST_P(DbfreadReadsBack, EveryValueRoundedToItsField) {
    // The parameter is a function, so the grid is computed when the test runs and not while the
    // tests are being registered.
    const SeriesGrid grid = GetParam()();
    WriteResultTableFile(working_.WorkingFile(), grid, kMaxPeriods);
    const test::DbfContents dbf = test::ReadWithDbfread(working_.WorkingFile());
    // The counts must match before the loop indexes both lists.
    ASSERT_EQ(dbf.fields.size(), std::size(kLayout));
    for (std::size_t c = 0; c < std::size(kLayout); ++c) {
        EXPECT_EQ(dbf.fields[c].name, kLayout[c].name);
        EXPECT_EQ(dbf.fields[c].type, 'N');
        EXPECT_EQ(dbf.fields[c].length, kLayout[c].length);
        EXPECT_EQ(dbf.fields[c].decimals, kLayout[c].decimals);
    }
    const std::array<int, 3> date = {dbf.year - 1900, dbf.month, dbf.day};
    EXPECT_TRUE(date == before_ || date == Today()) << dbf.year << "-" << dbf.month;
    ASSERT_EQ(dbf.records.size(), static_cast<std::size_t>(kMaxPeriods));
    for (int r = 0; r < kMaxPeriods; ++r) {
        ASSERT_EQ(dbf.records[r].size(), std::size(kLayout));
        for (int c = 0; c < kColumnCount; ++c) {
            SCOPED_TRACE(std::string(kLayout[c].name) + " of record " + std::to_string(r));
            // A field that the reader finds blank has no value, and the next line dereferences it.
            ASSERT_TRUE(dbf.records[r][c].has_value());
            const double read = *dbf.records[r][c];
            const double scale = std::pow(10.0, kLayout[c].decimals);
            // Scaled by its decimals the value must be a whole number: 12.3 * 10 is 123. The small
            // tolerance covers binary fractions.
            EXPECT_NEAR(read * scale, std::round(read * scale), 1e-6);  // at most its decimals
            // Correct rounding is off by at most half a unit of the last place, 0.05 with one
            // decimal and 0.0005 with three.
            EXPECT_LE(std::abs(read - grid(r, c)), 0.5 / scale + 1e-9) << grid(r, c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, DbfreadReadsBack, ::testing::Values(&SpruceSeries, &FilledGrid),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "SpruceSeries" : "FilledGrid");
                         });

TEST(WorkingDirectoryTest, AbsoluteWithoutTrailingSeparator) {
    // For the root the separator is the whole path and has to stay, and joining the file name must
    // not double it.
    EXPECT_EQ(WorkingDirectory("/").Directory(), "/");
    EXPECT_EQ(WorkingDirectory("/").WorkingFile(), "/RAST_RAD.DBF");
    EXPECT_EQ(WorkingDirectory("/tmp/a/").WorkingFile(), "/tmp/a/RAST_RAD.DBF");
    EXPECT_EQ(WorkingDirectory("/tmp/./a/../b").WorkingFile(), "/tmp/b/RAST_RAD.DBF");
    // A relative directory is completed with the current one, so the path stays absolute.
    EXPECT_EQ(WorkingDirectory("sub").WorkingFile(),
              std::filesystem::current_path() / "sub" / "RAST_RAD.DBF");
    EXPECT_EQ(WorkingDirectory::Current().Directory(), std::filesystem::current_path());
}

// Several error numbers share a text: a read-only file system reads like a missing permission, and
// a file over its size limit like a full disk. A number without a text of its own is shown as it
// is.
TEST(InOutErrorTextTest, StandardTexts) {
    EXPECT_EQ(InOutErrorText(EACCES), "File access denied");
    EXPECT_EQ(InOutErrorText(EROFS), "File access denied");
    EXPECT_EQ(InOutErrorText(ENOSPC), "Disk full");
    EXPECT_EQ(InOutErrorText(EFBIG), "Disk full");
    EXPECT_EQ(InOutErrorText(ENOENT), "File not found");
    EXPECT_EQ(InOutErrorText(EMFILE), "Too many open files");
    EXPECT_EQ(InOutErrorText(EIO), "I/O error 5");
}

// Where the template cannot be written. Every case also proves that nothing was written
// elsewhere and that no descriptor stays open.
struct TemplateFailure {
    const char* name;
    // Prepares the scratch directory and returns the working directory to use.
    std::function<std::filesystem::path(const ScratchDir&)> setUp;
    // The whole text is compared, so it must be exactly what InOutErrorText gives for the error.
    const char* message;
    const char* skipReason;  // when the case cannot be shown on this machine, or nullptr
};
void PrintTo(const TemplateFailure& c, std::ostream* os) {
    *os << c.name;
}

class TemplateWriteFails : public ::testing::TestWithParam<TemplateFailure> {};

TEST_P(TemplateWriteFails, WithTheStandardText) {
    const TemplateFailure& c = GetParam();
    if (c.skipReason) GTEST_SKIP() << c.skipReason;
    ScratchDir dir;
    // This file is the witness: cases use it as a link target or in place of a directory, and its
    // content must survive.
    test::WriteFile(dir / "other", "keep");
    const WorkingDirectory working(c.setUp(dir));
    // Counted after the set-up, so a difference at the end can come just from the attempt to
    // write.
    const int descriptors = test::OpenDescriptorCount();
    try {
        WriteTableTemplate(working);
        // Reaching this line means that the write went through, which would otherwise pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    EXPECT_EQ(test::ReadFile(dir / "other"), "keep");
    // The dangling link points to this name, and opening the file through the link with creation
    // allowed would make it appear.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

// Returns the reason to skip when running as root and null otherwise, the form that skipReason
// expects.
const char* UnlessRoot(const char* reason) {
    return ::geteuid() == 0 ? reason : nullptr;
}
const char* UnlessExists(const char* path) {
    return std::filesystem::exists(path) ? nullptr : "there is no /sys on this machine";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateWriteFails,
    ::testing::Values(
        TemplateFailure{"MissingDirectory", [](const ScratchDir& d) { return d / "missing"; },
                        "File not found", nullptr},
        TemplateFailure{"DirectoryUnderARegularFile",
                        [](const ScratchDir& d) { return d / "other" / "sub"; }, "File not found",
                        nullptr},
        TemplateFailure{"ReadOnlySystemDirectory",
                        [](const ScratchDir&) { return std::filesystem::path("/sys"); },
                        "File access denied", UnlessExists("/sys")},
        TemplateFailure{"DirectoryWithoutWritePermission",
                        [](const ScratchDir& d) {
                            // Mode 0555 allows listing and entering the directory but no new file
                            // in it.
                            std::filesystem::create_directory(d / "locked");
                            ::chmod((d / "locked").c_str(), 0555);
                            return d / "locked";
                        },
                        "File access denied",
                        UnlessRoot("permission bits do not stop root; the read-only system "
                                   "directory case shows the same error")},
        TemplateFailure{"WorkingFileIsALinkToAnotherFile",
                        [](const ScratchDir& d) {
                            // Writing through the link would replace the content of "other", so
                            // the link itself has to be refused.
                            std::filesystem::create_symlink(d / "other", d / "RAST_RAD.DBF");
                            return d.Path();
                        },
                        "File access denied", nullptr},
        TemplateFailure{"WorkingFileIsADanglingLink",
                        [](const ScratchDir& d) {
                            std::filesystem::create_symlink(d / "nowhere", d / "RAST_RAD.DBF");
                            return d.Path();
                        },
                        "File access denied", nullptr},
        TemplateFailure{"WorkingFileIsADirectory",
                        [](const ScratchDir& d) {
                            // The name is taken by a directory, which cannot be opened for
                            // writing.
                            std::filesystem::create_directory(d / "RAST_RAD.DBF");
                            return d.Path();
                        },
                        "File access denied", nullptr},
        TemplateFailure{"WorkingFileIsAPipe",
                        [](const ScratchDir& d) {
                            ::mkfifo((d / "RAST_RAD.DBF").c_str(), 0666);
                            // Opening a pipe for writing normally waits for a reader, and none
                            // comes here. The write must therefore fail with an error and not
                            // hang.
                            return d.Path();
                        },
                        "File access denied", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTableFile, TemplateOnAFileThatCannotGrowIsDiskFull) {
    // 500 bytes are fewer than the 802 of the template, so the write breaks off inside the header.
    const test::ChildResult result =
        test::WithFileSizeLimit(500, [&] { WriteTableTemplate(working_); });
    EXPECT_EQ(result.message, "Disk full");
    EXPECT_EQ(result.leakedDescriptors, 0);
}

// A run that fails part-way (its files cannot grow, as on a full disk) leaves the old table
// as it was and no temporary file beside it.
TEST_F(ResultTableFile, RecordsThatCannotBeWrittenKeepTheOldTable) {
    WriteResultTableFile(working_.WorkingFile(), SpruceSeries(), 35);
    const std::string old = test::ReadFile(working_.WorkingFile());
    // The limit is 1151 bytes. The header and three records take 801 + 300 = 1101, and the fourth
    // would end at 1201, so it is the first that fails.
    const test::ChildResult result = test::WithFileSizeLimit(801 + 3 * 100 + 50, [&] {
        // The failing run writes another grid than the old table holds, so any byte of it that
        // reached the old file would show in the comparison.
        WriteResultTableFile(working_.WorkingFile(), FilledGrid(), 35);
    });
    // Records are counted from 1 in the message, and it names the final file, not the temporary
    // one that was being written.
    EXPECT_THAT(result.message, HasSubstr("cannot write record 4"));
    EXPECT_THAT(result.message, HasSubstr(working_.WorkingFile().string()));
    EXPECT_EQ(result.leakedDescriptors, 0);
    EXPECT_EQ(test::ReadFile(working_.WorkingFile()), old);
    EXPECT_EQ(test::DirectoryEntries(dir_.Path()), std::vector<std::string>{"RAST_RAD.DBF"});
}

TEST_F(ResultTableFile, AppendTakesZeroTo35Rows) {
    WriteTableTemplate(working_);
    dbf::Table table;
    OpenResultTable(table, working_);
    // 36 is one more than the grid has rows, so it must be refused before any cell is read.
    EXPECT_THROW(AppendSeriesRecords(table, OneRowGrid(), 36), dbf::TableError);
    EXPECT_THROW(AppendSeriesRecords(table, OneRowGrid(), -1), dbf::TableError);
    // Zero rows is a valid request that adds nothing. The count of 0 afterwards also proves that
    // the two refused calls left no record behind.
    AppendSeriesRecords(table, OneRowGrid(), 0);
    EXPECT_EQ(table.RecordCount(), 0);
}

}  // namespace
}  // namespace vovazed
