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

inline std::string ProjectionAssumption(const std::string& stocking) {
    return words::Say(Word::kProjectionAssumption, Language::kSlovak, {stocking});
}

// A yield table read from a file in place of the model's tables: "tabuľková: fichte-bw".
inline std::string TabulatedText(std::string_view tableName) {
    return words::Say(Word::kTabulated, Language::kSlovak, {tableName});
}

inline constexpr std::string_view kNoSpeciesTables = Slovak(Word::kNoSpeciesTables);
inline constexpr std::string_view kOwnTable = Slovak(Word::kOwnTable);

// The tables of a stocking variant: "nediferencované RT" for level 0, "diferencované RT,
// zásobová úroveň 2" for 2.
inline std::string TablesText(int level) {
    return level == 0
               ? std::string(Slovak(Word::kUndifferentiated))
               : words::Say(Word::kDifferentiated, Language::kSlovak, {std::to_string(level)});
}

// The window's own words, not yet in the catalogue (Slovak only, as the window shows them).
// The stand's growth curve in a chart's legend.
inline constexpr std::string_view kStandGrowthCurve = "rast porastu";
// A yield table assessed in place of the model's tables has no stocking variant of its own
// choosing: the choice of tables reads this then.
inline constexpr std::string_view kTableVariant = "podľa tabuľky";
// The heading of the tables in a list that name no species.
inline constexpr std::string_view kTablesOfNoSpecies = "Tabuľky bez dreviny";
// What the stocking level "ZU" in a heading stands for.
inline constexpr std::string_view kStockingLevelHint =
    "ZU – zásobová úroveň: zakmenenie, pre ktoré sú rastové tabuľky zostavené. Diferencované "
    "RT majú úrovne 1, 2 a 3; nediferencované RT úroveň, ktorá je pre drevinu obvyklá (napr. "
    "2,2 alebo 2,9).";
// Why only a yield table is offered the extrapolation.
inline constexpr std::string_view kExtrapolateTablesOnly =
    "Extrapolovať sa dá len podľa tabuľky; tabuľky modelu sa neextrapolujú.";
inline constexpr std::string_view kExtrapolateHint =
    "Porast do jedného bonitného stupňa za krajnou bonitou tabuľky sa posúdi lineárnou "
    "extrapoláciou z dvoch krajných bonít namiesto odmietnutia; výsledok to uvádza.";

// The installed tables that name a species whose coefficients are not installed, when more
// than one does: which one serves it is the user's choice in the list.
inline std::string ServingTablesText(const std::string& names) {
    return "Uvádzajú ju tabuľky " + names +
           "; vyberte jednu z nich v zozname tabuliek pod drevinami.";
}

// The window's own questions and warnings about files.
inline std::string TableAlreadyAddedText(const std::string& quotedName) {
    return "Tabuľka " + quotedName + " už je pridaná! Chceš ju nahradiť?";
}
inline constexpr std::string_view kOutputIsInput = "Výsledky nemôžu prepísať vstupný súbor!";
inline constexpr std::string_view kSaveStandTotals =
    "Súbor uvádza porasty. Uložiť aj súčty za porasty?";
inline constexpr std::string_view kTotalsOverwrite =
    "Súčty nemôžu prepísať vstupný ani výstupný súbor!";

}  // namespace vovazed::assessment::label
