// The import of the published collection of yield tables: every kind of fault it holds is
// caught and reported, what passes reads back as valid table files, and the tables shipped
// in data/tables are exactly what the import makes of the committed collection.
#include "tables/table_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "file_test_support.h"
#include "tables/table_assessment.h"

namespace vovazed::assessment {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// VOVAZED_DATA has to expand to a string literal, since it is joined to "/yield-tables" by literal
// concatenation before the path is built.
const std::filesystem::path kCollection = VOVAZED_DATA "/yield-tables";

// The committed collection together with its import. Members are initialised in declaration order
// and the import reads the three texts, so `imported` has to stay below them.
struct Collection {
    std::string data = test::ReadFile(kCollection / "yield_tables.csv");
    std::string meta = test::ReadFile(kCollection / "yield_tables_meta.csv");
    std::string licence = test::ReadFile(kCollection / "LICENSE");
    CollectionImport imported =
        ImportCollection(data, "yield_tables.csv", meta, "yield_tables_meta.csv", licence);
};

// Reads and imports the collection on the first call and hands the same object to each later one,
// so the tests share a single import. Since it lives until the program ends, the pointers
// Converted and Refused return into it stay valid.
const Collection& Whole() {
    static const Collection collection;
    return collection;
}

// Null when the id was refused or does not occur at all, so a test asserts on the pointer before
// reading through it.
const ConvertedTable* Converted(const std::string& id) {
    for (const ConvertedTable& c : Whole().imported.converted)
        if (c.id == id) return &c;
    return nullptr;
}

const RefusedTable* Refused(const std::string& id) {
    for (const RefusedTable& r : Whole().imported.refused)
        if (r.id == id) return &r;
    return nullptr;
}

// The notes of a table, converted or refused.
std::string Notes(const std::string& id) {
    // One note per line. An id found in neither list gives an empty text, on which the HasSubstr
    // expectations fail instead of crashing.
    std::string text;
    if (const ConvertedTable* c = Converted(id))
        for (const std::string& n : c->notes) text += n + "\n";
    if (const RefusedTable* r = Refused(id))
        for (const std::string& n : r->notes) text += n + "\n";
    return text;
}

TEST(CollectionImport, EveryTableIsConvertedOrRefusedWithItsReason) {
    const CollectionImport& imported = Whole().imported;
    std::set<std::string> ids;
    for (const ConvertedTable& c : imported.converted) ids.insert(c.id);
    for (const RefusedTable& r : imported.refused) {
        ids.insert(r.id);
        EXPECT_FALSE(r.reason.empty()) << r.id;
    }
    EXPECT_EQ(ids.size(), 121u);  // every id of the data file once
    // The two counts work together: the set ignores duplicates and the sum does not. An id both
    // converted and refused would leave the set at 121 but raise the sum to 122.
    EXPECT_EQ(imported.converted.size() + imported.refused.size(), 121u);
    const std::string report = imported.Report();
    EXPECT_THAT(report, HasSubstr("dominant_height -> HH_ZP; average_height -> HS_HP"));
    EXPECT_THAT(report,
                HasSubstr("Converted " + std::to_string(imported.converted.size()) +
                          " of 121 tables; refused " + std::to_string(imported.refused.size())));
}

// Each kind of fault the collection is known to hold, where it is.
TEST(CollectionImport, CatchesEveryKnownFault) {
    EXPECT_THAT(Notes("210"), HasSubstr("yield_tables.csv:"));
    // A fault in one cell costs that cell only: the note names class, age, source column and table
    // column, then the value and the range it broke.
    EXPECT_THAT(Notes("210"), HasSubstr("class 4, age 120: dominant_height: HH_ZP 1919 m lies "
                                        "far outside the plausible values above 0 up to 100 m; "
                                        "cell dropped"));
    EXPECT_THAT(Notes("193"),
                HasSubstr("class 3, age 30: mean_annual_increment \"#DIV/0!\" is not a number"));
    EXPECT_THAT(Notes("147"), HasSubstr("class 7.8, age 135: dbh: DS_HP -36.4 is negative"));
    // A row identical to an earlier one is dropped and the first is kept; the note gives both line
    // numbers, 10854 for the copy and 10853 for the row it repeats.
    EXPECT_THAT(Notes("180"),
                HasSubstr("yield_tables.csv:10854: class 14, age 100 repeats line 10853; dropped"));
    // Rows that share class and age but disagree leave no way to tell which is right, so none of
    // them is kept, unlike a plain repeat. The key is a char pointer and has to become a
    // std::string before the text can be appended.
    for (const auto& [id, key] :
         {std::pair{"178", "class 13, age 60"}, std::pair{"194", "class 3, age 60"},
          std::pair{"212", "class 7, age 35"}})
        EXPECT_THAT(Notes(id), HasSubstr(std::string(key) + " given with different values")) << id;
    // The conflicting lines need not be adjacent, here 14116 and 14120, and the note lists the
    // columns in which they differ.
    EXPECT_THAT(Notes("212"), HasSubstr("yield_tables.csv: lines 14116, 14120: class 7, age 35 "
                                        "given with different values (dominant_height, "
                                        "average_height, dbh, trees_per_ha, basal_area, "
                                        "volume_per_ha, total_growth_performance, "
                                        "current_annual_increment, mean_annual_increment); all "
                                        "dropped"));
    for (const char* id : {"75", "76", "86"}) {
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(Refused(id), nullptr) << id;
        EXPECT_THAT(Refused(id)->reason, StartsWith("no row in yield_tables_meta.csv"));
    }
    // Zeros are taken as empty cells, not as faults, and are counted into one note per column
    // instead of 84 separate ones.
    EXPECT_THAT(Notes("18"), HasSubstr("dominant_height: 84 cells of 0 read as no value"));
    // Checks between rows come on top of those on single cells: 26.3 m is a plausible height by
    // itself, but class 3 has only 25.75 m at the same age, so the order of the classes breaks.
    EXPECT_THAT(Notes("87"), HasSubstr("yield_tables.csv:4708: dropped: class 2, age 180, HH_ZP "
                                       "26.3: the height curves cross: class 3 has 25.75 m at "
                                       "that age"));
    // The check along age: 74 at age 20 followed by 10.2 at age 25 would mean a stand that
    // shrinks, so the earlier value goes.
    EXPECT_THAT(Notes("154"), HasSubstr("dropped: class 14.2, age 20, HS_HP 74: falls to 10.2 "
                                        "at age 25"));
    EXPECT_THAT(Notes("152"), HasSubstr("DS_HP 514 cm lies far outside"));
    // Refusals are told apart by how their reason begins, so rewording the start of that text
    // breaks this count. The bound is a lower one, leaving the exact number free to change.
    const auto volumeOnly =
        std::count_if(Whole().imported.refused.begin(), Whole().imported.refused.end(),
                      [](const RefusedTable& r) { return r.reason.starts_with("volume only"); });
    EXPECT_GT(volumeOnly, 20);
}

TEST(CollectionImport, ConvertedTablesCarryTheirMetadataAndTheLicence) {
    std::set<std::string> names;
    for (const ConvertedTable& c : Whole().imported.converted) {
        // insert().second is false for a name already seen. Names must be unique because they
        // become the file names of the shipped tables, where a second table would overwrite the
        // first.
        EXPECT_TRUE(names.insert(c.table.name).second) << c.table.name;
        EXPECT_FALSE(c.table.Meta("title").empty());
        EXPECT_FALSE(c.table.Meta("class").empty());
        // The licence is folded into one line, its line breaks turned into spaces, so that it fits
        // a single metadata entry.
        EXPECT_THAT(c.table.Meta("licence"), StartsWith("MIT License Copyright (c) 2024 to "
                                                        "Tree.ly FlexCo and FMM GmbH Permission "
                                                        "is hereby granted"));
        EXPECT_EQ(c.table.Meta("collection"), "yield_tables.csv, id " + c.id);
        // Written and read again, the same table.
        // Written and read again, the same table, its repairs listed in its metadata and
        // nothing left to repair.
        const YieldTable back =
            ParseYieldTable(YieldTableCsv(c.table), c.table.name + ".csv", c.table.name);
        // Builds the metadata expected after reading back: the table's own entries first, then one
        // per repair under the repair's key with its English text. The comparison includes the
        // order, so the writer has to put repairs last.
        auto metadata = c.table.metadata;
        for (const CellRepair& r : c.table.repairs)
            metadata.emplace_back(std::string(r.Key()), r.Text(Language::kEnglish));
        EXPECT_EQ(back.metadata, metadata);
        // front() is evaluated only when the expectation fails, that is when there is a repair to
        // show; on an empty list the streamed message is never built.
        EXPECT_TRUE(back.repairs.empty())
            << c.table.name << ": " << back.repairs.front().Text(Language::kEnglish);
        EXPECT_EQ(back.rows.size(), c.table.rows.size()) << c.table.name;
    }
    const ConvertedTable* spruce = Converted("2");
    ASSERT_NE(spruce, nullptr);
    EXPECT_EQ(spruce->table.name, "fichte-bayern");
    EXPECT_EQ(spruce->table.Meta("species"), "Smrek");
    EXPECT_EQ(spruce->table.Meta("origin"), "AT,DE");
    // The type code dgz_100 from the metadata file is kept and followed by its Slovak explanation
    // with the unit.
    EXPECT_EQ(spruce->table.Meta("class"),
              "dgz_100: celkový priemerný prírastok objemu vo veku 100 rokov [m³/ha/rok]");
    EXPECT_THAT(spruce->table.Meta("source"), StartsWith("1975, Julius Marschall"));
}

// A title used once gives the plain name, as with "fichte". Tables 1 to 3 share a title, so the
// class system is added; that settles table 1, but 2 and 3 are both dgz_150 and need their ids as
// well.
TEST(CollectionImport, TablesOfOneTitleAreToldApartByTheirClassSystemsThenTheirIds) {
    const std::string meta =
        "id;title;type\n1;Kiefer Tirol;dgz_100\n2;Kiefer Tirol;dgz_150\n3;Kiefer Tirol;dgz_150\n"
        "4;Fichte;dgz_100\n";
    std::string data = "id;yield_class;age;dominant_height\n";
    // Each table gets two classes, 20 m and 24 m at age 50, because a table with heights of a
    // single class would be refused and yield no name.
    for (const char* id : {"1", "2", "3", "4"})
        data += std::string(id) + ";1;50;20\n" + id + ";2;50;24\n";
    const CollectionImport imported = ImportCollection(data, "d.csv", meta, "m.csv", "");
    std::vector<std::string> names;
    for (const ConvertedTable& c : imported.converted) names.push_back(c.table.name);
    EXPECT_EQ(names, (std::vector<std::string>{"kiefer-tirol-dgz-100", "kiefer-tirol-dgz-150-2",
                                               "kiefer-tirol-dgz-150-3", "fichte"}));
}

// The shipped tables are the import's output, file for file.
TEST(CollectionImport, TheShippedTablesAreWhatTheImportMakes) {
    // Collects the file names the import accounts for, to be held against the directory at the
    // end.
    std::set<std::string> expected;
    for (const ConvertedTable& c : Whole().imported.converted) {
        const std::string file = c.table.name + ".csv";
        expected.insert(file);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(VOVAZED_DATA) / "tables" / file))
            << file;
        // Compares the whole text, so a change to the import or to the CSV writer that alters the
        // output needs data/tables regenerated along with it.
        EXPECT_EQ(test::ReadFile(std::filesystem::path(VOVAZED_DATA) / "tables" / file),
                  YieldTableCsv(c.table))
            << file;
    }
    const std::vector<std::string> shipped =
        test::DirectoryEntries(std::filesystem::path(VOVAZED_DATA) / "tables");
    // The loop above catches a file that is absent or differs; this catches the opposite, a file
    // left in the directory that the import no longer makes.
    EXPECT_EQ(std::set<std::string>(shipped.begin(), shipped.end()), expected);
}

// On every shipped table, a tabulated row's height gives exactly that row's class, by the mean
// and by the top height, wherever a neighbouring class has another height at that age.
TEST(ShippedTables, ARowsHeightGivesItsClass) {
    // Counts the rows really compared, since the skips below could otherwise empty the test
    // without failing it.
    int checked = 0;
    for (const std::string& file :
         test::DirectoryEntries(std::filesystem::path(VOVAZED_DATA) / "tables")) {
        const TabulatedTable table(
            ReadYieldTableFile(std::filesystem::path(VOVAZED_DATA) / "tables" / file));
        for (const HeightKind kind : {HeightKind::kMean, HeightKind::kTop}) {
            // A table may lack one of the two height kinds; that kind is then skipped, not failed.
            const std::optional<int> column = table.HeightColumnOf(kind);
            if (!column) continue;
            for (int i = 0; i < table.ClassCount(); ++i) {
                for (const int age : table.ClassAges(i)) {
                    const std::optional<double> h = table.ClassCurve(i, *column, age);
                    if (!h) continue;
                    // `pair` tells that at least one neighbouring class has a height at this age,
                    // `tie` that one has the same height. With 20, 20 and 24 m in three classes,
                    // the first two rows are skipped as ambiguous and the third is checked.
                    bool pair = false, tie = false;
                    for (const int k : {i - 1, i + 1}) {
                        if (k < 0 || k >= table.ClassCount()) continue;
                        const std::optional<double> other = table.ClassCurve(k, *column, age);
                        pair = pair || other.has_value();
                        // An empty `other` never equals `h`, which is known to hold a value here,
                        // so a neighbour without a height cannot count as a tie.
                        tie = tie || other == h;
                    }
                    if (!pair || tie) continue;
                    // The fields are given by position, so this list has to follow any change in
                    // their order. Age, height kind and the tabulated height are what varies from
                    // row to row.
                    const auto r = AssessStand(table, {0, {}, age, kind, *h, std::nullopt});
                    ASSERT_TRUE(r.Ok()) << file << ": " << r.Failure().english;
                    // Compared without tolerance: on a tabulated height the site index has to be
                    // the class value itself, and so does the class assigned from it.
                    EXPECT_EQ(r.Value().siteIndex, table.ClassValue(i)) << file << " age " << age;
                    EXPECT_EQ(r.Value().siteIndexClass, table.ClassValue(i)) << file;
                    ++checked;
                }
            }
        }
    }
    // Keeps the test from passing on next to nothing, for example if the lookups began to return
    // no heights.
    EXPECT_GT(checked, 10000);
}

// The same faults in a made-up collection of a few lines, each where it is expected.
TEST(CollectionImport, EachKindOfFaultInAMadeUpCollection) {
    // Lines end in \r\n here and in \n in the data below, so both endings are covered. The quoted
    // "Book; 2nd" holds a separator inside a field, and id 5 is left out on purpose.
    const std::string meta =
        "id;title;country_codes;type;source;link\r\n"
        "1;Fichte Gut;AT;dgz_100;Book;https://example.org\r\n"
        "2;Kiefer Volumen;DE;dgz_100;Book;\r\n"
        "3;Buche Fehler;DE;Czech relative site index system;\"Book; 2nd\";\r\n"
        "4;Eiche Einzeln;HU;dgz_100;Book;\r\n";
    const std::string data =
        "id;yield_class;age;dominant_height;average_height;dbh;taper;trees_per_ha;basal_area;"
        "volume_per_ha;average_annual_age_increment;total_growth_performance;"
        "current_annual_increment;mean_annual_increment\n"
        // 1: good, with each cell fault once and a repeated row
        "1;1;20;5;4;8;0.4;3000;10;50;;;;2.5\n"    // line 2
        "1;1;30;9;8;12;;2500;28;90;;;;#DIV/0!\n"  // 3
        "1;1;30;9;8;12;;2500;28;90;;;;#DIV/0!\n"  // 4: repeated
        "1;2;20;7;6;-9;;2800;12;60;;;;\n"         // 5: negative dbh
        "1;2;30;1919;10;14;;2300;35;100;;;;\n"    // 6: top height far out
        "1;2;40;0;12;16;;2000;40;120;;;;\n"       // 7: 0 top height
        "1;3;20;8;7;9;;2900;13;70;;;;\n"          // 8
        "1;3;20;8.5;7;9;;2900;13;70;;;;\n"        // 9: conflicts with 8
        "1;3;30;x;11;15;;2200;39;110;;;;\n"       // 10: not a number
        // 2: volume only
        "2;1;50;;;;;;;300;;;;\n2;2;50;;;;;;;250;;;;\n"  // 11, 12
        // 3: mean height crossing, top height fine
        "3;1;50;24;20;;;;;;;;;\n3;2;50;22;21;;;;;;;;;\n"  // 13, 14
        "3;3;50;20;15;;;;;;;;;\n"                         // 15
        // 4: a single class
        "4;1;50;24;20;;;;;;;;;\n4;1;60;26;22;;;;;;;;;\n"  // 16, 17
        // 5: no metadata row
        "5;1;50;24;20;;;;;;;;;\n";  // 18
    const CollectionImport imported =
        ImportCollection(data, "d.csv", meta, "m.csv", "MIT License\n\nCopyright (c) X\n");
    ASSERT_EQ(imported.converted.size(), 2u);
    const ConvertedTable& good = imported.converted[0];
    EXPECT_EQ(good.table.name, "fichte-gut");
    EXPECT_EQ(good.table.Meta("licence"), "MIT License Copyright (c) X");
    // Source and link are joined with "; ". Table 3 has no link, so its source further down stands
    // alone, with the quotes gone and its inner semicolon kept.
    EXPECT_EQ(good.table.Meta("source"), "Book; https://example.org");
    // Columns are compared in order. taper, volume_per_ha and mean_annual_increment have values in
    // this table too, but do not become columns.
    EXPECT_EQ(good.table.columns, (std::vector<int>{kHH_ZP, kHS_HP, kDS_HP, kN_HP, kG_HP}));
    const std::vector<std::string> expectedNotes{
        "d.csv:3: class 1, age 30: mean_annual_increment \"#DIV/0!\" is not a number; cell "
        "dropped",
        "d.csv:4: class 1, age 30: mean_annual_increment \"#DIV/0!\" is not a number; cell "
        "dropped",
        "d.csv:5: class 2, age 20: dbh: DS_HP -9 is negative; cell dropped",
        "d.csv:6: class 2, age 30: dominant_height: HH_ZP 1919 m lies far outside the "
        "plausible values above 0 up to 100 m; cell dropped",
        "d.csv:10: class 3, age 30: dominant_height \"x\" is not a number; cell dropped",
        "dominant_height: 1 cell of 0 read as no value",
        "d.csv:4: class 1, age 30 repeats line 3; dropped",
        "d.csv: lines 8, 9: class 3, age 20 given with different values (dominant_height); all "
        "dropped"};
    EXPECT_EQ(good.notes, expectedNotes);
    EXPECT_EQ(good.table.rows.size(), 6u);

    const ConvertedTable& crossing = imported.converted[1];
    EXPECT_EQ(crossing.id, "3");
    EXPECT_EQ(crossing.table.columns, (std::vector<int>{kHH_ZP, kHS_HP}));
    EXPECT_EQ(crossing.table.Meta("species"), "Buk");
    EXPECT_EQ(crossing.table.Meta("source"), "Book; 2nd");
    EXPECT_EQ(crossing.table.Meta("class"),
              "relatívna bonita (český systém), trieda 1 je najlepšia");
    // Heights fall with the class here: class 2's mean height is the one against the rest.
    EXPECT_EQ(crossing.notes, std::vector<std::string>{"d.csv:14: dropped: class 2, age 50, HS_HP "
                                                       "21: the height curves cross: class 1 has "
                                                       "20 m at that age"});
    // The repair is also written into the table file as a comment line, so a reader of the file
    // alone can see what was dropped.
    EXPECT_THAT(YieldTableCsv(crossing.table),
                HasSubstr("# dropped: class 2, age 50, HS_HP 21: the height curves cross: class 1 "
                          "has 20 m at that age\n"));

    // Asserted first, because the lines below index three elements. Refusals come in the order of
    // the ids in the data.
    ASSERT_EQ(imported.refused.size(), 3u);
    EXPECT_EQ(imported.refused[0].id, "2");
    EXPECT_THAT(imported.refused[0].reason, StartsWith("volume only"));
    EXPECT_EQ(imported.refused[1].id, "4");
    EXPECT_THAT(imported.refused[1].reason, StartsWith("heights of a single class"));
    EXPECT_EQ(imported.refused[2].id, "5");
    EXPECT_THAT(imported.refused[2].reason, StartsWith("no row in m.csv"));
    EXPECT_THAT(imported.Report(), HasSubstr("Converted 2 of 5 tables; refused 3."));
}

TEST(CollectionImport, RefusesFilesWithoutTheirColumns) {
    // A file that lacks a required column is an error for the whole import, not a refusal of
    // single tables: here the data has no yield_class, next the metadata has no type, and last the
    // data is empty without even a header.
    EXPECT_THROW(ImportCollection("id;age\n1;20\n", "d.csv", "id;title;type\n", "m.csv", ""),
                 TableFileError);
    EXPECT_THROW(ImportCollection("id;yield_class;age\n", "d.csv", "id;title\n", "m.csv", ""),
                 TableFileError);
    EXPECT_THROW(ImportCollection("", "d.csv", "id;title;type\n", "m.csv", ""), TableFileError);
}

struct SpeciesCase {
    // GoogleTest finds this through the argument's type and prints the title in failure messages;
    // otherwise it would dump the struct's raw bytes.
    friend void PrintTo(const SpeciesCase& c, std::ostream* os) { *os << c.title; }
    const char* title;
    const char* species;
    bool catalogue;
};

class TitleSpecies : public ::testing::TestWithParam<SpeciesCase> {};

TEST_P(TitleSpecies, NamesACatalogueSpeciesOnlyWhereItPlainlyIsOne) {
    const SpeciesCase& c = GetParam();
    // Starts as the opposite of the expected flag, so the check below passes only if
    // SpeciesOfTitle really sets it. The call therefore has to come before that check.
    bool catalogue = !c.catalogue;
    EXPECT_EQ(SpeciesOfTitle(c.title, catalogue), c.species);
    EXPECT_EQ(catalogue, c.catalogue);
    // Cross-checks the flag against the catalogue lookup itself: the name has to be found exactly
    // when the case says it is a catalogue species.
    EXPECT_EQ(SpeciesOfText(c.species) != nullptr, c.catalogue);
}

// Several titles contain a commoner one, such as Schwarzkiefer, Hainbuche and Roteiche, and must
// not be taken for it. Coppice wording alone does not settle the flag: "Stejar din lastar" is in
// the catalogue, "Fag din lastar" is not.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleSpecies,
    ::testing::Values(
        SpeciesCase{"Fichte Bayern", "Smrek", true},
        SpeciesCase{"Weisstanne Schmidt", "Jedľa", true}, SpeciesCase{"Brad", "Jedľa", true},
        SpeciesCase{"Gemeine Kiefer Brandenburg", "Borovica", true},
        SpeciesCase{"Schwarzkiefer", "Borovica čierna", false},
        SpeciesCase{"Rotbuche Sachsen", "Buk", true}, SpeciesCase{"Hainbuche", "Hrab", false},
        SpeciesCase{"Fag din lastar", "Buk výmladkový", false},
        SpeciesCase{"Stieleiche Hungary", "Dub", true},
        SpeciesCase{"Roteiche Sachsen Bauer", "Dub červený", false},
        SpeciesCase{"Stejar din lastar", "Dub výmladkový", true},
        SpeciesCase{"Traubeneiche Sp. Hungary Fatermési Táblák", "Dub výmladkový", true},
        SpeciesCase{"Traubeneiche Hungary Fatermési Táblák", "Dub", true},
        SpeciesCase{"Zerreiche Sp. Hungary Fatermési Táblák", "Dub cerový výmladkový", false},
        SpeciesCase{"Zerreiche Saat Hungary Fatermési Táblák", "Dub cerový", false},
        SpeciesCase{"Salcie din lastar", "Vŕba výmladková", false},
        SpeciesCase{"Salcie din Samanta", "Vŕba", false},
        SpeciesCase{"Salcam din lastar", "Agát výmladkový", false},
        SpeciesCase{"Douglasie BW", "Duglaska", true}, SpeciesCase{"Birke Finnland", "Breza", true},
        SpeciesCase{"Robinie Sachsen Erteld", "Agát", true},
        SpeciesCase{"Roterle Sachsen Lockow", "Jelša", true},
        SpeciesCase{"Graupappel Hungary", "Topoľ", true},
        SpeciesCase{"Wiedemann europäische Lärche", "Smrekovec", false},
        SpeciesCase{"Esche", "Jaseň", false}),
    [](const auto& info) {
        // Test names may hold only ASCII letters, digits and underscores and must be unique, so
        // just the letters are kept: "Douglasie BW" becomes DouglasieBW, and the bytes of "ä" fall
        // out. Two titles that differ only in spaces, digits or accented letters would clash.
        std::string name;
        for (const char ch : std::string(info.param.title))
            if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) name += ch;
        return name;
    });

}  // namespace
}  // namespace vovazed::assessment
