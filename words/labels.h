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
// A stocking estimated in the field, in place of one from a measured basal area.
inline constexpr std::string_view kEstimatedStocking = "Odhadnuté zakmenenie";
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
// What the plan's figures are made of, above them.
inline constexpr std::string_view kPlanTitle =
    "Pre plán (hodnoty tabuliek × zakmenenie; drevina v poraste × zastúpenie × výmera)";
// The stand's own growth table, and what its figures assume.
inline constexpr std::string_view kStandGrowthTable = "Rastová tabuľka porastu";
// When the browser refuses the clipboard.
inline constexpr std::string_view kNotCopied = "Do schránky sa nedá kopírovať:";
// Why a stand assessed on a yield table has no growth table of its own.
inline constexpr std::string_view kProjectionOnModelOnly =
    "Rastová tabuľka porastu sa robí len z tabuliek modelu.";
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

// A list of yield tables grouped by species: the group of the tables that name none, and the
// mark of the user's own tables.
inline constexpr std::string_view kNoSpeciesTables = "bez uvedenej dreviny";
inline constexpr std::string_view kOwnTable = "vlastná";

// The tables of a stocking variant: "nediferencované RT" for level 0, "diferencované RT,
// zásobová úroveň 2" for 2.
inline std::string TablesText(int level) {
    return level == 0 ? std::string("nediferencované RT")
                      : "diferencované RT, zásobová úroveň " + std::to_string(level);
}

}  // namespace vovazed::assessment::label
