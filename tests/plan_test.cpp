// What a planner writes down: the stand's stocking, share and area as a row gives them, the
// growing stock, increment and thinning per hectare and for the species' part, the stand's
// own growth table, and the sums by stand of a batch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "assessment/assessment.h"
#include "assessment_test_support.h"
#include "batch/batch.h"
#include "file_test_support.h"
#include "model_test_support.h"
#include "request/projection_text.h"
#include "request/stand_row.h"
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
using ::testing::HasSubstr;

// ---- The stand row ----

struct RowCase {
    const char* name;
    const char* basalArea;
    const char* stocking;
    const char* share;
    const char* area;
    // Expected: the field of the error (kCount: none), or the stand's values.
    StandField failed;
    // An empty optional means that the stand read from the row must have no value there, so a
    // blank cell may not turn into 0.
    std::optional<double> basal, given, expectedArea;
    // 100 is what a blank share cell gives. The 0 in the rows with an error is not compared,
    // because the test returns before it looks at a value.
    double expectedShare;
};

class StockingShareArea : public ::testing::TestWithParam<RowCase> {};

// Species, age and mean height are fixed, valid texts, so a failure can only come from one of the
// four cells that the case sets.
TEST_P(StockingShareArea, ReadOnceForEveryFrontEnd) {
    const RowCase& c = GetParam();
    StandRow row;
    row[StandField::kSpecies].text = "Smrek";
    row[StandField::kAge].text = "60";
    row[StandField::kMeanHeight].text = "20";
    row[StandField::kBasalArea].text = c.basalArea;
    row[StandField::kStocking].text = c.stocking;
    row[StandField::kShare].text = c.share;
    row[StandField::kArea].text = c.area;
    // Starts as a field that no case expects. ReadStand therefore has to write it on success too:
    // left untouched, it would differ from kCount.
    StandField failed = StandField::kSpecies;
    const Outcome<StandInput> read = ReadStand(row, &failed);
    EXPECT_EQ(failed, c.failed);
    // A rejected row must carry a message in both languages. There is no stand to look at after a
    // failure, hence the return.
    if (c.failed != StandField::kCount) {
        ASSERT_FALSE(read.Ok());
        EXPECT_FALSE(read.Failure().english.empty());
        EXPECT_FALSE(read.Failure().slovak.empty());
        return;
    }
    ASSERT_TRUE(read.Ok()) << read.Failure().english;
    EXPECT_EQ(read.Value().basalArea, c.basal);
    EXPECT_EQ(read.Value().stocking, c.given);
    EXPECT_EQ(read.Value().share, c.expectedShare);
    EXPECT_EQ(read.Value().area, c.expectedArea);
}

constexpr StandField kNone = StandField::kCount;
// The cases sit on both sides of the limits: a share of 100 is accepted and 100.5 is not, and 0 is
// refused for stocking, share and area alike. In "Both" each cell is valid by itself; together
// they are an error, reported on the stocking.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockingShareArea,
    ::testing::Values(
        RowCase{"Defaults", "", "", "", "", kNone, {}, {}, {}, 100},
        RowCase{"BasalArea", "30", "", "", "", kNone, 30, {}, {}, 100},
        RowCase{"StockingGiven", "", "0.8", "70", "4.5", kNone, {}, 0.8, 4.5, 70},
        RowCase{"Both", "30", "0.8", "", "", StandField::kStocking, {}, {}, {}, 0},
        RowCase{"StockingZero", "", "0", "", "", StandField::kStocking, {}, {}, {}, 0},
        RowCase{"StockingTooHigh", "", "2.5", "", "", StandField::kStocking, {}, {}, {}, 0},
        RowCase{"StockingText", "", "dense", "", "", StandField::kStocking, {}, {}, {}, 0},
        RowCase{"ShareFull", "", "", "100", "", kNone, {}, {}, {}, 100},
        RowCase{"ShareZero", "", "", "0", "", StandField::kShare, {}, {}, {}, 0},
        RowCase{"ShareAbove100", "", "", "100.5", "", StandField::kShare, {}, {}, {}, 0},
        RowCase{"AreaZero", "", "", "", "0", StandField::kArea, {}, {}, {}, 0},
        RowCase{"AreaNegative", "", "", "", "-2", StandField::kArea, {}, {}, {}, 0},
        RowCase{"AreaImplausible", "", "", "", "20000", StandField::kArea, {}, {}, {}, 0},
        RowCase{"AreaNaN", "", "", "", "nan", StandField::kArea, {}, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandRow, NewColumnsAreKnownByEnglishAndSlovakNames) {
    // Two names for each field, written in mixed case and with diacritics, so the lookup has to
    // ignore case and match the accented letters.
    const std::pair<const char*, StandField> names[] = {
        {"stocking", StandField::kStocking}, {"Zakmenenie", StandField::kStocking},
        {"share", StandField::kShare},       {"zastúpenie", StandField::kShare},
        {"AREA", StandField::kArea},         {"výmera", StandField::kArea},
        {"stand", StandField::kStand},       {"Porast", StandField::kStand}};
    for (const auto& [name, field] : names) EXPECT_EQ(FieldOfColumnName(name), field) << name;
}

// ---- The plan's figures ----

// A stand of a species at an age of the table and a height of its grid at an integer site
// index: every figure comes straight from the series cells.
struct PlanCase {
    const char* name;
    SpeciesCode species;
    int siteIndex;
    int age;
    bool thinningAfterAge;  // the secondary stand of age A leaves after A
    // Chooses the reference grids and the coefficient table of the expected series together. The
    // two must come from the same coefficients, or the cells would not be comparable.
    bool testBlocks;
};

class PlanOnTheGrid : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanOnTheGrid, IsTheSeriesCellsTimesStockingShareAndArea) {
    const PlanCase& c = GetParam();
    const ReferenceGrids& grids = c.testBlocks ? TestBlockGrids() : BuiltInGrids();
    const SeriesGrid grid = Series(c.species, 0, c.siteIndex,
                                   c.testBlocks ? TestBlocks() : CoefficientTable::BuiltIn());
    const int row = RowOfAge(c.age);
    // The height is the cell of the series itself, so the assessment has to find its way back from
    // height and age to the site index the series was computed for.
    StandInput stand{c.species, {}, c.age, HeightKind::kMean, grid(row, kHS_ZP)};
    stand.stocking = 0.8;
    stand.share = 70;
    stand.area = 4.5;
    const auto r = AssessStand(grids, stand);
    ASSERT_TRUE(r.Ok()) << r.Failure().english;
    // Precondition of everything below: at a site index off the integer the figures would be
    // interpolated between two grids and no longer be single cells.
    ASSERT_NEAR(r.Value().siteIndex, c.siteIndex, 1e-9);
    const PlanFigures& plan = r.Value().plan;
    // The species' part of the stand in hectares: 70 % of 4.5 ha is 3.15 ha.
    const double part = 0.70 * 4.5;

    ASSERT_TRUE(plan.growingStockHa.value);
    // The per-hectare figures are compared with the series with a tolerance of 1e-6, since the
    // site index is only recovered to about 1e-9. The figures for the part are checked against the
    // per-hectare figure of the same plan, so they can be held tighter.
    EXPECT_NEAR(*plan.growingStockHa.value, grid(row, kV_HBK_ZP) * 0.8, 1e-6);
    ASSERT_TRUE(plan.growingStock.value);
    EXPECT_NEAR(*plan.growingStock.value, *plan.growingStockHa.value * part, 1e-9);

    ASSERT_TRUE(plan.incrementHa.value);
    EXPECT_NEAR(*plan.incrementHa.value, grid(row, kCBP) * 0.8, 1e-6);
    ASSERT_TRUE(plan.increment.value);
    EXPECT_NEAR(*plan.increment.value, *plan.incrementHa.value * part, 1e-9);

    // The secondary stands of the two five-year periods after the stand's age.
    const int first = c.thinningAfterAge ? row : row + 1;
    // Rows are five years apart. Spruce at 60 leaves its thinnings in the cells of ages 60 and 65;
    // Douglas at 60, whose secondary stand of age 60 is already gone, in those of 65 and 70.
    const double thinning = grid(first, kV_HBK_PP) + grid(first + 1, kV_HBK_PP);
    // Both periods must contribute. With a zero in one of them the sum would look the same if that
    // period were left out.
    ASSERT_GT(grid(first, kV_HBK_PP), 0);
    ASSERT_GT(grid(first + 1, kV_HBK_PP), 0);
    // The reason is dereferenced only when the assertion fails, which is when the figure has no
    // value and so must have a reason.
    ASSERT_TRUE(plan.thinningHa.value) << plan.thinningHa.missing->Text(Language::kEnglish);
    EXPECT_NEAR(*plan.thinningHa.value, thinning * 0.8, 1e-6);
    ASSERT_TRUE(plan.thinning.value);
    EXPECT_NEAR(*plan.thinning.value, *plan.thinningHa.value * part, 1e-9);
    // Goes through the list of figures by pointer to member, so a figure added to kPlanFigures is
    // checked here without a change to the test.
    for (const PlanFigureInfo& f : kPlanFigures) EXPECT_FALSE((plan.*f.figure).missing) << f.name;
}

// Both thinning rules occur with the built-in table and with the test blocks: spruce and fir use
// the stand's own age first, Douglas and coppice oak start five years later.
INSTANTIATE_TEST_SUITE_P(Species, PlanOnTheGrid,
                         ::testing::Values(PlanCase{"Spruce", 1, 28, 60, true, false},
                                           PlanCase{"SpruceOld", 1, 20, 120, true, false},
                                           PlanCase{"Fir", 3, 24, 70, true, true},
                                           PlanCase{"Pine", 4, 22, 50, true, true},
                                           PlanCase{"Douglas", 5, 38, 60, false, false},
                                           PlanCase{"CoppiceOak", 7, 12, 40, false, true},
                                           PlanCase{"Birch", 11, 20, 40, false, false},
                                           PlanCase{"Poplar", 13, 24, 30, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two lists together hold the codes 1 to 13 once each. For age 42 the first group takes the
// secondary stands of 42 and 47, the second those of 47 and 52; the ages are not rounded to the
// five-year rows of the table.
TEST(ThinningAges, OneRuleForEachGroupOfSpecies) {
    for (SpeciesCode after : {1, 2, 3, 4, 6, 8})
        EXPECT_EQ(ThinningAges(after, 42), (std::array<int, 2>{42, 47})) << int(after);
    for (SpeciesCode before : {5, 7, 9, 10, 11, 12, 13})
        EXPECT_EQ(ThinningAges(before, 42), (std::array<int, 2>{47, 52})) << int(before);
}

TEST(Plan, BetweenAgesAndSiteIndicesTheThinningIsInterpolatedAtBothAges) {
    StandInput stand{1, {}, 63, HeightKind::kMean, 21.3};
    // The basal area takes the place of a given stocking, so the stocking used below is the one
    // the assessment derives from it.
    stand.basalArea = 27;
    const auto r = AssessStand(BuiltInGrids(), stand);
    ASSERT_TRUE(r.Ok()) << r.Failure().english;
    const double s = r.Value().siteIndex;
    // Makes sure that the case really lies between two site indices; on an integer one the
    // interpolation over the site index would go untested.
    ASSERT_NE(s, std::floor(s));
    const auto pp = [&](int age) {
        return *InterpolatedValue(BuiltInGrids(), 1, {}, kV_HBK_PP, s, age).Value();
    };
    ASSERT_TRUE(r.Value().plan.thinningHa.value);
    // Spruce belongs to the species whose secondary stand leaves after the age, hence 63 and 68.
    // Neither is a row of the table, so each value is interpolated over age as well as site index
    // before the two are added.
    EXPECT_NEAR(*r.Value().plan.thinningHa.value, (pp(63) + pp(68)) * *r.Value().stocking, 1e-9);
    EXPECT_FALSE(r.Value().plan.growingStock.value);  // no area
    EXPECT_EQ(r.Value().plan.growingStock.missing->Text(Language::kEnglish), "no area given");
}

struct MissingCase {
    const char* name;
    SpeciesCode species;
    int siteIndex;
    int age;
    // True enters a stocking of 1, false leaves both the stocking and the basal area blank.
    bool stocking;
    const char* thinningReason;  // part of the reason; nullptr: the thinning has a value
    const char* allReason;       // every figure missing for this reason; nullptr: none
};

class MissingFigures : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingFigures, StayEmptyWithTheirReasonNeverZero) {
    const MissingCase& c = GetParam();
    const SeriesGrid grid = Series(c.species, 0, c.siteIndex);
    StandInput stand{c.species, {}, c.age, HeightKind::kMean, grid(RowOfAge(c.age), kHS_ZP)};
    if (c.stocking) stand.stocking = 1;
    // With an area given, a missing figure for the part can only have the reason of its
    // per-hectare figure, not the missing area.
    stand.area = 2;
    const auto r = AssessStand(BuiltInGrids(), stand);
    ASSERT_TRUE(r.Ok()) << r.Failure().english;
    const PlanFigures& plan = r.Value().plan;
    for (const PlanFigureInfo& f : kPlanFigures) {
        const Figure& figure = plan.*f.figure;
        // A figure holds either a value or a reason, not both and not neither. A figure that
        // cannot be computed thus cannot pass for a zero.
        EXPECT_NE(figure.value.has_value(), figure.missing.has_value()) << f.name;
        if (c.allReason) {
            EXPECT_FALSE(figure.value) << f.name;
            ASSERT_TRUE(figure.missing);
            EXPECT_THAT(figure.missing->Text(Language::kEnglish), HasSubstr(c.allReason));
        }
    }
    if (c.thinningReason) {
        // The thinning of the part has to repeat the reason of the thinning per hectare, since it
        // is computed from it.
        for (const Figure* f : {&plan.thinningHa, &plan.thinning}) {
            EXPECT_FALSE(f->value);
            ASSERT_TRUE(f->missing);
            EXPECT_THAT(f->missing->Text(Language::kEnglish), HasSubstr(c.thinningReason));
            EXPECT_FALSE(f->missing->Text(Language::kSlovak).empty());
        }
        EXPECT_THAT(PlanNotes(plan, Language::kEnglish), HasSubstr(c.thinningReason));
    }
}

// The table ends at age 175. Spruce at 175 needs the secondary stands of 175 and 180 and fails, at
// 170 it needs 170 and 175 and succeeds. Douglas needs those five and ten years on, so its last
// age with a thinning is 165: 170 would need 175 and 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingFigures,
    ::testing::Values(MissingCase{"SpruceAtTheLastAge", 1, 24, 175, true, "age 180", nullptr},
                      MissingCase{"SpruceAt170HasItsThinning", 1, 24, 170, true, nullptr, nullptr},
                      MissingCase{"DouglasAt170", 5, 38, 170, true, "age 180", nullptr},
                      MissingCase{"DouglasAt165HasItsThinning", 5, 38, 165, true, nullptr, nullptr},
                      MissingCase{"NoStocking", 1, 24, 60, false, "no stocking", "no stocking"}),
    [](const auto& info) { return std::string(info.param.name); });

// The notes of a stand without a stocking, at an age where the table gives no CBP and whose
// thinning runs past the table: each reason once (the parts repeat their per-hectare
// reasons), in the language asked, worded as the tables and the batch have always worded them.
TEST(PlanNotes, EachReasonOnceInTheLanguageAsked) {
    const SeriesGrid grid = Series(1, 0, 24);
    // The height is borrowed from the row of age 170 for a stand of 172, so the site index comes
    // out near 24 but not on it. The age matters here: 172 lies between two rows, and its second
    // thinning age, 177, is past the end of the table.
    StandInput stand{1, {}, 172, HeightKind::kMean, grid(RowOfAge(170), kHS_ZP)};
    const auto r = AssessStand(BuiltInGrids(), stand);
    ASSERT_TRUE(r.Ok()) << r.Failure().english;
    const std::string english =
        "no stocking: give the stocking or the basal area; the table gives no CBP at age 172; "
        "the table ends at age 175; the thinning of the next ten years needs its secondary "
        "stand at age 177";
    const std::string slovak =
        "bez zakmenenia: zadajte zakmenenie alebo kruhovú základňu; tabuľky vo veku 172 rokov "
        "neudávajú CBP (celk.bežný prírastok); tabuľky končia vekom 175 rokov; prebierka na "
        "nasledujúcich desať rokov potrebuje ich podružný porast vo veku 177 rokov";
    // The stand has no area either, yet "no area given" does not show up with either setting: a
    // part whose per-hectare figure is missing carries that figure's reason.
    for (const bool withArea : {false, true}) {
        EXPECT_EQ(PlanNotes(r.Value().plan, Language::kEnglish, withArea), english) << withArea;
        EXPECT_EQ(PlanNotes(r.Value().plan, Language::kSlovak, withArea), slovak) << withArea;
    }
    std::string appended = "before: ";
    // The notes go straight behind the text already there; the function neither clears it nor puts
    // a separator in between.
    AppendPlanNotes(appended, r.Value().plan, Language::kEnglish);
    EXPECT_EQ(appended, "before: " + english);
}

// The reasons the stand above does not show.
TEST(PlanNotes, OtherReasonsInBothLanguages) {
    using Kind = MissingReason::Kind;
    // The reasons are built by hand, so the wording is tested without a stand that leads to them.
    // In the first one 35 is the age that the text names.
    const struct {
        MissingReason reason;
        const char* english;
        const char* slovak;
    } cases[] = {
        {{Kind::kNoTableBasalArea, 0, 35},
         "no stocking: the table gives no basal area at age 35",
         "bez zakmenenia: tabuľky vo veku 35 rokov neudávajú kruhovú základňu"},
        {{Kind::kNoArea}, "no area given", "bez výmery"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reason.Text(Language::kEnglish), c.english);
        EXPECT_EQ(c.reason.Text(Language::kSlovak), c.slovak);
    }
}

// ---- The stand's own growth table ----

TEST(Projection, AtTheStandsAgeItIsTheAssessmentTimesTheStocking) {
    StandInput stand{1, {}, 63, HeightKind::kMean, 21.3};
    stand.stocking = 0.85;
    const auto a = AssessStand(BuiltInGrids(), nullptr, stand);
    ASSERT_TRUE(a.Ok());
    const auto rows = ProjectStand(BuiltInGrids(), stand, a.Value());
    ASSERT_TRUE(rows.Ok()) << rows.Failure().english;
    // The rows keep the stand's own age as their start and do not snap to the table's ages: 63 +
    // 22 * 5 = 173 is the last, as 178 would be past 175.
    ASSERT_EQ(rows.Value().size(), 23u);  // 63, 68, ..., 173
    EXPECT_EQ(rows.Value().back().values[kVEK], 173);
    const ProjectionRow& first = rows.Value().front();
    for (int c = 0; c < kColumnCount; ++c) {
        const auto& v = a.Value().values[static_cast<std::size_t>(c)];
        const auto& p = first.values[static_cast<std::size_t>(c)];
        ASSERT_EQ(v.has_value(), p.has_value()) << kFields[c].name;
        if (v) {
            // Compared exactly. The stocking must be applied once, to the unrounded value of the
            // assessment; a rounding step in between would show here.
            EXPECT_EQ(*p, ScalesWithStocking(c) ? *v * 0.85 : *v) << kFields[c].name;
        }
    }
    // The growing stock and increment of the plan and the first row of the projection are two ways
    // to the same number and must agree to the last bit.
    EXPECT_EQ(first.values[kV_HBK_ZP], a.Value().plan.growingStockHa.value);
    EXPECT_EQ(first.values[kCBP], a.Value().plan.incrementHa.value);
}

TEST(Projection, AtTableAgesAndAnIntegerSiteIndexItIsTheSeriesCellTimesTheStocking) {
    // One species of each thinning group, spruce with the built-in table and code 7 with the test
    // blocks.
    for (const auto& [species, testBlocks] : {std::pair{1, false}, std::pair{7, true}}) {
        const SeriesGrid grid = Series(static_cast<SpeciesCode>(species), 0, 16,
                                       testBlocks ? TestBlocks() : CoefficientTable::BuiltIn());
        StandInput stand{static_cast<SpeciesCode>(species),
                         {},
                         40,
                         HeightKind::kMean,
                         grid(RowOfAge(40), kHS_ZP)};
        stand.stocking = 0.7;
        const ReferenceGrids& grids = testBlocks ? TestBlockGrids() : BuiltInGrids();
        const auto a = AssessStand(grids, nullptr, stand);
        ASSERT_TRUE(a.Ok()) << a.Failure().english;
        ASSERT_NEAR(a.Value().siteIndex, 16, 1e-9);
        // Six periods give six rows, the stand's own age included: 40, 45 and so on to 65.
        const auto rows = ProjectStand(grids, stand, a.Value(), 6);
        ASSERT_TRUE(rows.Ok());
        ASSERT_EQ(rows.Value().size(), 6u);
        for (const ProjectionRow& row : rows.Value()) {
            const int age = static_cast<int>(*row.values[kVEK]);
            for (int c = 1; c < kColumnCount; ++c) {
                const double cell = grid(RowOfAge(age), c);
                const auto& v = row.values[static_cast<std::size_t>(c)];
                // A zero cell of the series stands for a value the table does not give, so the
                // projection must leave it empty and not write 0.
                if (cell == 0) {
                    EXPECT_FALSE(v) << kFields[c].name << " at " << age;
                    continue;
                }
                ASSERT_TRUE(v) << kFields[c].name << " at " << age;
                EXPECT_NEAR(*v, ScalesWithStocking(c) ? cell * 0.7 : cell, 1e-9 * cell)
                    << kFields[c].name << " at " << age;
            }
        }
    }
}

TEST(Projection, ScalesThePerHectareColumnsOnly) {
    // Stem numbers, basal area, volumes and increments are amounts per hectare and go down with
    // the stocking. The age and the mean heights and diameters in the second list describe the
    // trees and stay as they are.
    for (int c :
         {kN_ZP, kG_ZP, kV_HBK_ZP, kN_PP, kV_HBK_PP, kSUM_HBK_PP, kCOP_HBK, kCBP, kCPP, kBP_HBK_HP})
        EXPECT_TRUE(ScalesWithStocking(c)) << kFields[c].name;
    for (int c : {kVEK, kHH_ZP, kHS_ZP, kDS_ZP, kF_HBK_ZP, kHS_PP, kDS_PP})
        EXPECT_FALSE(ScalesWithStocking(c)) << kFields[c].name;
}

TEST(Projection, NeedsAStockingAndAPeriodCountOfTheTable) {
    StandInput stand{1, {}, 60, HeightKind::kMean, 20};
    const auto a = AssessStand(BuiltInGrids(), nullptr, stand);
    ASSERT_TRUE(a.Ok());
    // The assessment itself succeeds without a stocking; it is the projection that needs one,
    // because the per-hectare columns are scaled by it.
    const auto none = ProjectStand(BuiltInGrids(), stand, a.Value());
    ASSERT_FALSE(none.Ok());
    EXPECT_THAT(none.Failure().english, HasSubstr("stocking"));
    stand.stocking = 1;
    // Assessed again after the stocking was added, so that the stand and the assessment handed to
    // ProjectStand belong together.
    const auto b = AssessStand(BuiltInGrids(), nullptr, stand);
    for (int periods : {0, 36})
        EXPECT_FALSE(ProjectStand(BuiltInGrids(), stand, b.Value(), periods).Ok());
    const auto last = ProjectStand(BuiltInGrids(), stand, b.Value(), 35);
    ASSERT_TRUE(last.Ok());
    // 35 periods are allowed for a stand of any age, but the rows stop with the table: from 60 to
    // 175 there are 115 / 5 + 1 = 24.
    EXPECT_EQ(last.Value().size(), 24u);  // 60 to 175
}

TEST(Projection, TextsWriteEmptyCellsForMissingValues) {
    StandInput stand{1, {}, 60, HeightKind::kMean, 20};
    stand.stocking = 0.9;
    const auto a = AssessStand(BuiltInGrids(), nullptr, stand);
    ASSERT_TRUE(a.Ok());
    const auto rows = ProjectStand(BuiltInGrids(), stand, a.Value(), 2);
    ASSERT_TRUE(rows.Ok());
    std::vector<ProjectionRow> withGap = rows.Value();
    // The gap is made by hand in the second row, so the test does not depend on where the table
    // lacks a value.
    withGap[1].values[kN_PP].reset();
    const std::string json = ProjectionJson(withGap);
    EXPECT_THAT(json, HasSubstr("\"N_PP\": null"));
    // Exactly four characters come before the first object, and the age is its first key.
    EXPECT_EQ(json.find("{\"VEK\": 60"), 4u);
    const std::string csv = ProjectionCsv(stand, a.Value(), withGap, DecimalMark::kComma);
    EXPECT_THAT(csv, HasSubstr("Rastová tabuľka porastu"));
    // The stocking in the heading is written with two decimals and the decimal mark of the call:
    // 0.9 becomes 0,90 here and 0.90 in the table below.
    EXPECT_THAT(csv, HasSubstr("zakmenením 0,90"));
    EXPECT_THAT(ProjectionTable(stand, a.Value(), withGap, DecimalMark::kPoint),
                HasSubstr("zakmenením 0.90"));
}

// ---- Sums by stand ----

std::vector<std::string> SplitCells(const std::string& line, char sep) {
    // Starts with one empty cell, so n separators always give n + 1 cells, blank ones at the end
    // included. Quotes are dropped and only switch the state, so a separator between them stays in
    // its cell: a,"b,c", gives a, then b,c, then an empty cell.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (const char ch : line) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == sep && !quoted)
            cells.emplace_back();
        else
            cells.back() += ch;
    }
    return cells;
}

std::vector<std::string> SplitLines(std::string text) {
    // The byte order mark would otherwise stick to the first header name. Only the line feed is
    // taken off the lines, so a carriage return would stay in the last cell.
    if (text.rfind(kUtf8Bom, 0) == 0) text.erase(0, kUtf8Bom.size());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

double Number(const std::string& cell) {
    // A blank cell counts as 0, so that a missing figure adds nothing to a sum. Tests that must
    // tell blank from 0 have to look at the text itself.
    return cell.empty() ? 0 : std::stod(cell);
}

const char* const kInventory =
    "porast,drevina,vek,stredna_vyska,zakmenenie,zastupenie,vymera\n"
    "101a,Smrek,60,20,0.8,70,4.5\n"
    "101a,Buk,60,18,0.8,30,\n"  // takes the stand's area
    "102,Smrek,80,25,0.9,100,2\n"
    "101a,Smrek,60,200,0.8,10,4.5\n"  // a height no stand has: an error
    "102,Smrek,40,14,1,100,3\n"       // another area: an error on this later row
    "103,Smrek,90,27,,100,1.25\n"     // no stocking: assessed, figures missing
    ",Smrek,50,17,1,100,1\n";         // no stand: in the whole file only

TEST(Totals, EachStandSumsItsRowsAndErrorRowsAddNothingButAreCounted) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", kInventory);
    for (int threads : {1, 2}) {
        BatchOptions options;
        options.threads = threads;
        // Less than two neighbouring rows of the inventory, so the Buk row can need the area from
        // a row in another chunk, and the sums of a stand have to be put together across chunks.
        options.chunkBytes = 40;  // rows of one stand in different chunks
        std::ostringstream out;
        const BatchSummary summary =
            RunBatch(TestBlockGrids(), dir / "in.csv", out, options, {}, nullptr, dir / "sums.csv");
        const std::vector<std::string> rows = SplitLines(out.str());
        ASSERT_EQ(rows.size(), 8u);
        const std::vector<std::string> header = SplitCells(rows[0], ',');
        const auto column = [&](std::string_view name) {
            return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                            header.begin());
        };
        // Expected sums straight from the rows' own cells.
        struct Sum {
            double area = 0, stock = 0, increment = 0, thinning = 0;
            int rows = 0, errors = 0, incomplete = 0;
        };
        std::map<std::string, Sum> sums;
        Sum whole;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const auto cells = SplitCells(rows[i], ',');
            ASSERT_EQ(cells.size(), header.size()) << rows[i];
            const bool failed = !cells[column("error")].empty();
            // Each row goes into its own stand and into the sum of the whole file. The row without
            // a stand lands under the empty name, which is not compared with a line of the totals.
            for (Sum* s : {&sums[cells[0]], &whole}) {
                // Counted before the check for an error: rows with an error are part of the row
                // count, though their figures are not added.
                ++s->rows;
                if (failed) {
                    ++s->errors;
                    continue;
                }
                s->stock += Number(cells[column("growing_stock")]);
                s->increment += Number(cells[column("increment")]);
                s->thinning += Number(cells[column("thinning")]);
                // The condition adds 0 or 1, so a row is counted once however many of its figures
                // are blank. Rows with an error do not get this far and are not counted as
                // incomplete.
                s->incomplete += cells[column("growing_stock")].empty() ||
                                 cells[column("increment")].empty() ||
                                 cells[column("thinning")].empty();
            }
        }
        // The later row of 102 with another area, and the impossible height, are errors.
        EXPECT_THAT(SplitCells(rows[5], ',')[column("error")],
                    HasSubstr("area 3 differs from the area 2 of stand 102 given on line 4"));
        EXPECT_FALSE(SplitCells(rows[4], ',')[column("error")].empty());
        // The Buk row took its stand's 4.5 ha.
        const auto beech = SplitCells(rows[2], ',');
        // 30 % of 4.5 ha is 1.35 ha, although the area cell of this row is blank.
        EXPECT_NEAR(Number(beech[column("growing_stock")]),
                    Number(beech[column("growing_stock_ha")]) * 0.3 * 4.5, 0.06);

        const std::vector<std::string> totals = SplitLines(ReadFile(dir / "sums.csv"));
        // The header, the stands 101a, 102 and 103, and the grand total. The row without a stand
        // gets no line of its own.
        ASSERT_EQ(totals.size(), 5u);
        EXPECT_EQ(totals[0],
                  "stand,area,growing_stock,increment,thinning,rows,rows_with_errors,"
                  "rows_incomplete");
        // The area of a stand counts once, not once per row: 101a has three rows and still 4.5 ha.
        // The order is that of the inventory, whatever the number of threads.
        const std::pair<const char*, double> stands[] = {{"101a", 4.5}, {"102", 2}, {"103", 1.25}};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto cells = SplitCells(totals[i + 1], ',');
            const Sum& s = sums[stands[i].first];
            ASSERT_EQ(cells[0], stands[i].first) << "first-appearance order";
            EXPECT_EQ(Number(cells[1]), stands[i].second);
            // The rows' cells are rounded to 0.1; the sums are of the unrounded figures.
            EXPECT_NEAR(Number(cells[2]), s.stock, 0.1 * s.rows);
            EXPECT_NEAR(Number(cells[3]), s.increment, 0.1 * s.rows);
            EXPECT_NEAR(Number(cells[4]), s.thinning, 0.1 * s.rows);
            EXPECT_EQ(cells[5], std::to_string(s.rows));
            EXPECT_EQ(cells[6], std::to_string(s.errors));
            EXPECT_EQ(cells[7], std::to_string(s.incomplete));
        }
        // Looks at the text, because the comparison in the loop reads a blank cell as 0 and could
        // not tell the two apart.
        EXPECT_EQ(SplitCells(totals[3], ',')[2], "") << "103 has no stocking: no sum";
        const auto last = SplitCells(totals[4], ',');
        EXPECT_EQ(last[0], "(total)");
        // 7.75 ha, each stand once. The 1 ha of the row without a stand is not in it, while that
        // row's growing stock is in the sum checked next.
        EXPECT_EQ(Number(last[1]), 4.5 + 2 + 1.25);
        EXPECT_NEAR(Number(last[2]), whole.stock, 0.1 * whole.rows);
        EXPECT_EQ(last[5], "7");
        EXPECT_EQ(last[6], "2");
        ASSERT_TRUE(summary.total);
        EXPECT_EQ(summary.total->rows, 7u);
        EXPECT_EQ(summary.total->withErrors, 2u);
        EXPECT_EQ(summary.withErrors, 2u);
    }
}

TEST(Totals, FollowTheOutputsSeparatorDecimalMarkAndLineEnd) {
    ScratchDir dir;
    WriteFile(dir / "in.csv",
              "porast;drevina;vek;stredna_vyska;zakmenenie;vymera\r\n"
              "A;Smrek;60;20;0,8;1,5\r\n");
    std::ostringstream out;
    BatchOptions options;
    // Only the language is set in the options; the semicolon, the decimal comma and the CRLF line
    // ends are not asked for explicitly.
    options.language = Language::kSlovak;
    RunBatch(BuiltInGrids(), dir / "in.csv", out, options, {}, nullptr, dir / "sums.csv");
    const std::string text = ReadFile(dir / "sums.csv");
    EXPECT_EQ(text.rfind(kUtf8Bom, 0), 0u);
    // The leading line end shows that the line before closes with CRLF, and 1,50 that the area 1,5
    // is written with two decimals.
    EXPECT_THAT(text, HasSubstr("\r\nA;1,50;"));
    EXPECT_THAT(text, HasSubstr("\r\n(spolu);1,50;"));
}

TEST(Totals, NeedAStandColumnAndAreNeverTheInputOrTheOutput) {
    ScratchDir dir;
    WriteFile(dir / "in.csv", "species,age,mean_height\nSmrek,60,20\n");
    // Old content that must survive: a refused run may not have opened the totals file for
    // writing, nor have created the output.
    WriteFile(dir / "sums.csv", "old");
    try {
        RunBatch(BuiltInGrids(), dir / "in.csv", dir / "out.csv", {}, {}, nullptr,
                 dir / "sums.csv");
        ADD_FAILURE() << "no stand column accepted";
    } catch (const BatchError& e) {
        EXPECT_THAT(e.what(), HasSubstr("stand (porast)"));
    }
    EXPECT_EQ(ReadFile(dir / "sums.csv"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
    for (const char* same : {"in.csv", "out.csv"})
        EXPECT_THROW(
            RunBatch(BuiltInGrids(), dir / "in.csv", dir / "out.csv", {}, {}, nullptr, dir / same),
            BatchError)
            << same;
}

TEST(Totals, TheSummaryTextGivesTheGrandTotals) {
    // Filled in by hand, so only the wording and the number format are tested and no batch is run.
    BatchSummary summary;
    summary.rowsRead = 2;
    summary.assessed = 2;
    StandTotals total;
    total.growingStock = 1234.56;
    total.increment = 12.34;
    total.rows = 2;
    summary.total = total;
    // One decimal is kept, so 1234.56 becomes 1234,6 in Slovak and 1234.6 in English. The thinning
    // was not set above and has to appear as a dash, not as 0.
    EXPECT_THAT(SummaryText(summary, Language::kSlovak), HasSubstr("zásoba 1234,6 m³"));
    EXPECT_THAT(SummaryText(summary, Language::kSlovak), HasSubstr("prebierka –"));
    EXPECT_THAT(SummaryText(summary, Language::kEnglish), HasSubstr("growing stock 1234.6 m³"));
}

}  // namespace
}  // namespace vovazed::assessment
