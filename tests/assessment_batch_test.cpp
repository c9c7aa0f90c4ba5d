// The batch of a whole inventory file: formats, encodings, pass-through, error rows, refused
// files and outputs that are never left half written.
#include "batch/batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "assessment_test_support.h"
#include "file_test_support.h"
#include "model_test_support.h"
#include "series/atomic_file.h"
#include "series/number_format.h"
#include "words/text.h"

namespace vovazed::assessment {
namespace {

using test::BuiltInGrids;
using test::RowOfAge;
using test::Series;
using test::TestBlockGrids;

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Cells of one CSV line, quotes removed.
std::vector<std::string> Cells(const std::string& line, char sep) {
    // Starts with one empty cell, so n separators give n + 1 cells and an empty line gives a
    // single empty one.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '"') {
            // Two quotes inside a quoted cell stand for one. The index skips the second, which
            // would otherwise end the quoting.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else {
                // A single quote switches quoting on or off and is itself dropped. Separators met
                // while it is on belong to the cell.
                quoted = !quoted;
            }
        } else if (ch == sep && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += ch;
        }
    }
    return cells;
}

// Lines of an output without its byte-order mark, split at line ends.
std::vector<std::string> Lines(const std::string& text, std::string_view eol = "\n") {
    // Only a mark at the very start is dropped. One further on is data, and a test may want to see
    // it.
    std::string body = text;
    if (body.rfind(kUtf8Bom, 0) == 0) body.erase(0, kUtf8Bom.size());
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t end = body.find(eol, at);
        // On a last line without a line end, the search gives npos and the length runs past the
        // end; substr then takes what is left, and the loop stops below.
        lines.push_back(body.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + eol.size();
    }
    return lines;
}

// site_index, site_index_class, stocking, the fields, the plan, notes, yield_table, error.
constexpr int kAddedColumns = 3 + kColumnCount + static_cast<int>(kPlanFigures.size()) + 3;

// The cells the batch appends for a stand that can be assessed, as the single-stand
// assessment gives it.
std::vector<std::string> ExpectedCells(const ReferenceGrids& grids, const StandInput& stand,
                                       DecimalMark mark) {
    // The batch is measured against the single-stand assessment, so the two must agree to the last
    // printed digit. The order of the cells built here has to follow the header that the batch
    // writes.
    const auto r = AssessStand(grids, stand);
    EXPECT_TRUE(r.Ok()) << r.Failure().english;
    // ASSERT cannot be used in a function that returns a value. An empty list makes the caller's
    // comparison fail as well.
    if (!r.Ok()) return {};
    const auto fixed = [&](double v, int d) { return WithDecimalMark(FormatFixed(v, d), mark); };
    std::vector<std::string> cells{fixed(r.Value().siteIndex, 2),
                                   std::to_string(r.Value().siteIndexClass),
                                   r.Value().stocking ? fixed(*r.Value().stocking, 2) : ""};
    // A column without a value gives an empty cell, not a zero. Each field has its own number of
    // decimals, and the decimal mark is set after the rounding.
    for (int c = 0; c < kColumnCount; ++c) {
        const auto& v = r.Value().values[static_cast<std::size_t>(c)];
        cells.push_back(v ? fixed(*v, kFields[static_cast<std::size_t>(c)].decimals) : "");
    }
    for (const PlanFigureInfo& f : kPlanFigures) {
        const auto& v = (r.Value().plan.*f.figure).value;
        cells.push_back(v ? fixed(*v, kPlanDecimals) : "");
    }
    // The notes are taken in English, so these cells match only a batch run in English.
    cells.push_back(PlanNotes(r.Value().plan, Language::kEnglish));
    cells.push_back("");  // the model's tables, no yield table
    cells.push_back("");  // no error
    return cells;
}

// The cells from the given index to the end, that is, those the batch appended when the index is
// the number of input columns. The index must not be beyond the end of the list.
std::vector<std::string> Tail(const std::vector<std::string>& cells, std::size_t from) {
    return std::vector<std::string>(cells.begin() + static_cast<std::ptrdiff_t>(from), cells.end());
}

// Runs the batch into a string. The summary is copied out when the caller passes a place for it;
// errors come through as exceptions.
std::string RunToString(const ReferenceGrids& grids, const std::filesystem::path& input,
                        BatchSummary* summary = nullptr, BatchOptions options = {}) {
    std::ostringstream out;
    const BatchSummary s = RunBatch(grids, input, out, options);
    if (summary) *summary = s;
    return out.str();
}

// One way of writing the same stand. The mark is the one expected in the appended cells, which
// need not be the one that the input uses.
struct SeparatorCase {
    const char* name;
    char sep;
    const char* height;  // as the file writes 18.5
    const char* basalArea;
    DecimalMark mark;
};

class Separators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(Separators, TheOutputKeepsTheInputsSeparatorAndDecimalMark) {
    const SeparatorCase& c = GetParam();
    const std::string s(1, c.sep);
    ScratchDir dir;
    WriteFile(dir / "in.csv", "id" + s + "species" + s + "age" + s + "mean_height" + s +
                                  "basal_area\n" + "7" + s + "Smrek" + s + "42" + s + c.height + s +
                                  c.basalArea + "\n");
    BatchSummary summary;
    const std::vector<std::string> lines =
        Lines(RunToString(BuiltInGrids(), dir / "in.csv", &summary));
    ASSERT_EQ(lines.size(), 2u);
    // The full header is spelled out rather than built from the field table, so a renamed, moved
    // or added column fails here.
    EXPECT_EQ(lines[0], "id" + s + "species" + s + "age" + s + "mean_height" + s + "basal_area" +
                            s + "site_index" + s + "site_index_class" + s + "stocking" + s + "VEK" +
                            s + "HH_ZP" + s + "HS_ZP" + s + "DS_ZP" + s + "N_ZP" + s + "G_ZP" + s +
                            "V_KSK_ZP" + s + "V_SSK_ZP" + s + "V_HBK_ZP" + s + "F_HBK_ZP" + s +
                            "HS_HP" + s + "DS_HP" + s + "N_HP" + s + "G_HP" + s + "V_HBK_HP" + s +
                            "BP_HBK_HP" + s + "HS_PP" + s + "DS_PP" + s + "N_PP" + s + "V_HBK_PP" +
                            s + "SUM_HBK_PP" + s + "COP_HBK" + s + "CBP" + s + "CPP" + s +
                            "growing_stock_ha" + s + "growing_stock" + s + "increment_ha" + s +
                            "increment" + s + "thinning_ha" + s + "thinning" + s + "notes" + s +
                            "yield_table" + s + "error");
    const std::vector<std::string> cells = Cells(lines[1], c.sep);
    ASSERT_EQ(cells.size(), 5u + kAddedColumns);
    // The input's own cells come back exactly as written, with their original decimal mark; only
    // the appended cells are formatted.
    EXPECT_THAT(std::vector(cells.begin(), cells.begin() + 5),
                ElementsAre("7", "Smrek", "42", c.height, c.basalArea));
    EXPECT_EQ(Tail(cells, 5),
              ExpectedCells(BuiltInGrids(), {1, {}, 42, HeightKind::kMean, 18.5, 30.25}, c.mark));
    EXPECT_EQ(summary.rowsRead, 1u);
    EXPECT_EQ(summary.assessed, 1u);
    EXPECT_EQ(summary.withErrors, 0u);
}

// In the last case the input has semicolons but decimal points, and the appended numbers still use
// a comma: the mark follows the separator, not the way the numbers were written.
INSTANTIATE_TEST_SUITE_P(Cases, Separators,
                         ::testing::Values(SeparatorCase{"Comma", ',', "18.5", "30.25",
                                                         DecimalMark::kPoint},
                                           SeparatorCase{"SemicolonDecimalComma", ';', "18,5",
                                                         "30,25", DecimalMark::kComma},
                                           SeparatorCase{"SemicolonDecimalPoint", ';', "18.5",
                                                         "30.25", DecimalMark::kComma}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, OutputIsUtf8WithAByteOrderMark) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", "species,age,top_height\nSmrek,50,20\n");
    const std::string out = RunToString(BuiltInGrids(), dir / "in.csv");
    EXPECT_EQ(out.rfind(kUtf8Bom, 0), 0u);
}

TEST(Batch, AWindows1250FileIsReadAsWindows1250) {
    ScratchDir dir;
    // "Jedľa" and "č" in Windows-1250, lines ended by CR LF as such exports are.
    WriteFile(dir / "in.csv",
              "drevina;vek;stredna_vyska;porast\r\nJed\xBE"
              "a;60;20;Porast \xE8. 5\r\n");
    BatchSummary summary;
    const std::string out = RunToString(TestBlockGrids(), dir / "in.csv", &summary);
    // Split at CR LF, so this also checks that the output ends its lines as the input does.
    const std::vector<std::string> lines = Lines(out, "\r\n");
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> cells = Cells(lines[1], ';');
    // The text comes back in UTF-8, whatever the input's encoding was.
    EXPECT_THAT(std::vector(cells.begin(), cells.begin() + 4),
                ElementsAre("Jedľa", "60", "20", "Porast č. 5"));
    EXPECT_EQ(Tail(cells, 4),
              ExpectedCells(TestBlockGrids(), {3, {}, 60, HeightKind::kMean, 20, std::nullopt},
                            DecimalMark::kComma));
    EXPECT_EQ(summary.assessed, 1u);
}

TEST(Batch, ALineThatIsNotUtf8IsReadAsWindows1250WhereverItIs) {
    ScratchDir dir;
    std::string text = "species,age,mean_height,note\n";
    // These lines are 18 bytes each, about 36 kB in all, so with chunks of 4096 bytes the odd line
    // lies many chunks after the start. An encoding settled from the beginning of the file would
    // get it wrong.
    for (int i = 0; i < 2000; ++i) text += "Smrek,50,20,plain\n";
    text +=
        "Jed\xBE"
        "a,60,20,last\n";
    WriteFile(dir / "in.csv", text);
    BatchOptions options;
    options.chunkBytes = 4096;
    BatchSummary summary;
    const std::vector<std::string> lines =
        Lines(RunToString(TestBlockGrids(), dir / "in.csv", &summary, options));
    // The header, 2000 plain rows and the last one. The last can be assessed only if its species
    // was decoded properly.
    ASSERT_EQ(lines.size(), 2002u);
    EXPECT_EQ(Cells(lines.back(), ',')[0], "Jedľa");
    EXPECT_EQ(summary.assessed, 2001u);
}

TEST(Batch, Utf8WithAndWithoutByteOrderMarkReadAlike) {
    ScratchDir dir;
    const std::string body = "Drevina,Vek,Stredná_výška\nJedľa,60,20\n";
    WriteFile(dir / "plain.csv", body);
    WriteFile(dir / "bom.csv", std::string(kUtf8Bom) + body);
    const std::string plain = RunToString(TestBlockGrids(), dir / "plain.csv");
    // The output starts with a mark either way, so the two must be equal byte for byte.
    EXPECT_EQ(RunToString(TestBlockGrids(), dir / "bom.csv"), plain);
    EXPECT_EQ(Cells(Lines(plain)[1], ',')[0], "Jedľa");
    // The index skips three input columns and then the site index, its class and the stocking. The
    // height tabulated for the stand's own site index is the measured one again, hence 20.0.
    EXPECT_EQ(Cells(Lines(plain)[1], ',')[3 + 1 + 1 + 1 + kHS_ZP], "20.0");
}

TEST(Batch, EveryInputColumnIsPassedThroughInOrder) {
    ScratchDir dir;
    WriteFile(dir / "in.csv",
              "ID,Porast,SPECIES,Note,Age,Mean_Height,Extra\n"
              "A1,\"Horná, 3b\",1,\"says \"\"hi\"\"\",80,25.5,\n"
              "A2,Dolná,Smrek,,81,25.5,x\n");
    const std::vector<std::string> lines = Lines(RunToString(BuiltInGrids(), dir / "in.csv"));
    ASSERT_EQ(lines.size(), 3u);
    // Compares the raw text and not the parsed cells, so the quotes and doubled quotes must come
    // out just as they went in.
    EXPECT_EQ(lines[1].substr(0, lines[1].find(",80,")), "A1,\"Horná, 3b\",1,\"says \"\"hi\"\"\"");
    const std::vector<std::string> first = Cells(lines[1], ',');
    const std::vector<std::string> second = Cells(lines[2], ',');
    EXPECT_THAT(std::vector(first.begin(), first.begin() + 7),
                ElementsAre("A1", "Horná, 3b", "1", "says \"hi\"", "80", "25.5", ""));
    EXPECT_THAT(std::vector(second.begin(), second.begin() + 7),
                ElementsAre("A2", "Dolná", "Smrek", "", "81", "25.5", "x"));
    EXPECT_EQ(Tail(first, 7),
              ExpectedCells(BuiltInGrids(), {1, {}, 80, HeightKind::kMean, 25.5, {}},
                            DecimalMark::kPoint));
    EXPECT_EQ(Tail(second, 7),
              ExpectedCells(BuiltInGrids(), {1, {}, 81, HeightKind::kMean, 25.5, {}},
                            DecimalMark::kPoint));
}

// A failing row and a part of its message in each language. The row must fit the six columns named
// here, unless its length is the fault being tested.
struct ErrorRowCase {
    const char* row;  // species,age,mean_height,top_height,basal_area,level
    const char* english;
    const char* slovak;
};

class ErrorRows : public ::testing::TestWithParam<ErrorRowCase> {};

TEST_P(ErrorRows, CarryTheirReasonAndTheBatchGoesOn) {
    ScratchDir dir;
    // The bad row stands between two good ones, so the test sees both that it does not stop the
    // batch and that it leaves its neighbours alone.
    WriteFile(dir / "in.csv", std::string("species,age,mean_height,top_height,basal_area,level\n") +
                                  "Smrek,60,20,,,\n" + GetParam().row + "\nSmrek,70,22,,,\n");
    for (const Language language : {Language::kEnglish, Language::kSlovak}) {
        BatchOptions options;
        options.language = language;
        BatchSummary summary;
        const std::vector<std::string> lines =
            Lines(RunToString(BuiltInGrids(), dir / "in.csv", &summary, options));
        ASSERT_EQ(lines.size(), 4u);
        const std::vector<std::string> bad = Cells(lines[2], ',');
        // The row is as wide as the others even when it came with a cell too many, so the output
        // stays a regular table.
        ASSERT_EQ(bad.size(), 6u + kAddedColumns) << lines[2];
        // All appended cells but the last must be empty: a row with an error gives no partial
        // figures.
        for (std::size_t i = 6; i + 1 < bad.size(); ++i) EXPECT_EQ(bad[i], "") << i;
        EXPECT_THAT(bad.back(), HasSubstr(language == Language::kSlovak ? GetParam().slovak
                                                                        : GetParam().english));
        EXPECT_EQ(Cells(lines[1], ',').back(), "");
        EXPECT_EQ(Cells(lines[3], ',').back(), "");
        EXPECT_NE(Cells(lines[3], ',')[6], "");
        EXPECT_EQ(summary.rowsRead, 3u);
        EXPECT_EQ(summary.assessed, 2u);
        EXPECT_EQ(summary.withErrors, 1u);
        ASSERT_EQ(summary.firstErrors.size(), 1u);
        EXPECT_EQ(summary.firstErrors[0].line, 3u);
        EXPECT_EQ(summary.firstErrors[0].message, bad.back());
    }
}

// Some rows differ from a good one by little: "2O" ends in a letter, not a zero, "nan" parses as a
// number but is not finite, and 4 and 176 lie just outside the ages from 5 to 175.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorRows,
    ::testing::Values(
        ErrorRowCase{"Smrekovec,60,20,,,", "unknown species \"Smrekovec\"", "Neznáma drevina"},
        ErrorRowCase{",60,20,,,", "no species", "Chýba drevina"},
        ErrorRowCase{"Smrek,60,,,,", "no height", "Chýba výška"},
        ErrorRowCase{"Smrek,60,20,24,,", "both mean_height and top_height", "stredná aj horná"},
        ErrorRowCase{"Smrek,176,20,,,", "outside 5 to 175", "mimo rozsahu 5 až 175"},
        ErrorRowCase{"Smrek,4,20,,,", "outside 5 to 175", "mimo rozsahu 5 až 175"},
        ErrorRowCase{"Smrek,60.5,20,,,", "not a whole number", "celý počet"},
        ErrorRowCase{"Smrek,sixty,20,,,", "age \"sixty\" is not a number", "nie je číslo"},
        ErrorRowCase{"Smrek,60,2O,,,", "mean_height \"2O\" is not a number", "nie je číslo"},
        ErrorRowCase{"Smrek,60,-2,,,", "is not a finite number >= 0", "nezáporné"},
        ErrorRowCase{"Smrek,60,nan,,,", "is not a finite number >= 0", "nezáporné"},
        ErrorRowCase{"Smrek,60,20,,-1,", "basal area -1", "Kruhová základňa"},
        ErrorRowCase{"Smrek,60,20,,,4", "level \"4\" is not one of 1, 2, 3", "Zásobová úroveň"},
        ErrorRowCase{"Smrek,60,20,,,1.5", "level \"1.5\" is not one of 1, 2, 3", "Zásobová úroveň"},
        ErrorRowCase{"Agát,60,20,,,2", "Agát has no differentiated tables", "nemá diferencované"},
        ErrorRowCase{"Jedľa,60,20,,,", "coefficients of Jedľa are not installed",
                     "nie sú nainštalované"},
        ErrorRowCase{"Smrek,60,80,,,", "outside the table of Smrek", "mimo tabuliek"},
        ErrorRowCase{"Breza,60,,20,,", "no top height", "hornú výšku"},
        ErrorRowCase{"Smrek,60,20,,,,extra", "the row has 7 cells, the header 6", "Riadok má 7"}));

TEST(Batch, TheLevelColumnChoosesTheDifferentiatedTables) {
    ScratchDir dir;
    // An empty level means the ordinary tables, and "2,0" is the whole number 2 written with
    // decimals, as a spreadsheet may export it.
    WriteFile(dir / "in.csv",
              "drevina;vek;horna_vyska;kruhova_zakladna;zasobova_uroven\n"
              "Smrek;70;25;35;\nSmrek;70;25;35;2\nSmrek;70;25;35;2,0\n");
    const std::vector<std::string> lines = Lines(RunToString(BuiltInGrids(), dir / "in.csv"));
    ASSERT_EQ(lines.size(), 4u);
    // Level 0 stands for the ordinary tables, so one lambda serves the empty cell and level 2.
    const auto stand = [](int level) {
        return StandInput{1, {level}, 70, HeightKind::kTop, 25, 35.0};
    };
    EXPECT_EQ(Tail(Cells(lines[1], ';'), 5),
              ExpectedCells(BuiltInGrids(), stand(0), DecimalMark::kComma));
    EXPECT_EQ(Tail(Cells(lines[2], ';'), 5),
              ExpectedCells(BuiltInGrids(), stand(2), DecimalMark::kComma));
    EXPECT_EQ(Tail(Cells(lines[3], ';'), 5), Tail(Cells(lines[2], ';'), 5));
    // Shows that the two kinds of tables really differ for this stand. Were they equal, the checks
    // above would pass even with the level ignored.
    EXPECT_NE(Tail(Cells(lines[1], ';'), 5), Tail(Cells(lines[2], ';'), 5));
}

TEST(Batch, BlankLinesAndEmptyRowsStayLinesButAreNoStands) {
    ScratchDir dir;
    // Between the two stands are a blank line and a row of separators only, and the last line has
    // no line end.
    WriteFile(dir / "in.csv", "species;age;mean_height\r\nSmrek;60;20\r\n\r\n;;\r\nSmrek;70;22");
    BatchSummary summary;
    const std::string out = RunToString(BuiltInGrids(), dir / "in.csv", &summary);
    const std::vector<std::string> lines = Lines(out, "\r\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "");
    // A row without content is still widened to all columns: three empty cells and the appended
    // ones, which takes two separators plus one for each added column.
    EXPECT_EQ(lines[3], std::string(2 + kAddedColumns, ';'));
    EXPECT_EQ(Cells(lines[4], ';')[0], "Smrek");
    // The last line gets a line end in the output although it had none in the input.
    EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
    // Only the two stands are counted; the empty lines are neither assessed nor errors.
    EXPECT_EQ(summary.rowsRead, 2u);
    EXPECT_EQ(summary.assessed, 2u);
}

TEST(Batch, AHeaderWithoutRowsGivesTheHeader) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", "species,age,mean_height\n");
    BatchSummary summary;
    const std::vector<std::string> lines =
        Lines(RunToString(BuiltInGrids(), dir / "in.csv", &summary));
    // A file with a header and no stands is valid: the output is the extended header alone, and
    // nothing is thrown.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("species,age,mean_height,site_index,"));
    EXPECT_EQ(summary.rowsRead, 0u);
}

// Refused inputs: nothing is written, an existing output stays as it was.
struct RefusedCase {
    // A file that is refused as a whole, with a part of the message expected in each language.
    const char* name;
    std::string contents;
    const char* message;
    const char* slovak;
};

class RefusedInputs : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedInputs, WriteNothing) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", GetParam().contents);
    // The old output that must survive. Its text is unlike anything the batch writes, so a partial
    // overwrite would show.
    WriteFile(dir / "out.csv", "old contents");
    try {
        RunBatch(BuiltInGrids(), dir / "in.csv", dir / "out.csv");
        // Reached only if RunBatch returned normally, so an input that is accepted by mistake
        // fails the test rather than passing unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const BatchError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
        EXPECT_THAT(e.what(), HasSubstr("in.csv"));
        EXPECT_THAT(e.Message(Language::kSlovak), HasSubstr(GetParam().slovak));
    }
    EXPECT_EQ(ReadFile(dir / "out.csv"), "old contents");
    // The directory listing shows that no temporary file was left beside the output either.
    EXPECT_THAT(test::DirectoryEntries(dir.Path()), ElementsAre("in.csv", "out.csv"));

    std::ostringstream out;
    // Writing to a stream, there is no old file to keep, so the refusal has to come before the
    // first byte, the byte-order mark included.
    EXPECT_THROW(RunBatch(BuiltInGrids(), dir / "in.csv", out), BatchError);
    EXPECT_EQ(out.str(), "");
}

// Names of missing columns are given in both languages, with the one of the message's language
// first. In the last case the header has its 3 columns and 30000 more, which makes the 30003 of
// the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedInputs,
    ::testing::Values(
        RefusedCase{"Empty", "", "the file is empty", "súbor je prázdny"},
        RefusedCase{"OnlyAByteOrderMark", std::string(kUtf8Bom), "the file is empty",
                    "súbor je prázdny"},
        RefusedCase{"BlankHeader", "\nSmrek,60,20\n", "header row is empty", "hlavička je prázdna"},
        RefusedCase{"NoAge", "id,species,mean_height\n1,Smrek,20\n", "no column age (vek)",
                    "hlavičke chýba stĺpec vek (age)"},
        RefusedCase{"NoHeight", "species,age,height\nSmrek,60,20\n",
                    "no column mean_height (stredna_vyska) or top_height",
                    "stredna_vyska (mean_height) alebo horna_vyska"},
        RefusedCase{"NothingKnown", "a;b;c\n1;2;3\n",
                    "species (drevina) or table (tabulka), age (vek), mean_height",
                    "drevina (species) alebo tabulka (table), vek (age), stredna_vyska"},
        RefusedCase{"TwiceTheAge", "species,age,vek,mean_height\nSmrek,60,60,20\n",
                    "the column age appears twice (columns 2 and 3)",
                    "stĺpec vek je uvedený dvakrát (stĺpce 2 a 3)"},
        // More columns than any inventory: each short row would cost thousands of cells.
        RefusedCase{
            "ThousandsOfColumns",
            "species,age,mean_height" + std::string(30000, ',') + "\n" + std::string(2000, '\n'),
            "line 1: the header has 30003 columns, more than the 1000",
            "hlavička má 30003 stĺpcov"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, AnOverlongLineRefusesTheFileWithItsNumber) {
    ScratchDir dir;
    // The long line starts within the first chunk of 4096 bytes and goes on beyond it, after a row
    // that is fine by itself.
    WriteFile(dir / "in.csv", "species,age,mean_height,note\nSmrek,60,20,x\nSmrek,60,20," +
                                  std::string(5000, 'x') + "\n");
    WriteFile(dir / "out.csv", "old contents");
    BatchOptions options;
    options.maxLineBytes = 1000;
    options.chunkBytes = 4096;
    try {
        RunBatch(BuiltInGrids(), dir / "in.csv", dir / "out.csv", options);
        ADD_FAILURE() << "no error";
    } catch (const BatchError& e) {
        EXPECT_THAT(e.what(), HasSubstr("line 3 is longer than 1000 bytes"));
    }
    // The good row before the long line must not reach the output: the file is replaced as a whole
    // or not at all.
    EXPECT_EQ(ReadFile(dir / "out.csv"), "old contents");
}

TEST(Batch, NonRegularInputsAreRefusedWithoutWaiting) {
    ScratchDir dir;
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // so here, so a batch that simply opened its input would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    for (const auto& [name, slovak] :
         {std::pair{"pipe", "nie je obyčajný súbor"}, std::pair{"folder", "nie je obyčajný súbor"},
          std::pair{"missing.csv", "súbor neexistuje"}}) {
        std::ostringstream out;
        try {
            RunBatch(BuiltInGrids(), dir / name, out);
            ADD_FAILURE() << name;
        } catch (const BatchError& e) {
            EXPECT_THAT(e.what(), HasSubstr(name));
            EXPECT_THAT(e.Message(Language::kSlovak), HasSubstr(slovak));
            // A missing input is a missing file, not a missing folder.
            if (std::string_view(name) == "missing.csv")
                EXPECT_THAT(e.what(), HasSubstr("missing.csv: the file does not exist"));
        }
        EXPECT_EQ(out.str(), "");
    }
}

TEST(Batch, TheOutputMustNotBeTheInput) {
    ScratchDir dir;
    const std::string contents = "species,age,mean_height\nSmrek,60,20\n";
    WriteFile(dir / "in.csv", contents);
    // The link has another name but leads to the same file, so comparing the two paths as text
    // would not be enough.
    std::filesystem::create_symlink(dir / "in.csv", dir / "link.csv");
    EXPECT_THROW(RunBatch(BuiltInGrids(), dir / "in.csv", dir / "in.csv"), BatchError);
    EXPECT_THROW(RunBatch(BuiltInGrids(), dir / "in.csv", dir / "link.csv"), BatchError);
    // Opening the output for writing would already have emptied the input, so its contents are
    // checked after both attempts.
    EXPECT_EQ(ReadFile(dir / "in.csv"), contents);
}

// A generated inventory: mixed species, ages and heights, some rows failing.
std::string Inventory(int rows) {
    // Fully determined by the row number, so each run sees the same file. Ages go from 10 to 169
    // and whole metres from 3 to 37, and every third row has no basal area. The first column is
    // the row number, by which a test can check the order.
    std::string text = "id,species,age,mean_height,basal_area\n";
    const char* species[] = {"Smrek", "Agát", "Breza", "Topoľ", "Duglaska", "Jedľa"};
    for (int i = 0; i < rows; ++i)
        text += std::to_string(i) + "," + species[i % 6] + "," +
                std::to_string(10 + (i * 7) % 160) + "," + std::to_string(3 + (i * 13) % 35) + "." +
                std::to_string(i % 10) + "," + (i % 3 ? std::to_string(20 + i % 25) : "") + "\n";
    return text;
}

TEST(Batch, RowsComeOutInInputOrderWhateverTheWorkersAndChunks) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", Inventory(3000));
    // One worker with chunks of 1 MiB is the reference; four workers with chunks of 4096 bytes
    // finish their pieces in any order.
    BatchOptions serial;
    serial.threads = 1;
    serial.chunkBytes = 1 << 20;
    BatchOptions parallel;
    parallel.threads = 4;
    parallel.chunkBytes = 4096;
    BatchSummary a, b;
    const std::string one = RunToString(BuiltInGrids(), dir / "in.csv", &a, serial);
    const std::string many = RunToString(BuiltInGrids(), dir / "in.csv", &b, parallel);
    EXPECT_EQ(many, one);
    const std::vector<std::string> lines = Lines(many);
    ASSERT_EQ(lines.size(), 3001u);
    // Equal outputs could still be wrong in the same way, so the order is checked by the row
    // numbers too.
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(Cells(lines[i + 1], ',')[0], std::to_string(i));
    EXPECT_EQ(a.rowsRead, 3000u);
    EXPECT_EQ(b.assessed, a.assessed);
    EXPECT_EQ(b.withErrors, a.withErrors);
    EXPECT_EQ(a.assessed + a.withErrors, 3000u);
    EXPECT_GT(a.assessed, 0u);
    EXPECT_GT(a.withErrors, 0u);  // Jedľa has no coefficients here
    // The summary keeps only the first ten errors. They must be the first by line, not the first
    // that some worker happened to find.
    ASSERT_EQ(b.firstErrors.size(), 10u);
    EXPECT_EQ(b.firstErrors[0].line, a.firstErrors[0].line);
    EXPECT_LT(b.firstErrors[0].line, b.firstErrors[1].line);
}

// The records of a CSV text, quote-aware (a quoted cell may span lines), without the
// byte-order mark.
std::vector<std::vector<std::string>> Records(const std::string& text, char sep) {
    // Unlike Cells, this reads the whole text at once, because a line end inside quotes belongs to
    // the cell and the text cannot be split into lines beforehand.
    std::string body = text;
    if (body.rfind(kUtf8Bom, 0) == 0) body.erase(0, kUtf8Bom.size());
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char ch = body[i];
        if (quoted) {
            if (ch == '"' && i + 1 < body.size() && body[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cells.back() += ch;
            }
        } else if (ch == '"' && cells.back().empty()) {
            quoted = true;
        } else if (ch == sep) {
            cells.emplace_back();
        } else if (ch == '\n' || ch == '\r') {
            // CR LF counts as one line end, and CR or LF alone as one each. Without the skip, each
            // CR LF would give an extra empty record.
            if (ch == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
            records.push_back(cells);
            cells.assign(1, "");
        } else {
            cells.back() += ch;
        }
    }
    // Keeps a last record that has no line end. After a final line end a single empty cell is left
    // over, which is no record.
    if (cells.size() > 1 || !cells[0].empty()) records.push_back(cells);
    return records;
}

// Files as people and programs write them: each row reads as the stand it is, and the output
// has one record per input record.
struct ReadCase {
    // An input with the first cell and the error expected for each stand. The two lists run in
    // parallel and must have the same length.
    const char* name;
    std::string contents;
    char sep;
    std::vector<std::string> firstCells;  // of each stand record, in order
    std::vector<std::string> errors;      // the error cell of each stand record, in order
};

class ReadRecords : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRecords, AsTheyAreMeant) {
    const ReadCase& c = GetParam();
    ScratchDir dir;
    WriteFile(dir / "in.csv", c.contents);
    BatchSummary summary;
    // These grids can assess Jedľa, which the built-in ones cannot, so its rows are free of errors
    // here.
    const std::string out = RunToString(TestBlockGrids(), dir / "in.csv", &summary);
    const auto records = Records(out, c.sep);
    ASSERT_EQ(records.size(), 1 + c.firstCells.size()) << out;
    for (std::size_t i = 0; i < c.firstCells.size(); ++i) {
        EXPECT_EQ(records[i + 1].front(), c.firstCells[i]) << i;
        EXPECT_THAT(records[i + 1].back(), ::testing::StartsWith(c.errors[i])) << i;
        // StartsWith accepts any text when the expected error is empty, so a row without an error
        // needs the exact comparison as well.
        if (c.errors[i].empty()) {
            EXPECT_EQ(records[i + 1].back(), "") << i;
        }
    }
    EXPECT_EQ(summary.rowsRead, c.firstCells.size());
    EXPECT_EQ(summary.assessed + summary.withErrors, summary.rowsRead);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRecords,
    ::testing::Values(
        // A quoted note over two lines is one stand, passed through whole.
        ReadCase{"QuotedCellOverLines",
                 "porast,drevina,vek,stredna_vyska\r\n\"Horná\r\ncesta\",Smrek,60,20\r\n"
                 "B,Smrek,70,22\r\n",
                 ',',
                 {"Horná\r\ncesta", "B"},
                 {"", ""}},
        ReadCase{
            "QuotedCellOverLinesLf",
            "porast,drevina,vek,stredna_vyska\n\"a \"\"b\"\"\nc\",Smrek,60,20\nB,Smrek,70,22\n",
            ',',
            {"a \"b\"\nc", "B"},
            {"", ""}},
        // Old spreadsheets end lines with CR alone.
        ReadCase{"CarriageReturnsOnly",
                 "porast;drevina;vek;stredna_vyska\rA;Smrek;60;20\rB;Smrek;70;22,5\r",
                 ';',
                 {"A", "B"},
                 {"", ""}},
        // A Windows-1250 line in a UTF-8 file: each line read in its own encoding.
        ReadCase{"MixedEncodings",
                 "porast,drevina,vek,stredna_vyska\nHorná časť,Jedľa,60,20\n"
                 "Doln\xE1 \xE8"
                 "as\x9D,Jed\xBE"
                 "a,60,20\nKoniec,Smrek,70,22\n",
                 ',',
                 {"Horná časť", "Dolná časť", "Koniec"},
                 {"", "", ""}},
        // A byte-order mark before a row (files joined) is no part of the species.
        ReadCase{"ByteOrderMarkInARow",
                 "drevina,vek,stredna_vyska\n\xEF\xBB\xBFSmrek,60,20\n",
                 ',',
                 {"\xEF\xBB\xBFSmrek"},
                 {""}},
        ReadCase{"NumberOutOfRange",
                 "drevina,vek,stredna_vyska\nSmrek,1e400,20\n",
                 ',',
                 {"Smrek"},
                 {"age \"1e400\" is out of the range of numbers"}},
        ReadCase{"ImplausibleBasalArea",
                 "drevina,vek,stredna_vyska,kruhova_zakladna\nSmrek,60,20,1e308\n",
                 ',',
                 {"Smrek"},
                 {"basal area 1e+308 is above 200 m²/ha"}},
        ReadCase{"ImplausibleHeight",
                 "drevina,vek,horna_vyska\nSmrek,60,150\n",
                 ',',
                 {"Smrek"},
                 {"top height 150 is above 100 m"}},
        // A quote left open runs to the end of the file: one stand, and it says so.
        ReadCase{"QuoteLeftOpen",
                 "drevina,vek,stredna_vyska\n\"Smrek,60,20\nSmrek,70,22\n",
                 ',',
                 {"Smrek,60,20\nSmrek,70,22\n"},
                 {"a quoted cell is not closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, ABasalAreaOfMinusZeroIsZero) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", "drevina,vek,stredna_vyska,kruhova_zakladna\nSmrek,60,20,-0\n");
    const auto records = Records(RunToString(BuiltInGrids(), dir / "in.csv"), ',');
    ASSERT_EQ(records.size(), 2u);
    // Four input columns, then the site index and its class, then the stocking. A minus zero
    // carried through the division would print as "-0.00".
    EXPECT_EQ(records[1][4 + 2], "0.00");  // stocking
    EXPECT_EQ(records[1].back(), "");
}

TEST(Batch, ByteOrderMarksAndControlsInAMessageAreShown) {
    ScratchDir dir;
    // The first species has a byte-order mark and an escape sequence in it, the second is 60000
    // characters long. Both are quoted back in the error message.
    WriteFile(dir / "in.csv",
              "drevina,vek,stredna_vyska\n\"Smr\xEF\xBB\xBF"
              "ek\x1B[2J\",60,20\n\"" +
                  std::string(60000, 'x') + "\",60,20\n");
    BatchSummary summary;
    const auto records = Records(RunToString(BuiltInGrids(), dir / "in.csv", &summary), ',');
    ASSERT_EQ(records.size(), 3u);
    // The invisible mark and the escape character are written out as codes, so the reader sees why
    // the name is unknown and a terminal does not obey the sequence.
    EXPECT_EQ(records[1].back(), "unknown species \"Smr\\u{FEFF}ek\\x1B[2J\"");
    // A long value is cut after 60 characters and ends with an ellipsis, so one bad cell cannot
    // flood the error column or the summary.
    EXPECT_EQ(records[2].back(), "unknown species \"" + std::string(60, 'x') + "…\"");
    ASSERT_EQ(summary.firstErrors.size(), 2u);
    EXPECT_LT(summary.firstErrors[1].message.size(), 100u);
}

// The engine fed in pieces of any size gives the bytes RunBatch writes, with or without
// workers.
TEST(BatchEngine, PiecesOfAnySizeGiveTheFileOutput) {
    ScratchDir dir;
    std::string text =
        "\xEF\xBB\xBF"
        "id;drevina;vek;stredna_vyska;pozn\r\n";
    // Every seventh row is Buk, every fifth has a note with a line end, a separator and doubled
    // quotes inside, so the pieces below also end within quoted cells.
    for (int i = 0; i < 400; ++i)
        text += std::to_string(i) + ";" + (i % 7 ? "Smrek" : "Buk") + ";" +
                std::to_string(20 + i % 150) + ";" + std::to_string(8 + i % 25) + ",5;" +
                (i % 5 ? "x" : "\"two\r\nlines; \"\"q\"\"\"") + "\r\n";
    WriteFile(dir / "in.csv", text);
    const std::string expected = RunToString(BuiltInGrids(), dir / "in.csv");
    // One record for the header and one for each row, although the quoted notes make more lines
    // than that.
    ASSERT_EQ(Records(expected, ';').size(), 401u);
    // Pieces of one byte split the byte-order mark, each CR LF and each doubled quote; the last
    // size feeds the whole text in one call.
    for (const int threads : {1, 2})
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, text.size()}) {
            BatchOptions options;
            options.threads = threads;
            options.chunkBytes = 1000;
            BatchEngine engine(BuiltInGrids(), options);
            std::string out;
            for (std::size_t at = 0; at < text.size(); at += piece)
                out += engine.Feed(std::string_view(text).substr(at, piece));
            // Finish appends the rows that were still waiting, so the output is complete only
            // after it.
            const BatchSummary summary = engine.Finish(out);
            EXPECT_EQ(out, expected) << threads << " threads, pieces of " << piece;
            EXPECT_EQ(summary.rowsRead, 400u);
            EXPECT_EQ(summary.assessed + summary.withErrors, 400u);
            // Bytes are counted as they came in, with the byte-order mark, so progress ends at
            // exactly the size of the input.
            EXPECT_EQ(engine.Progress().bytesDone, text.size());
            EXPECT_EQ(engine.Progress().rowsDone, 400u);
        }
}

// Parts handed to other cores and assessed there give the engine's own bytes, summary and
// sums by stand, also where a stand's area, bad rows and quoted line ends span parts.
TEST(BatchEngine, PartsAssessedElsewhereGiveTheEngineOutput) {
    // Thirteen stands take turns, so the rows of each are spread over many parts, and the sums
    // come out right only if they are merged across parts.
    std::string text =
        "\xEF\xBB\xBF"
        "porast;drevina;vek;stredna_vyska;vymera;pozn\r\n";
    for (int i = 0; i < 300; ++i) {
        const std::string stand = "P" + std::to_string(i % 13);
        // A stand's area is given by its first row only; every 41st row gives another one.
        const std::string area = i < 13 ? "2,5" : (i % 41 == 0 ? "9" : "");
        text += stand + ";" + (i % 17 ? "Smrek" : "Xyz") + ";" + std::to_string(20 + i % 150) +
                ";" + std::to_string(8 + i % 25) + ",5;" + area + ";" +
                (i % 5 ? "x" : "\"two\r\nlines; \"\"q\"\"\"") + "\r\n";
    }
    BatchOptions options;
    options.threads = 1;
    options.totals = true;
    options.language = Language::kSlovak;
    options.chunkBytes = 700;
    // The reference: an engine with the same options that assesses everything itself.
    BatchEngine own(BuiltInGrids(), options);
    std::string expected = own.Feed(text);
    const BatchSummary ownSummary = own.Finish(expected);
    // More errors than the summary lists, so keeping the first ones across parts is tested too.
    ASSERT_GT(ownSummary.withErrors, 10u);

    for (const std::size_t piece : {std::size_t{3}, std::size_t{1000}, text.size()}) {
        BatchEngine engine(BuiltInGrids(), options);
        std::vector<std::string> parts;
        // Set before the first Feed. From then on the engine cuts the input and passes each part
        // to this function, and the rows are left to whoever takes the part.
        engine.HandOutParts([&](std::string part) { parts.push_back(std::move(part)); });
        std::string out;
        const OutputSink sink = [&](std::string_view bytes) { out.append(bytes); };
        for (std::size_t at = 0; at < text.size(); at += piece)
            engine.Feed(std::string_view(text).substr(at, piece), sink);
        // Sends out the last part, which is still being filled. It is separate from Finish because
        // the results of the parts must be taken in between.
        engine.EndInput(sink);
        ASSERT_GT(parts.size(), 5u);
        // Two cores, each taking every other part, as a page's Workers do.
        PartAssessor first(BuiltInGrids(), options), second(BuiltInGrids(), options);
        // Assess appends the rows to the output and returns a result with what the engine has to
        // merge, such as counts, errors and sums. The results are taken in the order in which the
        // parts were handed out.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::string result = (i % 2 ? second : first).Assess(parts[i], out);
            engine.TakePart(result);
        }
        const BatchSummary summary = engine.Finish(sink);
        EXPECT_EQ(out, expected) << "pieces of " << piece;
        // Only the first 60 bytes are compared: they hold the counts and end before the elapsed
        // time, which differs from run to run.
        EXPECT_EQ(SummaryText(summary, Language::kSlovak).substr(0, 60),
                  SummaryText(ownSummary, Language::kSlovak).substr(0, 60));
        ASSERT_EQ(summary.firstErrors.size(), ownSummary.firstErrors.size());
        for (std::size_t i = 0; i < summary.firstErrors.size(); ++i) {
            // An assessor sees only its own part, so equal line numbers show that they are counted
            // from the start of the whole file.
            EXPECT_EQ(summary.firstErrors[i].line, ownSummary.firstErrors[i].line);
            EXPECT_EQ(summary.firstErrors[i].message, ownSummary.firstErrors[i].message);
        }
        EXPECT_EQ(summary.withErrors, ownSummary.withErrors);
        EXPECT_EQ(engine.TotalsText(), own.TotalsText());
        EXPECT_EQ(engine.Progress().bytesDone, text.size());
    }
}

// A result out of order, a part missing at the end and damaged bytes are refused, not merged.
TEST(BatchEngine, PartsOutOfOrderMissingOrDamagedAreRefused) {
    std::string text = "species,age,mean_height\n";
    for (int i = 0; i < 200; ++i) text += "Smrek,60,20\n";
    BatchOptions options;
    options.chunkBytes = 500;
    // Feeds the whole text and collects the parts, about 2400 bytes in chunks of 500. The engine
    // is then waiting for the result of its first part.
    const auto cut = [&](BatchEngine& engine) {
        std::vector<std::string> parts;
        engine.HandOutParts([&](std::string part) { parts.push_back(std::move(part)); });
        std::string out = engine.Feed(text);
        engine.EndInput([&](std::string_view bytes) { out.append(bytes); });
        return parts;
    };
    PartAssessor assessor(BuiltInGrids(), options);
    std::string out;
    {
        // The second part's result comes first. Taking it would mix up line numbers and sums, so
        // the engine refuses it.
        BatchEngine engine(BuiltInGrids(), options);
        const std::vector<std::string> parts = cut(engine);
        ASSERT_GE(parts.size(), 3u);
        EXPECT_THROW(engine.TakePart(assessor.Assess(parts[1], out)), BatchError);
    }
    {
        // One part of several is taken, and finishing now would pass off an incomplete batch as a
        // whole one.
        BatchEngine engine(BuiltInGrids(), options);
        const std::vector<std::string> parts = cut(engine);
        engine.TakePart(assessor.Assess(parts[0], out));
        EXPECT_THROW(engine.Finish(out), BatchError);
    }
    {
        BatchEngine engine(BuiltInGrids(), options);
        const std::vector<std::string> parts = cut(engine);
        // Cut to nothing, after five bytes and just before the last byte, the part must be refused
        // each time, not read as a shorter one.
        for (const std::size_t keep : {std::size_t{0}, std::size_t{5}, parts[0].size() - 1})
            EXPECT_THROW(assessor.Assess(parts[0].substr(0, keep), out), BatchError) << keep;
        std::string result = assessor.Assess(parts[0], out);
        // The same for a result on its way back: a single missing byte is enough for a refusal.
        result.pop_back();
        EXPECT_THROW(engine.TakePart(result), BatchError);
    }
}

// The output of a chunk is bounded by its size, not only by its input: short rows under a
// wide header come out in pieces of about chunkOutputBytes.
TEST(BatchEngine, OutputComesInBoundedPieces) {
    // The header has 903 columns, still below the limit of 1000. Each row has two bytes of input
    // and over 900 of output, so 40 kB of rows grow to more than 18 MB.
    std::string text = "species,age,mean_height" + std::string(900, ',') + "\n";
    for (int i = 0; i < 20000; ++i) text += "x\n";
    for (const int threads : {1, 2}) {
        BatchOptions options;
        options.threads = threads;
        options.chunkOutputBytes = 64 * 1024;
        BatchEngine engine(BuiltInGrids(), options);
        std::size_t largest = 0, total = 0;
        // Records the largest piece and the sum of all pieces without keeping the text.
        const OutputSink sink = [&](std::string_view bytes) {
            largest = std::max(largest, bytes.size());
            total += bytes.size();
        };
        engine.Feed(text, sink);
        const BatchSummary summary = engine.Finish(sink);
        EXPECT_EQ(summary.withErrors, 20000u);
        EXPECT_GT(total, 20000u * 900);
        // Some room above the set size is allowed, since the bound is approximate.
        EXPECT_LE(largest, 2 * options.chunkOutputBytes) << threads;
    }
}

TEST(BatchEngine, RefusalsAndCancel) {
    BatchEngine empty(BuiltInGrids());
    std::string out;
    // Nothing was fed, so there is no header: an empty input is refused at the end, as an empty
    // file is.
    EXPECT_THROW(empty.Finish(out), BatchError);

    BatchOptions options;
    options.threads = 1;
    BatchEngine cancelled(BuiltInGrids(), options);
    out = cancelled.Feed("species,age,mean_height\nSmrek,60,20\n");
    cancelled.Cancel();
    // After the cancel, more input is accepted without an error but gives no output, so a caller
    // need not stop feeding at once.
    EXPECT_EQ(cancelled.Feed("Smrek,70,22\n"), "");
    const BatchSummary summary = cancelled.Finish(out);
    // A cancelled batch does not throw. The summary says it was cancelled and counts only the row
    // fed before that.
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.rowsRead, 1u);
}

TEST(Batch, AFileOutputIsTheStreamOutputAndProgressReachesTheEnd) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", Inventory(500));
    BatchOptions options;
    options.chunkBytes = 4096;
    std::vector<BatchProgress> reports;
    const BatchSummary summary = RunBatch(BuiltInGrids(), dir / "in.csv", dir / "out.csv", options,
                                          [&](const BatchProgress& p) { reports.push_back(p); });
    // The two runs use different chunk sizes and different kinds of output, and still must give
    // the same bytes.
    EXPECT_EQ(ReadFile(dir / "out.csv"), RunToString(BuiltInGrids(), dir / "in.csv"));
    ASSERT_GT(reports.size(), 1u);
    // The last report must show all rows and bytes done, so that a progress bar fills up.
    EXPECT_EQ(reports.back().rowsDone, 500u);
    EXPECT_EQ(reports.back().bytesDone, reports.back().totalBytes);
    EXPECT_EQ(reports.back().totalBytes, std::filesystem::file_size(dir / "in.csv"));
    // Each report must bring more rows than the one before: none is repeated, and none goes back
    // when workers finish out of turn.
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GT(reports[i].rowsDone, reports[i - 1].rowsDone);
    EXPECT_EQ(summary.rowsRead, 500u);
}

TEST(Batch, ACancelledRunLeavesTheOldOutputAndNoTemporaryFile) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", Inventory(5000));
    WriteFile(dir / "out.csv", "old contents");
    BatchOptions options;
    options.chunkBytes = 4096;
    // Atomic, because the batch reads the flag while other code may set it, and its workers may
    // run on other threads.
    std::atomic<bool> cancel{false};
    int reports = 0;
    const BatchSummary summary = RunBatch(
        BuiltInGrids(), dir / "in.csv", dir / "out.csv", options,
        [&](const BatchProgress&) {
            // Cancels at the second report and not before the start, so the batch is already under
            // way when it has to give up.
            if (++reports == 2) cancel = true;
        },
        &cancel);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_LT(summary.rowsRead, 5000u);
    EXPECT_EQ(ReadFile(dir / "out.csv"), "old contents");
    EXPECT_THAT(test::DirectoryEntries(dir.Path()), ElementsAre("in.csv", "out.csv"));
}

TEST(Batch, AWriteThatFailsHalfWayLeavesTheOldOutput) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", Inventory(5000));
    WriteFile(dir / "out.csv", "old contents");
    // The input is written first, so that the limit does not touch it. Past 64 KiB a write in the
    // limited run fails, as it would half way on a full disk, since 5000 rows give far more output
    // than that.
    const test::ChildResult child = test::WithFileSizeLimit(64 * 1024, [&] {
        const ReferenceGrids grids;
        RunBatch(grids, dir / "in.csv", dir / "out.csv");
    });
    EXPECT_THAT(child.message, HasSubstr("out.csv"));
    // The message has to name the file and pass on the system's own reason, here that the file is
    // too large.
    EXPECT_THAT(child.message, HasSubstr(io::ErrorText(EFBIG)));
    EXPECT_EQ(child.leakedDescriptors, 0);
    EXPECT_EQ(ReadFile(dir / "out.csv"), "old contents");
    EXPECT_THAT(test::DirectoryEntries(dir.Path()), ElementsAre("in.csv", "out.csv"));
}

TEST(Batch, AFailingStreamIsAnError) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", "species,age,mean_height\nSmrek,60,20\n");
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    // A failing output is reported by an exception, so a caller cannot take the summary for that
    // of a complete output.
    EXPECT_THROW(RunBatch(BuiltInGrids(), dir / "in.csv", out), BatchError);
}

TEST(Batch, SummaryTextNamesTheCountsAndTheFirstErrors) {
    BatchSummary s;
    s.rowsRead = 12;
    s.assessed = 9;
    s.withErrors = 3;
    // Three errors are counted and two listed, so the text has to end with one more. Each entry
    // has its line, the English message and the Slovak one.
    s.firstErrors = {{4, "no height: fill mean_height or top_height", "chýba výška"},
                     {9, "no species", "chýba drevina"}};
    s.time = std::chrono::milliseconds(1500);
    EXPECT_EQ(SummaryText(s, Language::kEnglish),
              "stands read: 12, assessed: 9, with errors: 3, time: 1.50 s\n"
              "line 4: no height: fill mean_height or top_height\n"
              "line 9: no species\n"
              "... and 1 more errors\n");
    EXPECT_THAT(SummaryText(s, Language::kSlovak), HasSubstr("Načítané porasty: 12, posúdené: 9"));
    EXPECT_THAT(SummaryText(s, Language::kSlovak), HasSubstr("čas: 1,50 s"));
    EXPECT_THAT(SummaryText(s, Language::kSlovak), HasSubstr("riadok 9: chýba drevina\n"));

    // The sums by stand end the summary, after the count of the errors not listed.
    s.total = StandTotals{};
    s.total->growingStock = 1234.5;
    EXPECT_EQ(SummaryText(s, Language::kSlovak),
              "Načítané porasty: 12, posúdené: 9, s chybou: 3, čas: 1,50 s\n"
              "riadok 4: chýba výška\n"
              "riadok 9: chýba drevina\n"
              "… a ďalšie chyby (1)\n"
              "Spolu: zásoba 1234,5 m³, bežný prírastok –, prebierka – na 10 rokov\n");
}

// The error column keeps the batch's language; a window still reports the first errors in
// Slovak.
TEST(Batch, FirstErrorsCarryTheirSlovakTextInAnEnglishBatch) {
    ScratchDir dir;
    // The third line has an age of 180, above the 175 the tables reach. No language is set, so the
    // batch runs in English.
    WriteFile(dir / "in.csv", "species,age,mean_height\nSmrek,60,20\nSmrek,180,20\n");
    BatchSummary summary;
    const std::vector<std::string> lines =
        Lines(RunToString(BuiltInGrids(), dir / "in.csv", &summary));
    ASSERT_EQ(summary.firstErrors.size(), 1u);
    const RowError& error = summary.firstErrors.front();
    EXPECT_EQ(error.line, 3u);
    ASSERT_EQ(lines.size(), 3u);
    // The error cell holds the English message, and the summary entry carries both. The Slovak one
    // must be a text of its own, not a copy of the English.
    EXPECT_EQ(Cells(lines[2], ',').back(), error.message);
    EXPECT_THAT(error.message, HasSubstr("age 180"));
    EXPECT_THAT(error.slovak, HasSubstr("180"));
    EXPECT_NE(error.slovak, error.message);
    EXPECT_THAT(SummaryText(summary, Language::kSlovak), HasSubstr("riadok 3: " + error.slovak));
    EXPECT_THAT(SummaryText(summary, Language::kEnglish), HasSubstr("line 3: " + error.message));
}

}  // namespace
}  // namespace vovazed::assessment
