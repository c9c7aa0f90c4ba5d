// Every word the program shows a person, once, in English and Slovak: labels, units, the
// messages of a request and the names of the files it offers. A text with placeholders {1},
// {2}, … is filled by Say; the page reads the whole table through its binding (Key), so no
// front end types a sentence of its own.
//
// Adding a word: a value in Word (before kCount) and its row, at the same place, in
// kCatalogue; the static_assert below checks the order.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/message_text.h"

namespace vovazed::words {

enum class Word {
    // Labels of a stand assessment, one term each.
    kSpecies,
    kTables,
    kAge,
    kMeasuredHeight,
    kMeasuredMeanHeight,
    kMeasuredTopHeight,
    kMeasuredBasalArea,
    kSiteIndex,
    kSiteIndexClass,
    kSiteIndexClasses,
    kExtrapolate,
    kStocking,
    kEstimatedStocking,
    kShare,
    kArea,
    kStand,
    kGrowingStockHa,
    kGrowingStock,
    kIncrementHa,
    kIncrement,
    kThinningHa,
    kThinning,
    kPlanTitle,
    kStandGrowthTable,
    kProjectionOnModelOnly,
    kNotCopied,
    kProjectionAssumption,  // {1}: the stocking
    kClassSystem,
    kTabulated,  // {1}: the table's name
    kUndifferentiated,
    kDifferentiated,  // {1}: the level
    kNoSpeciesTables,
    kOwnTable,
    // The values of a request, named as a message names them.
    kFieldSiteIndex,
    kFieldLevel,
    kFieldStockingLevel,
    kFieldStartAge,
    kFieldPeriods,
    kFieldFields,
    // Units.
    kUnitYears,
    kUnitMetres,
    // Messages of a request: {1} is the value as given, quoted.
    kNotANumber,          // {1} field, {2} value
    kOutOfNumberRange,    // {1} field, {2} value
    kThousandsSeparator,  // {1} field, {2} value
    kNotWholeNumber,      // {1} field, {2} value
    kMissing,             // {1} field
    kNoSpecies,
    kUnknownSpecies,         // {1} value
    kUnknownValueName,       // {1} name
    kValueNamedTwice,        // {1} name
    kSiteIndexOutside,       // {1} site index, {2} lowest, {3} highest, {4} species
    kSiteIndexNotOffered,    // {1} site index, {2} species, {3} the offered ones
    kLevelNotOneToThree,     // {1} value
    kStartAgeNotOffered,     // {1} value, {2} lowest, {3} highest
    kPeriodsOutside,         // {1} value, {2} most
    kStockingLevelNegative,  // {1} value
    kLevelAndStockingLevel,
    kUnknownField,      // {1} name
    kBadAddress,        // {1} the part
    kGiveCoefficients,  // {1} how they are given
    // The window's words about its tables, its chart and its files.
    kStandGrowthCurve,
    kTableVariant,
    kStockingLevelHint,
    kExtrapolateTablesOnly,
    kExtrapolateHint,
    kServingTables,  // {1} the tables' names
    kServedByTable,  // {1} the table
    kClickToInstall,
    kStandOnFan,  // {1} the site index
    kMeanHeightAxis,
    kTopHeightAxis,
    kTableNotAdded,      // {1} why
    kTableAlreadyAdded,  // {1} the table's name, quoted
    kOutputIsInput,
    kSaveStandTotals,
    kTotalsOverwrite,
    kTableGivesNoTopHeight,
    kModelGivesNoTopHeight,
    kProjectionNeedsStocking,
    kSpeciesWithoutCoefficients,
    kNoCoefficientFolder,
    kTableNotListed,  // {1} name
    kFileExists,
    kCount
};

struct Entry {
    Word word;
    std::string_view key;  // the word's name on the page
    std::string_view english;
    std::string_view slovak;
};

inline constexpr std::size_t kWordCount = static_cast<std::size_t>(Word::kCount);

// clang-format off
inline constexpr std::array<Entry, kWordCount> kCatalogue{{
    {Word::kSpecies, "species", "Species", "Drevina"},
    {Word::kTables, "tables", "Tables", "Tabuľky"},
    {Word::kAge, "age", "Age", "Vek"},
    // The height the forester measured: the window's choice between mean and top height, and
    // the figure itself.
    {Word::kMeasuredHeight, "measuredHeight", "Measured height", "Nameraná výška"},
    {Word::kMeasuredMeanHeight, "measuredMeanHeight", "Measured mean height", "Nameraná stredná výška"},
    {Word::kMeasuredTopHeight, "measuredTopHeight", "Measured top height", "Nameraná horná výška"},
    {Word::kMeasuredBasalArea, "measuredBasalArea", "Measured basal area", "Nameraná kruhová základňa"},
    {Word::kSiteIndex, "siteIndex", "Site index", "Bonita"},
    // The even site index whose table the stand follows.
    {Word::kSiteIndexClass, "siteIndexClass", "Site index class", "Bonitný stupeň"},
    {Word::kSiteIndexClasses, "siteIndexClasses", "site index classes", "bonitné stupne"},
    // The choice to assess a stand a little beyond a yield table's outermost class; a result
    // so found says so.
    {Word::kExtrapolate, "extrapolate", "Extrapolate one class beyond the outermost site index", "Extrapolovať o jeden stupeň za krajnú bonitu"},
    {Word::kStocking, "stocking", "Stocking", "Zakmenenie"},
    // A stocking estimated in the field, in place of one from a measured basal area.
    {Word::kEstimatedStocking, "estimatedStocking", "Estimated stocking", "Odhadnuté zakmenenie"},
    {Word::kShare, "share", "Share", "Zastúpenie"},
    {Word::kArea, "area", "Area", "Výmera"},
    {Word::kStand, "stand", "Stand", "Porast"},
    // What a plan writes down, per hectare and for the species' part of the stand.
    {Word::kGrowingStockHa, "growingStockHa", "Growing stock HBK per ha", "Zásoba HBK na 1 ha"},
    {Word::kGrowingStock, "growingStock", "Growing stock HBK of the species in the stand", "Zásoba HBK dreviny v poraste"},
    {Word::kIncrementHa, "incrementHa", "Current increment per ha", "Bežný prírastok na 1 ha"},
    {Word::kIncrement, "increment", "Current increment of the species in the stand", "Bežný prírastok dreviny v poraste"},
    {Word::kThinningHa, "thinningHa", "Thinning per 10 years per ha", "Prebierka na 10 rokov na 1 ha"},
    {Word::kThinning, "thinning", "Thinning per 10 years of the species in the stand", "Prebierka na 10 rokov dreviny v poraste"},
    // What the plan's figures are made of, above them.
    {Word::kPlanTitle, "planTitle", "For the plan (table values × stocking; species in the stand × share × area)", "Pre plán (hodnoty tabuliek × zakmenenie; drevina v poraste × zastúpenie × výmera)"},
    // The stand's own growth table, and what its figures assume.
    {Word::kStandGrowthTable, "standGrowthTable", "Growth table of the stand", "Rastová tabuľka porastu"},
    // Why a stand assessed on a yield table has no growth table of its own.
    {Word::kProjectionOnModelOnly, "projectionOnModelOnly", "The stand's growth table is made on the model's tables only.", "Rastová tabuľka porastu sa robí len z tabuliek modelu."},
    // When the browser refuses the clipboard.
    {Word::kNotCopied, "notCopied", "Cannot copy to the clipboard:", "Do schránky sa nedá kopírovať:"},
    {Word::kProjectionAssumption, "projectionAssumption", "stem numbers, basal areas, volumes and increments are multiplied by the stocking {1}; heights, diameters and the form factor as the tables give them", "počty stromov, kruhové základne, zásoby a prírastky sú vynásobené zakmenením {1}; výšky, hrúbky a výtvarnica podľa tabuliek"},
    // What a yield table's class means (its class metadata).
    {Word::kClassSystem, "classSystem", "Site index system", "Bonitný systém"},
    // A yield table read from a file in place of the model's tables, marked wherever shown.
    {Word::kTabulated, "tabulated", "tabulated: {1}", "tabuľková: {1}"},
    // The tables of a stocking variant.
    {Word::kUndifferentiated, "undifferentiated", "undifferentiated tables", "nediferencované RT"},
    {Word::kDifferentiated, "differentiated", "differentiated tables, stocking level {1}", "diferencované RT, zásobová úroveň {1}"},
    // A list of yield tables grouped by species: the group of the tables that name none, and
    // the mark of the user's own tables.
    {Word::kNoSpeciesTables, "noSpeciesTables", "no species given", "bez uvedenej dreviny"},
    {Word::kOwnTable, "ownTable", "own", "vlastná"},
    {Word::kFieldSiteIndex, "fieldSiteIndex", "site index", "Bonita"},
    {Word::kFieldLevel, "fieldLevel", "level", "Zásobová úroveň"},
    {Word::kFieldStockingLevel, "fieldStockingLevel", "stocking level", "Stupeň zakmenenia"},
    {Word::kFieldStartAge, "fieldStartAge", "start age", "Počiatočný vek"},
    {Word::kFieldPeriods, "fieldPeriods", "periods", "Počet 5 r. periód"},
    {Word::kFieldFields, "fieldFields", "characteristic", "Charakteristika"},
    {Word::kUnitYears, "unitYears", "years", "rokov"},
    {Word::kUnitMetres, "unitMetres", "m", "m"},
    {Word::kNotANumber, "notANumber", "{1} {2} is not a number", "{1} {2} nie je číslo."},
    {Word::kOutOfNumberRange, "outOfNumberRange", "{1} {2} is out of the range of numbers", "{1} {2} je mimo rozsahu čísel."},
    {Word::kThousandsSeparator, "thousandsSeparator", "{1} {2} has a thousands separator or more than one decimal mark; write it without one, e.g. 1234.5 or 1234,5", "{1} {2} má oddeľovač tisícov alebo viac desatinných znamienok; zapíšte ho bez neho, napr. 1234,5 alebo 1234.5."},
    {Word::kNotWholeNumber, "notWholeNumber", "{1} {2} is not a whole number", "{1} {2} nie je celé číslo."},
    {Word::kMissing, "missing", "{1} is missing", "{1} chýba."},
    {Word::kNoSpecies, "noSpecies", "no species", "Chýba drevina."},
    {Word::kUnknownSpecies, "unknownSpecies", "unknown species {1}", "Neznáma drevina {1}."},
    {Word::kUnknownValueName, "unknownValueName", "unknown value {1}", "Neznámy údaj {1}."},
    {Word::kValueNamedTwice, "valueNamedTwice", "value {1} given twice", "Údaj {1} je zadaný dvakrát."},
    {Word::kSiteIndexOutside, "siteIndexOutside", "site index {1} is outside the range {2} to {3} of {4}", "Bonita {1} je mimo rozsahu {2} až {3} dreviny {4}."},
    {Word::kSiteIndexNotOffered, "siteIndexNotOffered", "site index {1} is not offered for {2}; the offered ones are {3}", "Bonitu {1} drevina {2} neponúka; ponúka bonity {3}."},
    {Word::kLevelNotOneToThree, "levelNotOneToThree", "level {1} is not one of 1, 2, 3 (empty: undifferentiated tables)", "Zásobová úroveň {1} nie je 1, 2 ani 3 (prázdna: nediferencované tabuľky)."},
    {Word::kStartAgeNotOffered, "startAgeNotOffered", "start age {1} is not one of {2}, {3}, ..., {4} years", "Počiatočný vek {1} nie je {2}, {3}, …, {4} rokov."},
    {Word::kPeriodsOutside, "periodsOutside", "periods {1} is not a whole number from 1 to {2}", "Počet 5 r. periód {1} nie je celé číslo od 1 do {2}."},
    {Word::kStockingLevelNegative, "stockingLevelNegative", "stocking level {1} is not a real number >= 0", "Stupeň zakmenenia {1} nie je reálne číslo ≥ 0."},
    {Word::kLevelAndStockingLevel, "levelAndStockingLevel", "a level and a stocking level cannot be given together", "Zásobovú úroveň a stupeň zakmenenia nemožno zadať spolu."},
    {Word::kUnknownField, "unknownField", "characteristic {1} is not a field of the table (HH_ZP, HS_ZP, ..., CPP)", "Charakteristika {1} nie je pole tabuľky (HH_ZP, HS_ZP, …, CPP)."},
    {Word::kBadAddress, "badAddress", "the address is not validly encoded (part {1})", "Adresa nie je platne zakódovaná (časť {1})."},
    // Follows kNotComputable's message where the front end can take coefficients.
    {Word::kGiveCoefficients, "giveCoefficients", "; give them with {1} FILE", " Zadajte ich voľbou {1} SÚBOR."},
    // The stand's growth curve in a chart's legend.
    {Word::kStandGrowthCurve, "standGrowthCurve", "growth of the stand", "rast porastu"},
    // A yield table assessed in place of the model's tables has no stocking variant of its
    // own choosing: the choice of tables reads this then.
    {Word::kTableVariant, "tableVariant", "as the table gives", "podľa tabuľky"},
    // What the stocking level "ZU" in a heading stands for.
    {Word::kStockingLevelHint, "stockingLevelHint", "ZU – stocking level: the stocking the growth tables are made for. Differentiated tables have levels 1, 2 and 3; undifferentiated ones the level usual for the species (e.g. 2.2 or 2.9).", "ZU – zásobová úroveň: zakmenenie, pre ktoré sú rastové tabuľky zostavené. Diferencované RT majú úrovne 1, 2 a 3; nediferencované RT úroveň, ktorá je pre drevinu obvyklá (napr. 2,2 alebo 2,9)."},
    // Why only a yield table is offered the extrapolation, and what it does.
    {Word::kExtrapolateTablesOnly, "extrapolateTablesOnly", "Only a yield table can be extrapolated; the model's tables are not.", "Extrapolovať sa dá len podľa tabuľky; tabuľky modelu sa neextrapolujú."},
    {Word::kExtrapolateHint, "extrapolateHint", "A stand up to one class beyond the table's outermost site index is assessed by linear extrapolation from the two outermost site indices instead of being refused; the result says so.", "Porast do jedného bonitného stupňa za krajnou bonitou tabuľky sa posúdi lineárnou extrapoláciou z dvoch krajných bonít namiesto odmietnutia; výsledok to uvádza."},
    // The installed tables that name a species without coefficients, when more than one does.
    {Word::kServingTables, "servingTables", "The tables {1} name it; choose one of them in the list of tables below the species.", "Uvádzajú ju tabuľky {1}; vyberte jednu z nich v zozname tabuliek pod drevinami."},
    // A species without coefficients that the one table naming it serves.
    {Word::kServedByTable, "servedByTableNamed", "The coefficients are not installed; the stand is assessed on the table ({1}).", "Koeficienty nie sú nainštalované; posudzuje sa podľa tabuľky ({1})."},
    {Word::kClickToInstall, "clickToInstall", "Click the species to install them.", "Kliknutím na drevinu ich nainštalujete."},
    // The stand's point on the site-index fan, and the fan's height axis.
    {Word::kStandOnFan, "standPointOnFan", "stand (site index {1})", "porast (bonita {1})"},
    {Word::kMeanHeightAxis, "meanHeightAxis", "mean height [m]", "stredná výška [m]"},
    {Word::kTopHeightAxis, "topHeightAxis", "top height [m]", "horná výška [m]"},
    // A yield table file the user adds.
    {Word::kTableNotAdded, "tableNotAdded", "The table was not added: {1}", "Tabuľka sa nepridala: {1}"},
    {Word::kTableAlreadyAdded, "tableAlreadyAdded", "Table {1} is already added! Replace it?", "Tabuľka {1} už je pridaná! Chceš ju nahradiť?"},
    // The files of a batch.
    {Word::kOutputIsInput, "outputIsInput", "The results cannot overwrite the input file!", "Výsledky nemôžu prepísať vstupný súbor!"},
    {Word::kSaveStandTotals, "saveStandTotals", "The file names its stands. Save the totals by stand too?", "Súbor uvádza porasty. Uložiť aj súčty za porasty?"},
    {Word::kTotalsOverwrite, "totalsOverwrite", "The totals cannot overwrite the input or the output file!", "Súčty nemôžu prepísať vstupný ani výstupný súbor!"},
    // Why top height is not offered.
    {Word::kTableGivesNoTopHeight, "tableGivesNoTopHeight", "The table gives no top height.", "Tabuľka nedáva hornú výšku."},
    {Word::kModelGivesNoTopHeight, "modelGivesNoTopHeight", "The model gives no top height for this species.", "Model nedáva pre túto drevinu hornú výšku."},
    {Word::kProjectionNeedsStocking, "projectionNeedsStocking", "The stand's growth table needs a stocking: give the stocking or the basal area.", "Rastová tabuľka porastu potrebuje zakmenenie: zadajte zakmenenie alebo kruhovú základňu."},
    // A species in a list whose coefficients are not installed, and where they would go.
    {Word::kSpeciesWithoutCoefficients, "speciesWithoutCoefficients", "The coefficients of this species are not installed", "Koeficienty tejto dreviny nie sú nainštalované"},
    {Word::kNoCoefficientFolder, "noCoefficientFolder", "The folder for the coefficients is not known", "Nie je známy priečinok pre koeficienty"},
    // Where a request may name only the installed tables, not a file.
    {Word::kTableNotListed, "tableNotListed", "table {1} is not the name of a listed table", "Tabuľka {1} nie je názov tabuľky zo zoznamu tabuliek."},
    {Word::kFileExists, "fileExists", "The file already exists. Overwrite it?", "Súbor už existuje ! Chceš ho prepísať ?"},
}};
// clang-format on

constexpr bool InOrder() {
    for (std::size_t i = 0; i < kWordCount; ++i)
        if (static_cast<std::size_t>(kCatalogue[i].word) != i) return false;
    return true;
}
static_assert(InOrder(), "kCatalogue's rows follow Word");

constexpr const Entry& EntryOf(Word word) {
    return kCatalogue[static_cast<std::size_t>(word)];
}

constexpr std::string_view Text(Word word, Language language) {
    const Entry& e = EntryOf(word);
    return language == Language::kSlovak ? e.slovak : e.english;
}

constexpr std::string_view Slovak(Word word) {
    return EntryOf(word).slovak;
}

// The word's text with {1} … {9} replaced by the arguments in order; a placeholder without an
// argument stays as it is.
std::string Say(Word word, Language language, std::initializer_list<std::string_view> args = {});

// The same for any text of the catalogue's form.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace vovazed::words
