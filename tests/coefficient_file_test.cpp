/*
 * Checks how coefficient text and coefficient files are accepted and refused. Block builds data
 * lines that the parser tests join to a header, either to read values back from the resulting
 * table or to break one rule at a time. The two parameterized suites pair an input with the
 * message expected in a CoefficientFileError, one for text handed to ParseCoefficients and one for
 * paths handed to LoadCoefficientFile. In the second suite each case creates its own file-system
 * object inside a scratch directory just before the load.
 */
#include "model/coefficient_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "file_test_support.h"

namespace vovazed {
namespace {

using ::testing::HasSubstr;

// A complete block for an owner code: value k * scale for k = 1 .. size.
std::string Block(int code, int size, double scale = 1.0, int skipK = 0) {
    // std::to_string writes a double with six decimals, so Block(9, 54) starts with
    // "9,1,1.000000"; a test below searches for exactly that text. The default skipK of 0 leaves
    // nothing out because k starts at 1.
    std::string text;
    for (int k = 1; k <= size; ++k)
        if (k != skipK)
            text += std::to_string(code) + "," + std::to_string(k) + "," +
                    std::to_string(k * scale) + "\n";
    return text;
}

TEST(CoefficientFile, GoodFileReplacesAndAddsBlocks) {
    // Mixes what the parser has to tolerate: a UTF-8 byte order mark, a comment before the header,
    // a blank line, a comment between blocks and one CRLF line ending among LF ones.
    const std::string text = "\xEF\xBB\xBF# test data\ncode,k,value\n\n" + Block(7, 54, 0.5) +
                             "# spruce replaced\r\n" + Block(1, 96, 2.0);
    const CoefficientTable table = ParseCoefficients(text, "koeficienty.csv");
    EXPECT_TRUE(table.CanCompute(7));
    // No line of the text carries code 3, so its block must not count as available.
    EXPECT_FALSE(table.CanCompute(3));
    // Blocks are indexed from 1 like k in the file, so the last value of code 7 is 54 * 0.5 = 27.
    EXPECT_EQ(table.BlockOf(7)[54], 27.0);
    // Code 2 has no lines of its own here and reads the block given for code 1: 96 * 2.0 = 192.
    // The error cases below show that a file may not list code 2 directly.
    EXPECT_EQ(table.BlockOf(2)[96], 192.0);
    // Within this text only k = 1 of code 7 has the value 0.5, which ties the flat element number
    // 523 to that entry.
    EXPECT_EQ(table.Element(523), 0.5);
}

TEST(CoefficientFile, ParsesScientificAndSignedValues) {
    std::string text = "code,k,value\n" + Block(9, 54);
    // The 12 is the length of the text being replaced, not of the new text. If Block changed its
    // number format, find would return npos and replace would throw std::out_of_range, so the test
    // cannot quietly go on with unmodified input.
    text.replace(text.find("9,1,1.000000"), 12, "9,1,-1.5e-05");
    // Blanks around each field and a leading plus sign are accepted. std::from_chars takes neither
    // by itself, so the parser has to deal with both before converting.
    text.replace(text.find("9,2,2.000000"), 12, " 9 , 2 , +3 ");
    const CoefficientTable table = ParseCoefficients(text, "f.csv");
    EXPECT_EQ(table.BlockOf(9)[1], -1.5e-05);
    EXPECT_EQ(table.BlockOf(9)[2], 3.0);
}

struct BadInput {
    const char* what;
    std::string text;
    // Errors about the whole file, such as an empty one, have no line number and give the file
    // name alone.
    std::string where;   // "file:line"
    std::string reason;  // fragment of the message
};

class CoefficientFileErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(CoefficientFileErrors, NameFileLineAndReasonAndApplyNothing) {
    const BadInput& bad = GetParam();
    try {
        ParseCoefficients(bad.text, "koeficienty.csv");
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below does not see it. An exception of another type escapes the handler and is reported
        // by the framework as a failure.
        FAIL() << "accepted: " << bad.what;
    } catch (const CoefficientFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(bad.where + ": "));
        EXPECT_THAT(e.what(), HasSubstr(bad.reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoefficientFileErrors,
    ::testing::Values(
        BadInput{"no header", Block(7, 54), "koeficienty.csv:1", "header"},
        BadInput{"empty file", "", "koeficienty.csv", "the file is empty"},
        BadInput{"only comments", "# nothing\n\n", "koeficienty.csv", "no header line"},
        BadInput{"unknown code", "code,k,value\n5,1,1.0\n", "koeficienty.csv:2",
                 "unknown species code 5"},
        BadInput{"code 2 owns no block", "code,k,value\n2,1,1.0\n", "koeficienty.csv:2",
                 "unknown species code 2"},
        BadInput{"k too large", "code,k,value\n7,55,1.0\n", "koeficienty.csv:2", "out of range"},
        BadInput{"k zero", "code,k,value\n7,0,1.0\n", "koeficienty.csv:2", "out of range"},
        BadInput{"duplicate", "code,k,value\n" + Block(7, 54) + "7,3,1.0\n", "koeficienty.csv:56",
                 "duplicate"},
        BadInput{"unparsable", "code,k,value\n7,1,1,5\n", "koeficienty.csv:2", "4"},
        BadInput{"comma decimal", "code,k,value\n7,1,\"1,5\"\n", "koeficienty.csv:2", "fields"},
        BadInput{"text value", "code,k,value\n7,1,abc\n", "koeficienty.csv:2", "not a number"},
        BadInput{"trailing junk", "code,k,value\n7,1,1.5x\n", "koeficienty.csv:2", "not a number"},
        BadInput{"infinite", "code,k,value\n7,1,inf\n", "koeficienty.csv:2", "not finite"},
        BadInput{"nan", "code,k,value\n7,1,nan\n", "koeficienty.csv:2", "not finite"},
        BadInput{"overflow", "code,k,value\n7,1,1e999\n", "koeficienty.csv:2", "overflows"},
        BadInput{"underflow", "code,k,value\n7,1,1e-400\n", "koeficienty.csv:2",
                 "\"1e-400\" is too small in magnitude for a number (underflows); write 0"},
        BadInput{"underflow of a long fraction", "code,k,value\n7,1,0.000001e-320\n",
                 "koeficienty.csv:2", "underflows"},
        BadInput{"overflow with a negative exponent",
                 "code,k,value\n7,1,1" + std::string(400, '0') + "e-10\n", "koeficienty.csv:2",
                 "overflows"},
        BadInput{"line too long", "code,k,value\n7,1," + std::string(5000, '1') + "\n",
                 "koeficienty.csv:2", "longer than 4096 characters"},
        BadInput{"code not a number", "code,k,value\nx,1,1\n", "koeficienty.csv:2",
                 "not an integer"},
        BadInput{"incomplete block", "code,k,value\n" + Block(6, 137, 1.0, 17), "koeficienty.csv:2",
                 "k = 17 is missing"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "k too large"
        // becomes "k_too_large". Two descriptions that differ only in punctuation would collide,
        // and names must be unique within the suite.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Quoted input is cut and escaped: a terminal never receives its control sequences and a
// message never grows with the input.
TEST(CoefficientFile, MessagesCutAndEscapeQuotedInput) {
    // The value holds an ESC and a BEL byte; the expected message shows them as the visible text
    // \x1B and \x07.
    const std::string escape = "code,k,value\n3,1,\x1B]0;X\x07\n";
    try {
        ParseCoefficients(escape, "f.csv");
        FAIL();
    } catch (const CoefficientFileError& e) {
        EXPECT_EQ(std::string(e.what()), "f.csv:2: value \"\\x1B]0;X\\x07\" is not a number");
    }
    // The line is 4 + 4000 + 1 = 4005 characters, just under the 4096 limit, so it fails as a bad
    // number and not as a long line. The message keeps 60 characters of the value and marks the
    // cut with an ellipsis.
    const std::string huge = "code,k,value\n3,1," + std::string(4000, '7') + "x\n";
    try {
        ParseCoefficients(huge, "f.csv");
        FAIL();
    } catch (const CoefficientFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "f.csv:2: value \"" + std::string(60, '7') + "…\" is not a number");
    }
    // A bad header is quoted too. Here just the bound on the length and the absence of a raw ESC
    // byte are checked, so the wording may change freely.
    const std::string header = std::string(3000, 'h') + "\x1B[2J\n";
    try {
        ParseCoefficients(header, "f.csv");
        FAIL();
    } catch (const CoefficientFileError& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u);
        EXPECT_EQ(std::string(e.what()).find('\x1B'), std::string::npos);
    }
}

// What is not a regular coefficient file of a sane size is refused at once, naming the file:
// no hang on a pipe, no endless read of a device, no reading a huge file into memory.
struct UnusableFile {
    // Used unchanged as the test name, so it must hold only letters, digits and underscores.
    const char* name;
    std::function<std::string(const test::ScratchDir&)> make;  // the path to load
    std::string reason;
};

class CoefficientFileRefused : public ::testing::TestWithParam<UnusableFile> {};

TEST_P(CoefficientFileRefused, WithAPlainReasonNamingTheFile) {
    const test::ScratchDir dir;
    // The object is created here, when the case runs, and not when the parameters are registered.
    const std::string path = GetParam().make(dir);
    try {
        LoadCoefficientFile(path);
        FAIL() << "loaded";
    } catch (const CoefficientFileError& e) {
        // The whole message is compared, so the path must appear exactly as it was passed in.
        EXPECT_EQ(std::string(e.what()), path + ": " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoefficientFileRefused,
    ::testing::Values(
        UnusableFile{"Pipe",
                     [](const test::ScratchDir& d) {
                         // Nothing ever opens the other end. A plain blocking open for reading
                         // would wait for a writer for ever, so the kind of file must be found out
                         // without such an open.
                         const auto p = d / "fifo.csv";
                         ::mkfifo(p.c_str(), 0666);
                         return p.string();
                     },
                     "is not a regular file (a pipe, socket or device); give a coefficient file"},
        UnusableFile{"EndlessDevice",
                     [](const test::ScratchDir&) { return std::string("/dev/zero"); },
                     "is not a regular file (a pipe, socket or device); give a coefficient file"},
        UnusableFile{"Folder", [](const test::ScratchDir& d) { return d.Path().string(); },
                     "is a folder, not a coefficient file"},
        UnusableFile{"Missing", [](const test::ScratchDir& d) { return (d / "none.csv").string(); },
                     "no such file"},
        UnusableFile{"Empty",
                     [](const test::ScratchDir& d) {
                         test::WriteFile(d / "empty.csv", "");
                         return (d / "empty.csv").string();
                     },
                     "the file is empty; expected the header \"code,k,value\""},
        UnusableFile{"SparseTwoGiB",
                     [](const test::ScratchDir& d) {
                         const auto p = d / "huge.csv";
                         // A valid header makes the size the only reason left for the refusal.
                         test::WriteFile(p, "code,k,value\n");
                         // 2ull << 30 is 2 GiB, far over the 16 MiB limit. Growing the file this
                         // way normally takes no disk space on file systems that support holes.
                         std::filesystem::resize_file(p, 2ull << 30);
                         return p.string();
                     },
                     "is larger than 16 MiB; a coefficient file has a few kB"},
        UnusableFile{"NameTooLong",
                     [](const test::ScratchDir& d) { return (d / std::string(300, 'k')).string(); },
                     "the file name is too long"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoefficientFile, LoadsFromDiskAndNamesAnUnreadableFile) {
    const auto path = std::filesystem::temp_directory_path() / "vovazed_coefficients_test.csv";
    {
        // The inner scope closes the stream, which flushes the data to disk before the load below
        // reads it.
        std::ofstream out(path);
        out << "code,k,value\n" << Block(10, 54);
    }
    EXPECT_TRUE(LoadCoefficientFile(path.string()).CanCompute(10));
    // The same path is loaded again once the file is gone, so the second load must fail and name
    // it.
    std::filesystem::remove(path);
    try {
        LoadCoefficientFile(path.string());
        FAIL();
    } catch (const CoefficientFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(path.string()));
    }
}

}  // namespace
}  // namespace vovazed
