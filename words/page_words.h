// The web page's own Slovak words: what it says about its files, the browser's storage and
// its state, which no other front end says. Each is a template whose "{}" the page fills, in
// order, with names and numbers the core gave it (a file's name, a count already worded by
// StandCount). The page reads them through its binding and types none itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vovazed::assessment::label {

inline constexpr std::pair<std::string_view, std::string_view> kPageWords[] = {
    // The page as a whole.
    {"addressError", "Adresa stránky: {}"},
    {"noStorage", "Úložisko prehliadača (IndexedDB) nie je k dispozícii."},
    // The growth table's form.
    {"siteIndexOption", "Bonita {}"},
    {"characteristicsChosen", "Charakteristiky pre výpis ({} z {})"},
    {"installCoefficients", "{} Nahrajte ich v časti Koeficienty."},
    {"withoutCoefficients", "{} (bez koeficientov)"},
    {"printDate", "Dátum: {}. {}. {}"},
    {"seriesFile", "{} bonita {}.csv"},
    {"bookFile", "{} kniha.csv"},
    {"bookLevelFile", "{} kniha ZU {}.csv"},
    // The assessment's form and result.
    {"servedByTable", "Koeficienty nie sú nainštalované; posudzuje sa podľa tabuľky."},
    {"tableNotInstalled", "tabuľka {} (nie je nainštalovaná)"},
    {"noTopHeightInTable", "Tabuľka nedáva hornú výšku."},
    {"noTopHeightInModel", "Model nedáva pre túto drevinu hornú výšku."},
    {"valuesOfModel", "Hodnoty z tabuliek pri veku a bonite porastu"},
    {"valuesOfTable", "Hodnoty tabuľky pri veku a bonite porastu"},
    {"standOnFan", "porast (bonita {})"},
    // The inventory file.
    {"resultFile", "{} bonitácia.csv"},
    {"totalsFile", "{} súčty.csv"},
    {"totalsButton", "Súčty po porastoch (CSV)"},
    {"inventoryFile", "porasty"},
    {"batchFailed", "Posudzovanie zlyhalo: {}"},
    {"batchRunning", "Posudzuje sa súbor „{}“ …"},
    {"batchRefused", "Súbor „{}“ sa nedá posúdiť: {}"},
    {"batchProgress", "Posúdené porasty: {} ({} porastov/s)"},
    {"batchDone", "Hotovo: {} za {} s ({} porastov/s); výsledok sa stiahne ako „{}“."},
    {"batchNothingSaved", "Nič sa neuložilo."},
    {"batchCancelled", "Prerušené; nič sa neuložilo."},
    // The yield tables and coefficients kept by the browser.
    {"remove", "Odstrániť"},
    {"removeTable", "Odstrániť tabuľku {}"},
    {"removeStoredTable", "Odstrániť uloženú tabuľku {}"},
    {"tableAdded",
     "Tabuľka „{}“ je pridaná a prehliadač si ju zapamätá; v Bonitácii ju nájdete ako „{}“."},
    {"tableNotKept", "Tabuľka „{}“ sa použije, ale prehliadač si ju nezapamätá: {}"},
    {"tableRemoved", "Tabuľka „{}“ je odstránená."},
    {"yes", "áno"},
    {"no", "nie"},
    {"coefficientsInstalled",
     "Koeficienty zo súboru „{}“ sú nainštalované a prehliadač si ich zapamätá."},
    {"coefficientsNotKept",
     "Koeficienty zo súboru „{}“ sa použijú, ale prehliadač ich nezapamätá: {}"},
    {"coefficientsRemoved", "Nahraté koeficienty sú odstránené; platia vstavané."},
};

// A number of stands as Slovak counts them: "1 porast", "3 porasty", "10000 porastov".
inline std::string StandCount(std::uint64_t n) {
    const std::string number = std::to_string(n);
    if (n == 1) return number + " porast";
    if (n >= 2 && n <= 4) return number + " porasty";
    return number + " porastov";
}

}  // namespace vovazed::assessment::label
