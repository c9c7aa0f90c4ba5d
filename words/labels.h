// The Slovak words of a stand assessment, one term each, for every front end: the command
// line's table, the window, the text it copies, and the web page.
#pragma once

#include <string>
#include <string_view>

namespace vovazed::assessment::label {

inline constexpr std::string_view kSpecies = "Drevina";
inline constexpr std::string_view kTables = "Tabuľky";
inline constexpr std::string_view kAge = "Vek";
// The height the forester measured: the window's choice between mean and top height, and the
// figure itself.
inline constexpr std::string_view kMeasuredHeight = "Nameraná výška";
inline constexpr std::string_view kMeasuredMeanHeight = "Nameraná stredná výška";
inline constexpr std::string_view kMeasuredTopHeight = "Nameraná horná výška";
inline constexpr std::string_view kMeasuredBasalArea = "Nameraná kruhová základňa";
inline constexpr std::string_view kSiteIndex = "Bonita";
// The even site index whose table the stand follows.
inline constexpr std::string_view kSiteIndexClass = "Bonitný stupeň";
inline constexpr std::string_view kSiteIndexClasses = "bonitné stupne";
// The choice to assess a stand a little beyond a yield table's outermost class
// (StandInput::extrapolate); a result so found says so (ExtrapolatedNote).
inline constexpr std::string_view kExtrapolate = "Extrapolovať o jeden stupeň za krajnú bonitu";
inline constexpr std::string_view kStocking = "Zakmenenie";
inline constexpr std::string_view kShare = "Zastúpenie";
inline constexpr std::string_view kArea = "Výmera";
inline constexpr std::string_view kStand = "Porast";
// What a plan writes down, per hectare and for the species' part of the stand.
inline constexpr std::string_view kGrowingStockHa = "Zásoba HBK na 1 ha";
inline constexpr std::string_view kGrowingStock = "Zásoba HBK dreviny v poraste";
inline constexpr std::string_view kIncrementHa = "Bežný prírastok na 1 ha";
inline constexpr std::string_view kIncrement = "Bežný prírastok dreviny v poraste";
inline constexpr std::string_view kThinningHa = "Prebierka na 10 rokov na 1 ha";
inline constexpr std::string_view kThinning = "Prebierka na 10 rokov dreviny v poraste";
// The stand's own growth table, and what its figures assume; its curve in a chart.
inline constexpr std::string_view kStandGrowthCurve = "rast porastu";
inline constexpr std::string_view kStandGrowthTable = "Rastová tabuľka porastu";
inline std::string ProjectionAssumption(const std::string& stocking) {
    return "počty stromov, kruhové základne, zásoby a prírastky sú vynásobené zakmenením " +
           stocking + "; výšky, hrúbky a výtvarnica podľa tabuliek";
}

// What a yield table's class means (its class metadata).
inline constexpr std::string_view kClassSystem = "Bonitný systém";

// A yield table read from a file in place of the model's tables, marked wherever shown:
// "tabuľková: fichte-bw".
inline std::string TabulatedText(std::string_view tableName) {
    return "tabuľková: " + std::string(tableName);
}

// The tables of a stocking variant: "nediferencované RT" for level 0, "diferencované RT,
// zásobová úroveň 2" for 2.
inline std::string TablesText(int level) {
    return level == 0 ? std::string("nediferencované RT")
                      : "diferencované RT, zásobová úroveň " + std::to_string(level);
}

// A yield table assessed in place of the model's tables has no stocking variant of its own
// choosing: the choice of tables reads this then.
inline constexpr std::string_view kTableVariant = "podľa tabuľky";
// The user's own yield table in a list of tables, after its name.
inline constexpr std::string_view kOwnTable = "vlastná";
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
