// The request layer: a series and a stand read from named text values, and the catalogue
// that words their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "request/request.h"
#include "words/catalogue.h"
#include "words/page_words.h"

namespace vovazed::assessment {
namespace {

using Values = std::vector<NamedValue>;

// An empty key marks a case that must be accepted; its two message parts are then not looked at.
// With a key, both parts must be filled, since an empty part would be found in any text.
struct SeriesCase {
    Values values;
    std::string key;      // the failing value; empty when accepted
    std::string english;  // part of the English message
    std::string slovak;   // part of the Slovak message
};

// The suite runs its one test body once per case, so a new rule of the reader needs a new row and
// no new code.
class SeriesRequestTest : public testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesRequestTest, AcceptsOrWordsTheFailure) {
    const SeriesCase& c = GetParam();
    const Read<SeriesRequest> read = ReadSeriesRequest(c.values);
    // An accepted case ends here, because an accepted read has no failure for the lines below to
    // look into.
    if (c.key.empty()) {
        // The streamed text is evaluated when the assertion fails, so the failure is dereferenced
        // just in the case where there is one.
        ASSERT_TRUE(read) << read.failure->error.english;
        return;
    }
    // ASSERT rather than EXPECT: it leaves the test before the next lines dereference a failure
    // that an accepted read does not hold.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure->key, c.key);
    // A part of the text is enough, so the wording around it may change without touching the case.
    // Both languages are checked, since one failure carries both texts.
    EXPECT_NE(read.failure->error.english.find(c.english), std::string::npos)
        << read.failure->error.english;
    EXPECT_NE(read.failure->error.slovak.find(c.slovak), std::string::npos)
        << read.failure->error.slovak;
}

// Each refused row breaks one rule and keeps the other values valid, so the expected key is
// unambiguous. In the last row both 30 and 32 lie inside the range 12 to 42, which leaves the
// repetition as the sole reason to refuse. Level 0 passes for Breza although level 1 does not.
// Start age 100 passes, while 105 is too high and 7 lies between two allowed ages.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesRequestTest,
    testing::Values(
        // One species lookup: any case, no diacritics, a code.
        SeriesCase{{{"species", "smrek"}, {"site_index", "30"}}, "", "", ""},
        SeriesCase{{{"species", "JEDLA"}, {"site_index", "30"}}, "", "", ""},
        SeriesCase{{{"species", "1"}, {"site_index", "30"}}, "", "", ""},
        SeriesCase{{{"Species", "Smrek"}, {"SITE_INDEX", "30,0"}}, "", "", ""},
        SeriesCase{{{"species", "smrk"}, {"site_index", "30"}},
                   "species",
                   "unknown species \"smrk\"",
                   "Neznáma drevina \"smrk\"."},
        SeriesCase{{{"site_index", "30"}}, "species", "no species", "Chýba drevina."},
        SeriesCase{{{"species", "Smrek"}}, "site_index", "site index is missing", "Bonita chýba."},
        // The range and the even classes, at the bounds and just outside.
        SeriesCase{{{"species", "Smrek"}, {"site_index", "12"}}, "", "", ""},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "42"}}, "", "", ""},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "10"}},
                   "site_index",
                   "outside the range 12 to 42 of Smrek",
                   "Bonita 10 je mimo rozsahu 12 až 42 dreviny Smrek."},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "44"}},
                   "site_index",
                   "outside the range",
                   "mimo rozsahu"},
        // Any whole site index of the range; the forms offer the even ones.
        SeriesCase{{{"species", "Smrek"}, {"site_index", "31"}}, "", "", ""},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30,5"}},
                   "site_index",
                   "is not a whole number",
                   "nie je celé číslo."},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "1.030,0"}},
                   "site_index",
                   "thousands separator",
                   "oddeľovač tisícov"},
        // Levels only for differentiated tables.
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"level", "3"}}, "", "", ""},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"level", "4"}},
                   "level",
                   "is not one of 1, 2, 3",
                   "nie je 1, 2 ani 3"},
        SeriesCase{{{"species", "Breza"}, {"site_index", "20"}, {"level", "1"}},
                   "level",
                   "Breza has no differentiated tables",
                   "Drevina Breza nemá"},
        SeriesCase{{{"species", "Breza"}, {"site_index", "20"}, {"level", "0"}}, "", "", ""},
        // Start age and periods at their bounds.
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"start_age", "100"}}, "", "", ""},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"start_age", "105"}},
                   "start_age",
                   "is not one of 5, 10",
                   "nie je 5, 10"},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"start_age", "7"}},
                   "start_age",
                   "is not one of",
                   "nie je"},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"periods", "0"}},
                   "periods",
                   "from 1 to 35",
                   "od 1 do 35"},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"periods", "36"}},
                   "periods",
                   "from 1 to 35",
                   "od 1 do 35"},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"stocking_level", "-0,1"}},
                   "stocking_level",
                   ">= 0",
                   "≥ 0"},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"fields", "HH_ZP,XX"}},
                   "fields",
                   "characteristic \"XX\"",
                   "Charakteristika \"XX\""},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"colour", "red"}},
                   "colour",
                   "unknown value \"colour\"",
                   "Neznámy údaj \"colour\"."},
        SeriesCase{{{"species", "Smrek"}, {"site_index", "30"}, {"site_index", "32"}},
                   "site_index",
                   "given twice",
                   "zadaný dvakrát"}));

TEST(SeriesRequest, FillsTheRunRequest) {
    // Every value differs from the start age, period count and level used elsewhere for a plain
    // run, and the species is spelt with its diacritics, unlike in the table of cases above.
    const Values values{{"species", "Jedľa"}, {"site_index", "24"}, {"level", "2"},
                        {"start_age", "20"},  {"periods", "10"},    {"fields", "HH_ZP,CPP"}};
    const Read<SeriesRequest> read = ReadSeriesRequest(values);
    // The value is dereferenced on the next line, so a refused read has to stop the test here.
    ASSERT_TRUE(read);
    const RunRequest q = RunRequestOf(*read.value);
    // The name has become the species number: Jedľa is 3, the same number that RunStockingLevel
    // takes below.
    EXPECT_EQ(q.species, 3);
    EXPECT_EQ(q.siteIndex, 24);
    EXPECT_EQ(q.startAge, 20);
    EXPECT_EQ(q.periodCount, 10);
    // Level "2" of the text matches 1 in the last argument: the text counts levels from 1, this
    // function from 0. Passing the text's number on unchanged would pick the next level.
    EXPECT_EQ(q.stockingLevel, RunStockingLevel(3, true, 1));
    // The one text "HH_ZP,CPP" is split at its comma into two characteristics.
    EXPECT_EQ(q.characteristics.size(), 2u);
}

// A text number: a decimal comma or point, never a thousands separator.
TEST(StandRequest, ReadsNumbersWithEitherMarkAndRefusesGrouping) {
    // A null message means that the height must be read and equal the value; otherwise the read
    // must fail and the 0 in the value is just a filler.
    struct Case {
        const char* height;
        double value;         // when read
        const char* message;  // part of the English message when refused
    };
    // Blanks around the number, a plus sign and trailing zeros do no harm: " +24,50 " gives 24.5.
    // A blank between digits, both marks in one number, or the same mark twice as in "24,5,1"
    // count as grouping. An empty text is reported as a missing height and not as a bad number.
    for (const Case& c :
         {Case{"24,5", 24.5, nullptr}, Case{"24.5", 24.5, nullptr}, Case{" +24,50 ", 24.5, nullptr},
          Case{"1.234,5", 0, "thousands"}, Case{"1,234.5", 0, "thousands"},
          Case{"1 234", 0, "thousands"}, Case{"24,5,1", 0, "thousands"},
          Case{"abc", 0, "is not a number"}, Case{"", 0, "no height"}}) {
        // Species and age are valid in each row, so a refusal can come from the height alone.
        const Values values{{"species", "smrek"}, {"age", "80"}, {"mean_height", c.height}};
        const Read<StandInput> read = ReadStandRequest(values);
        if (c.message == nullptr) {
            ASSERT_TRUE(read) << c.height << ": " << read.failure->error.english;
            EXPECT_DOUBLE_EQ(read.value->height, c.value) << c.height;
        } else {
            // Without a failure the two checks below would have nothing to read, hence the ASSERT.
            ASSERT_FALSE(read) << c.height;
            EXPECT_NE(read.failure->error.english.find(c.message), std::string::npos)
                << c.height << ": " << read.failure->error.english;
            // The key is the same for a missing, a malformed and a grouped height, so a caller can
            // point at the one input concerned.
            EXPECT_EQ(read.failure->key, "mean_height");
        }
    }
}

TEST(StandRequest, NamesTheFailingValue) {
    // The keys are the Slovak ones, in mixed case and without diacritics. The first four values
    // are acceptable, which leaves the stocking of 0 as the one to be named.
    const Values values{{"Drevina", "Smrek"},
                        {"vek", "80"},
                        {"stredna_vyska", "24"},
                        {"zasobova_uroven", "2"},
                        {"Zakmenenie", "0"}};
    const Read<StandInput> read = ReadStandRequest(values);
    ASSERT_FALSE(read);
    // The failure carries the English key "stocking" and not the "Zakmenenie" that was given, so
    // callers need to know one set of keys.
    EXPECT_EQ(read.failure->key, "stocking");
}

TEST(Address, WritesAndReadsTheSameValues) {
    // The last value holds "&" and "=", which separate pairs and keys in an address, and a blank.
    // If they were written unescaped, "a&b=c d" would come back as two pairs.
    const Values values{
        {"species", "Jedľa"}, {"site_index", "24"}, {"fields", "HH_ZP,CPP"}, {"note", "a&b=c d"}};
    const std::string address = AddressOf(values);
    // A blank has to be written in escaped form, as a bare one would cut the address short where
    // it is pasted into text.
    EXPECT_EQ(address.find(' '), std::string::npos);
    // The leading "#" of a page's fragment is accepted and must not become part of the first key,
    // which is compared below.
    const auto read = ValuesOfAddress("#" + address);
    ASSERT_TRUE(read);
    // Equal sizes are required before the loop indexes both lists side by side.
    ASSERT_EQ(read.value->size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Comparing by position also proves that the order of the pairs survives the round trip.
        EXPECT_EQ((*read.value)[i].first, values[i].first);
        EXPECT_EQ((*read.value)[i].second, values[i].second);
    }
    // "%ZZ" has no hexadecimal digits after the percent sign. The whole address is refused,
    // although its species pair is well formed.
    EXPECT_FALSE(ValuesOfAddress("species=Smrek&site_index=3%ZZ"));
    // An escape needs two digits; "%C" ends after one, which also tests that the reader stops at
    // the end of the text.
    EXPECT_FALSE(ValuesOfAddress("species=%C"));
}

TEST(Catalogue, FillsPlaceholdersInOrderAndLeavesTheRest) {
    // Numbers in braces count the arguments from 1: {2} takes "b" and {1} takes "a", while {3} has
    // no argument and stays as written.
    EXPECT_EQ(words::Fill("{2} {1} {3}", {"a", "b"}), "b a {3}");
    // Say picks the text by language first and then fills it, so the argument lands inside the
    // Slovak wording.
    EXPECT_EQ(words::Say(words::Word::kTabulated, Language::kSlovak, {"fichte-bw"}),
              "tabuľková: fichte-bw");
    // Every word has both texts and a key of its own.
    for (std::size_t i = 0; i < words::kWordCount; ++i) {
        const words::Entry& e = words::kCatalogue[i];
        EXPECT_FALSE(e.english.empty()) << e.key;
        EXPECT_FALSE(e.slovak.empty()) << e.key;
        // Comparing with the earlier entries alone still covers each pair once and spares an entry
        // from being compared with itself.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(words::kCatalogue[j].key, e.key);
    }
}

// The page reads both tables by key into one: a page word of a catalogue key would hide it.
TEST(Catalogue, PageWordsHaveKeysOfTheirOwn) {
    const auto& page = label::kPageWords;
    for (std::size_t i = 0; i < std::size(page); ++i) {
        // The first member of a page word is its key, so this compares keys across the two tables.
        for (const words::Entry& e : words::kCatalogue) EXPECT_NE(e.key, page[i].first);
        // The page's own table is held to the same rule, since a repeated key would hide one of
        // its two words.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(page[j].first, page[i].first);
    }
}

}  // namespace
}  // namespace vovazed::assessment
