// The Slovak words of a stand assessment, one term each, for every front end: the command
// line's table, the window, the text it copies, and the web page. The texts live in the
// catalogue (catalogue.h); these names keep the callers short.
#pragma once

#include <string>
#include <string_view>

#include "words/catalogue.h"

namespace vovazed::assessment::label {

using words::Slovak;
using words::Word;

// Each constant is a view of the catalogue's own text, fetched at compile time, so it can be used
// while other globals are being initialised and costs no copy. A Word without a constant text
// would stop the build here. Slovak takes only the key and fills nothing in, so a text that needs
// a value goes through Say in one of the functions instead.
inline constexpr std::string_view kSpecies = Slovak(Word::kSpecies);
inline constexpr std::string_view kTables = Slovak(Word::kTables);
inline constexpr std::string_view kAge = Slovak(Word::kAge);
inline constexpr std::string_view kMeasuredHeight = Slovak(Word::kMeasuredHeight);
inline constexpr std::string_view kMeasuredMeanHeight = Slovak(Word::kMeasuredMeanHeight);
inline constexpr std::string_view kMeasuredTopHeight = Slovak(Word::kMeasuredTopHeight);
inline constexpr std::string_view kMeasuredBasalArea = Slovak(Word::kMeasuredBasalArea);
inline constexpr std::string_view kSiteIndex = Slovak(Word::kSiteIndex);
inline constexpr std::string_view kSiteIndexClass = Slovak(Word::kSiteIndexClass);
inline constexpr std::string_view kSiteIndexClasses = Slovak(Word::kSiteIndexClasses);
inline constexpr std::string_view kExtrapolate = Slovak(Word::kExtrapolate);
inline constexpr std::string_view kStocking = Slovak(Word::kStocking);
inline constexpr std::string_view kEstimatedStocking = Slovak(Word::kEstimatedStocking);
inline constexpr std::string_view kShare = Slovak(Word::kShare);
inline constexpr std::string_view kArea = Slovak(Word::kArea);
inline constexpr std::string_view kStand = Slovak(Word::kStand);
inline constexpr std::string_view kGrowingStockHa = Slovak(Word::kGrowingStockHa);
inline constexpr std::string_view kGrowingStock = Slovak(Word::kGrowingStock);
inline constexpr std::string_view kIncrementHa = Slovak(Word::kIncrementHa);
inline constexpr std::string_view kIncrement = Slovak(Word::kIncrement);
inline constexpr std::string_view kThinningHa = Slovak(Word::kThinningHa);
inline constexpr std::string_view kThinning = Slovak(Word::kThinning);
inline constexpr std::string_view kPlanTitle = Slovak(Word::kPlanTitle);
inline constexpr std::string_view kStandGrowthTable = Slovak(Word::kStandGrowthTable);
inline constexpr std::string_view kProjectionOnModelOnly = Slovak(Word::kProjectionOnModelOnly);
inline constexpr std::string_view kNotCopied = Slovak(Word::kNotCopied);
inline constexpr std::string_view kClassSystem = Slovak(Word::kClassSystem);

// The stocking arrives already worded as text: how the number is rounded and written is decided by
// the caller, and the template only receives it. The result is a new string, unlike the constants,
// because it exists only once the value is filled in.
inline std::string ProjectionAssumption(const std::string& stocking) {
    return words::Say(Word::kProjectionAssumption, Language::kSlovak, {stocking});
}

// A yield table read from a file in place of the model's tables: "tabuľková: fichte-bw".
inline std::string TabulatedText(std::string_view tableName) {
    // The table's name goes in exactly as passed, neither folded nor quoted, so the caller picks
    // the form that the user should see.
    return words::Say(Word::kTabulated, Language::kSlovak, {tableName});
}

inline constexpr std::string_view kNoSpeciesTables = Slovak(Word::kNoSpeciesTables);
inline constexpr std::string_view kOwnTable = Slovak(Word::kOwnTable);

// The tables of a stocking variant: "nediferencované RT" for level 0, "diferencované RT,
// zásobová úroveň 2" for 2.
inline std::string TablesText(int level) {
    // Only 0 picks the fixed text; any other number, even a negative one, is written into the
    // differentiated template, so the range of levels has to be checked before this call. The
    // explicit std::string is needed because a string_view does not turn into a std::string by
    // itself, and both arms must give the type that is returned.
    return level == 0
               ? std::string(Slovak(Word::kUndifferentiated))
               : words::Say(Word::kDifferentiated, Language::kSlovak, {std::to_string(level)});
}

// The window's words.
inline constexpr std::string_view kStandGrowthCurve = Slovak(Word::kStandGrowthCurve);
inline constexpr std::string_view kTableVariant = Slovak(Word::kTableVariant);
inline constexpr std::string_view kStockingLevelHint = Slovak(Word::kStockingLevelHint);
inline constexpr std::string_view kExtrapolateTablesOnly = Slovak(Word::kExtrapolateTablesOnly);
inline constexpr std::string_view kExtrapolateHint = Slovak(Word::kExtrapolateHint);
inline constexpr std::string_view kClickToInstall = Slovak(Word::kClickToInstall);
inline constexpr std::string_view kMeanHeightAxis = Slovak(Word::kMeanHeightAxis);
inline constexpr std::string_view kTopHeightAxis = Slovak(Word::kTopHeightAxis);
inline constexpr std::string_view kOutputIsInput = Slovak(Word::kOutputIsInput);
inline constexpr std::string_view kSaveStandTotals = Slovak(Word::kSaveStandTotals);
inline constexpr std::string_view kTotalsOverwrite = Slovak(Word::kTotalsOverwrite);
// The web page's table (page_words.h) takes this text and the next one from the same catalogue
// entries, under its own keys noTopHeightInTable and noTopHeightInModel. A change of wording in
// the catalogue therefore reaches the page too.
inline constexpr std::string_view kTableGivesNoTopHeight = Slovak(Word::kTableGivesNoTopHeight);
inline constexpr std::string_view kModelGivesNoTopHeight = Slovak(Word::kModelGivesNoTopHeight);
inline constexpr std::string_view kProjectionNeedsStocking = Slovak(Word::kProjectionNeedsStocking);
inline constexpr std::string_view kSpeciesWithoutCoefficients =
    Slovak(Word::kSpeciesWithoutCoefficients);
inline constexpr std::string_view kNoCoefficientFolder = Slovak(Word::kNoCoefficientFolder);
inline constexpr std::string_view kFileExists = Slovak(Word::kFileExists);

// The template gets a single value, so several names must be joined into one string, separators
// included, before the call.
inline std::string ServingTablesText(const std::string& names) {
    return words::Say(Word::kServingTables, Language::kSlovak, {names});
}
inline std::string ServedByTableText(std::string_view table) {
    return words::Say(Word::kServedByTable, Language::kSlovak, {table});
}
// The site index is passed as text, so its decimals and decimal sign are the caller's choice and
// can match the number shown elsewhere.
inline std::string StandOnFanText(std::string_view siteIndex) {
    return words::Say(Word::kStandOnFan, Language::kSlovak, {siteIndex});
}
// The reason is inserted unchanged in the middle of a Slovak sentence or at its end, so it should
// already be worded for the user.
inline std::string TableNotAddedText(std::string_view reason) {
    return words::Say(Word::kTableNotAdded, Language::kSlovak, {reason});
}
// No quotation marks are added here; the name must come with whatever quoting it is to have. The
// parameter is a std::string, so a caller holding only a string_view has to make a string of it
// first.
inline std::string TableAlreadyAddedText(const std::string& quotedName) {
    return words::Say(Word::kTableAlreadyAdded, Language::kSlovak, {quotedName});
}

}  // namespace vovazed::assessment::label
