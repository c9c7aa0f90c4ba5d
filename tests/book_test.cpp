// vovazed-ider-cli book: every offered site index of a species in one CSV or one PDF.
#include "cli/book_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

#include "cli/series_command.h"
#include "cli/subcommands.h"
#include "file_test_support.h"
#include "model/coefficient_file.h"
#include "series/csv_export.h"

namespace vovazed::cli {
namespace {

using ::testing::HasSubstr;

// Splits at CRLF only, so a lone "\n" stays inside its line. The last line needs its CRLF too:
// "a\r\nb\r\n" gives "a" and "b", while "a\r\nb" gives only "a" and a reported failure, since
// start then stops short of the end of the text. EXPECT is used because ASSERT cannot return from
// a function that has a result.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// The species is passed on as the --species argument, so it may be a name or a code in digits. The
// level is the one the rows must have been computed with, whether it comes from the options or
// from the default of the species.
struct BookCase {
    friend void PrintTo(const BookCase& c, std::ostream* os) { *os << c.species; }
    std::string species;
    std::vector<std::string> options;
    StockingLevel level;
    std::vector<int> siteIndices;
    std::vector<std::string> metadata;  // the lines before the header
};

class BookCsvTest : public ::testing::TestWithParam<BookCase> {};

// Each site index's rows are the single series' export rows with the site index in front.
TEST_P(BookCsvTest, HoldsTheSeriesOfEveryOfferedSiteIndex) {
    const BookCase& c = GetParam();
    test::ScratchDir dir;
    const std::string path = (dir / "book.csv").string();
    std::vector<std::string> args = {"book",
                                     "--species",
                                     c.species,
                                     "--csv",
                                     path,
                                     "--coefficients",
                                     VOVAZED_TEST_DATA "/test_blocks.csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::ostringstream out, err;
    ASSERT_EQ(cli::Run(args, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "");
    const std::string csv = test::ReadFile(path);
    // The file opens with the three bytes of the UTF-8 byte order mark. They are cut off before
    // splitting, or the first metadata line would never compare equal.
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = Lines(csv.substr(3));
    const std::size_t header = c.metadata.size();
    // For Smrek this is 4 metadata lines, 1 header and 16 site indices of kMaxPeriods rows each.
    // It has to be an ASSERT, because the iterators and indices below rely on the count.
    ASSERT_EQ(lines.size(), header + 1 + c.siteIndices.size() * kMaxPeriods);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + header), c.metadata);

    // Empty options stand for the decimal point. This holds as long as each case that has options
    // includes --decimal-comma; a case with --level alone would need another way to tell the mark.
    const DecimalMark mark = c.options.empty() ? DecimalMark::kPoint : DecimalMark::kComma;
    const char sep = CsvSeparator(mark);
    // Reads the same coefficient file the command was given, so that both sides compute from equal
    // numbers.
    const GrowthModel model(LoadCoefficientFile(VOVAZED_TEST_DATA "/test_blocks.csv"));
    std::size_t line = header + 1;
    for (const int s : c.siteIndices) {
        RunRequest q =
            MakeRequest(ParseOptions({"--species", c.species, "--site-index", std::to_string(s)}));
        // Set by hand because the options parsed above carry no --level; without it a case such as
        // Buk at level 3 would be compared with another level.
        q.stockingLevel = c.level;
        // The single export has two lines before its rows: single[1] is the column header and the
        // rows start at single[2]. Its own byte order mark is dropped first.
        const std::vector<std::string> single =
            Lines(SeriesCsv(q, ComputeSeries(model, q), mark).substr(3));
        ASSERT_EQ(single.size(), 2u + kMaxPeriods);
        // True only for the first site index, before line has moved on. The book has one header
        // for all its site indices, so it is compared once.
        if (line == header + 1) {
            EXPECT_EQ(lines[header], "BONITA" + std::string(1, sep) + single[1]);
        }
        // The line counter is not reset between site indices, which also checks their order. With
        // Smrek's 4 metadata lines, site index 12 starts at lines[5] and 14 at lines[5 +
        // kMaxPeriods].
        for (int r = 0; r < kMaxPeriods; ++r, ++line)
            ASSERT_EQ(lines[line], std::to_string(s) + sep + single[2 + r])
                << "site index " << s << ", row " << r;
    }
}

// The cases differ in how the level and species are given: Smrek takes its default 2.2, Buk an
// explicit 3, Agát is chosen by its code 12. Species at level 0 have no ZU in the title. The site
// indices go in steps of 2 through the range of the species.
INSTANTIATE_TEST_SUITE_P(
    Species, BookCsvTest,
    ::testing::Values(
        BookCase{"Smrek",
                 {},
                 2.2,
                 {12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42},
                 {"# title: Rastové tabuľky modelu: Smrek, ZU 2.2",
                  "# class: bonita: stredná výška ZP vo veku 100 rokov [m]", "# species: Smrek",
                  "# source: Vovazed ider " VOVAZED_EXPECTED_VERSION ", rastový model"}},
        BookCase{"Buk",
                 {"--level", "3", "--decimal-comma"},
                 3,
                 {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38},
                 {"# title: Rastové tabuľky modelu: Buk, ZU 3",
                  "# class: bonita: stredná výška ZP vo veku 100 rokov [m]", "# species: Buk",
                  "# source: Vovazed ider " VOVAZED_EXPECTED_VERSION ", rastový model"}},
        BookCase{
            "Dub výmladkový",
            {},
            0,
            {8, 10, 12, 14, 16, 18},
            {"# title: Rastové tabuľky modelu: Dub výmladkový",
             "# class: bonita: stredná výška ZP vo veku 50 rokov [m]", "# species: Dub výmladkový",
             "# source: Vovazed ider " VOVAZED_EXPECTED_VERSION ", rastový model"}},
        BookCase{"12",
                 {"--decimal-comma"},
                 0,
                 {10, 12, 14, 16, 18, 20, 22, 24, 26, 28},
                 {"# title: Rastové tabuľky modelu: Agát",
                  "# class: bonita: stredná výška ZP vo veku 50 rokov [m]", "# species: Agát",
                  "# source: Vovazed ider " VOVAZED_EXPECTED_VERSION ", rastový model"}}));

// No --coefficients is given here. The refusal has its own exit status, 3, apart from the 1 of a
// file that cannot be written, and comes without leaving even an empty a.csv behind.
TEST(Book, SpeciesWithoutInstalledCoefficientsIsRefused) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"book", "--species", "Jedľa", "--csv", (dir / "a.csv").string()}, out, err),
              3);
    EXPECT_THAT(err.str(), HasSubstr("coefficients of Jedľa are not installed"));
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{});
}

// The limit must stay below the size of the book, or the write would succeed and there would be no
// message to check.
TEST(Book, FileThatCannotBeWrittenKeepsTheOldOne) {
    test::ScratchDir dir;
    const std::string path = (dir / "book.csv").string();
    test::WriteFile(path, "the old book");
    const test::ChildResult result = test::WithFileSizeLimit(4096, [&] {
        std::ostringstream out, err;
        // Throwing carries the command's error text out of the limited run; the test then looks
        // for it in result.message.
        if (cli::Run({"book", "--species", "Smrek", "--csv", path}, out, err) != 0)
            throw std::runtime_error(err.str());
    });
    EXPECT_THAT(result.message,
                ::testing::StartsWith("vovazed-ider-cli book: --csv " + path + ": "));
    EXPECT_EQ(test::ReadFile(path), "the old book");
    // Only the old file may be listed: a temporary left over from the failed write would show up
    // here.
    EXPECT_EQ(test::DirectoryEntries(dir.Path()), std::vector<std::string>{"book.csv"});

    // The second way to fail is a target folder that does not exist, which needs no size limit and
    // so runs directly.
    std::ostringstream out, err;
    const std::string missing = (dir / "missing" / "book.csv").string();
    EXPECT_EQ(cli::Run({"book", "--species", "Smrek", "--csv", missing}, out, err), 1);
    EXPECT_THAT(err.str(), ::testing::StartsWith("vovazed-ider-cli book: --csv " + missing));
}

// This stands outside the VOVAZED_CLI_PDF condition, so --pdf has to appear in the help of builds
// without PDF output too.
TEST(Book, HelpNamesEveryOption) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"book", "--help"}, out, err), 0);
    for (const char* option :
         {"--species", "--level", "--coefficients", "--csv", "--pdf", "--decimal-comma"})
        EXPECT_THAT(out.str(), HasSubstr(option));
}

#ifdef VOVAZED_CLI_PDF

// Page 0 means the whole document; otherwise -f and -l are both set to the one page. The -layout
// option keeps text that stands side by side on one line, which the patterns below depend on. If
// the command cannot be started the text is empty, and the caller's checks fail on the missing
// words.
std::string PdfText(const std::string& path, int page = 0) {
    std::string command = "pdftotext -layout ";
    if (page > 0) command += "-f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
    command += "'" + path + "' -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// A contents page names each site index's first page; that page is titled as the printout
// of the site index's series.
TEST(BookPdf, ContentsLeadToEverySiteIndexsPages) {
    test::ScratchDir dir;
    const std::string path = (dir / "dub.pdf").string();
    std::ostringstream out, err;
    ASSERT_EQ(cli::Run({"book", "--species", "Dub výmladkový", "--decimal-comma", "--pdf", path,
                        "--coefficients", VOVAZED_TEST_DATA "/test_blocks.csv"},
                       out, err),
              0)
        << err.str();
    ASSERT_EQ(test::ReadFile(path).substr(0, 5), "%PDF-");

    const std::string contents = PdfText(path, 1);
    EXPECT_THAT(contents, HasSubstr("Vovazed ider z rastových tabuliek"));
    EXPECT_THAT(contents, HasSubstr("Drevina: Dub výmladkový"));
    EXPECT_THAT(contents, HasSubstr("Obsah"));
    // Captures the site index and its first page, as in "Bonita: 8    strana 2", which gives 8 and
    // 2.
    const std::regex entry(R"(Bonita: (\d+) +strana (\d+))");
    std::vector<int> siteIndices, pages;
    for (auto it = std::sregex_iterator(contents.begin(), contents.end(), entry);
         it != std::sregex_iterator(); ++it) {
        siteIndices.push_back(std::stoi((*it)[1]));
        pages.push_back(std::stoi((*it)[2]));
    }
    // Must hold before going on: pages.front() and pages.back() need entries, and siteIndices[i]
    // belongs to pages[i].
    ASSERT_EQ(siteIndices, (std::vector<int>{8, 10, 12, 14, 16, 18}));
    // The contents fill page 1 alone, so the first series starts on page 2.
    EXPECT_EQ(pages.front(), 2);
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end()));
    const std::string whole = PdfText(path);
    // pdftotext ends each page with a form feed, so counting them gives the number of pages.
    const int pageCount = static_cast<int>(std::count(whole.begin(), whole.end(), '\f'));
    ASSERT_GE(pageCount, pages.back());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string page = PdfText(path, pages[i]);
        EXPECT_THAT(page, HasSubstr("Vovazed ider z rastových tabuliek")) << pages[i];
        // The word boundary keeps site index 8 from matching a heading such as "Bonita: 80"; " +"
        // spans the gap that the layout leaves between the two parts.
        const std::regex heading(
            "Drevina: Dub výmladkový +Bonita: " + std::to_string(siteIndices[i]) + "\\b");
        EXPECT_TRUE(std::regex_search(page, heading)) << "page " << pages[i] << ":\n" << page;
        EXPECT_THAT(page, HasSubstr("Strana " + std::to_string(pages[i]) + " z " +
                                    std::to_string(pageCount)));
    }
}

#endif

}  // namespace
}  // namespace vovazed::cli
