// The web page's own Slovak words: what it says about its files, the browser's storage and
// its state, which no other front end says. Each is a template whose "{}" the page fills, in
// order, with names and numbers the core gave it (a file's name, a count already worded by
// StandCount). The page reads them through its binding and types none itself.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "words/catalogue.h"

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
    {"tableNotInstalled", "tabuľka {} (nie je nainštalovaná)"},
    {"noTopHeightInTable", words::Slovak(words::Word::kTableGivesNoTopHeight)},
    {"noTopHeightInModel", words::Slovak(words::Word::kModelGivesNoTopHeight)},
    {"valuesOfModel", "Hodnoty z tabuliek pri veku a bonite porastu"},
    {"valuesOfTable", "Hodnoty tabuľky pri veku a bonite porastu"},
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
    // Where the inventory's result goes: a file the user chose, written as it is made, or
    // parts of bounded size downloaded one by one where the browser cannot write a file.
    {"batchSaved", "Hotovo: {} za {} s ({} porastov/s); výsledok je uložený v súbore „{}“."},
    {"batchCancelledUnwritten", "Prerušené; do súboru „{}“ sa nič nezapísalo."},
    {"resultPartFile", "{} bonitácia {}.csv"},
    {"batchPartReady",
     "Prehliadač nevie zapisovať do súboru, výsledok sa preto sťahuje po častiach: časť {} "
     "(„{}“) je pripravená. Posudzovanie pokračuje po jej stiahnutí."},
    {"partButton", "Stiahnuť časť {}"},
    {"batchPartsDone",
     "Hotovo: {} za {} s ({} porastov/s); výsledok sa stiahol v {} častiach „{}“ až „{}“, "
     "ktoré treba spojiť v poradí ich čísel (hlavička je len v prvej)."},
    {"batchCancelledParts", "Prerušené; stiahnuté časti ({}) nie sú celý výsledok, zmažte ich."},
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
    // Why a file or what the browser kept is not used (the binding fills these).
    {"coefficientsNotInstalled", "Súbor koeficientov sa nedá nainštalovať, nič sa nezmenilo."},
    {"coefficientsNotStorable", "Koeficienty sa nedajú uložiť bez zmeny hodnôt."},
    {"storedCoefficients", "uložené koeficienty"},
    {"storedCoefficientsFaulty",
     "Uložené koeficienty sú chybné a nepoužijú sa; nahrajte súbor znova."},
    {"fileUnreadable", "súbor {} sa nedá prečítať."},
    {"tableKept", "tabuľka {} už je pridaná a zostáva, ako bola."},
    {"storedTableName", "Uložená tabuľka {} nemá platný názov a nepoužije sa."},
    {"storedTableFaulty", "Uložená tabuľka {} je chybná a nepoužije sa: {}"},
    {"storedTableUnusable", "Uložená tabuľka {} sa nedá použiť: {}"},
    // The page's fixed texts, which web/build.mjs writes into index.html ("{{key}}") when the
    // page is built; the catalogue's words (by their keys) fill it too.
    {"subtitle", "rastové tabuľky"},
    {"decimalComma", "desatinná čiarka"},
    {"parts", "Časti programu"},
    {"growthTable", "Rastová tabuľka"},
    {"assessment", "Bonitácia"},
    {"coefficients", "Koeficienty"},
    {"yieldTables", "Tabuľky"},
    {"startFailed", "Stránka sa nedá spustiť:"},
    {"loading", "Načítava sa …"},
    {"unitYearsShort", "roky"},
    {"characteristics", "Charakteristiky pre výpis"},
    {"all", "Všetky"},
    {"none", "Žiadne"},
    {"tableOutputs", "Výstupy tabuľky"},
    {"book", "Kniha (CSV)"},
    {"print", "Tlačiť"},
    {"uploadCoefficients", "Nahrať koeficienty …"},
    {"seriesPrintTitle", "Vovazed ider z rastových tabuliek"},
    {"columnLegend", "Legenda stĺpcov"},
    {"standAssessment", "Bonitácia porastu"},
    {"meanHeightKind", "stredná"},
    {"topHeightKind", "horná"},
    {"height", "Výška"},
    {"assessmentOutputs", "Výstupy bonitácie"},
    {"copy", "Kopírovať"},
    {"copied", "Bonitácia je skopírovaná do schránky."},
    {"characteristic", "Charakteristika"},
    {"value", "Hodnota"},
    {"fanTitle", "Rastové krivky bonitných stupňov"},
    {"fanLabel", "Rastové krivky bonitných stupňov a porast"},
    {"chartByAge", "{}: {} podľa veku"},
    {"inventory", "Súbor porastov"},
    {"inventoryNote",
     "CSV súbor s hlavičkou (drevina alebo tabulka, vek, stredna_vyska alebo horna_vyska, "
     "voliteľne kruhova_zakladna alebo zakmenenie, zasobova_uroven, zastupenie, vymera a porast; "
     "alebo species, table, age, mean_height, top_height, basal_area, stocking, level, share, "
     "area, stand) sa posúdi celý v prehliadači; nič sa neodosiela. Súbor so stĺpcom porast dá "
     "aj súčty po porastoch."},
    {"cancel", "Prerušiť"},
    {"batchProgressLabel", "Priebeh posudzovania"},
    {"coefficientsNote",
     "Koeficienty smreka sú vstavané a Duglaska, Breza, Agát a Topoľ ich nepotrebujú. Bloky "
     "koeficientov jedle, borovice, duba, buka, duba výmladkového, hrabu výmladkového a jelše sa "
     "nahrajú ako súbor CSV s hlavičkou „code,k,value“; prehliadač si ich zapamätá a nikam ich "
     "neodosiela."},
    {"coefficientFile", "Súbor koeficientov"},
    {"removeCoefficients", "Odstrániť koeficienty"},
    {"speciesList", "Dreviny"},
    {"code", "Kód"},
    {"computable", "Počíta sa"},
    {"yieldTablesTitle", "Rastové tabuľky"},
    {"yieldTablesNote",
     "Okrem tabuliek modelu sa porast posúdi aj podľa rastovej tabuľky zo súboru: tu sú tabuľky "
     "dodané s programom a vaše vlastné. Drevinu bez koeficientov posúdi tabuľka, ktorá ju ako "
     "jediná uvádza (vaša vlastná má prednosť)."},
    {"ownTableNote",
     "Vlastná tabuľka je súbor CSV (UTF-8, oddeľovač „,“ alebo „;“): najprv riadky „# title: "
     "názov“ a „# class: čo znamená bonita [jednotka]“, voliteľne „# species: drevina“, potom "
     "hlavička BONITA,VEK a polia výsledkovej tabuľky (HH_ZP, HS_ZP, DS_ZP, N_ZP, G_ZP, "
     "V_HBK_ZP, …) a jeden riadok na bonitu a vek; prázdna bunka je bez hodnoty. Skontroluje sa "
     "rovnako ako v príkazovom riadku a v okne programu, prehliadač si ju zapamätá a nikam ju "
     "neodosiela."},
    {"addTable", "Pridať tabuľku …"},
    {"installedTables", "Nainštalované tabuľky"},
    {"tableName", "Názov"},
    {"country", "Krajina"},
    {"columns", "Stĺpce"},
    {"own", "Vlastná"},
    {"saveChart", "Uložiť graf"},
    {"inBrowser", "Počíta sa celé v prehliadači; nič sa neodosiela."},
    {"offline", "Funguje aj bez pripojenia."},
    {"addressNote", "Adresa stránky nesie zadanie, takže sa dá uložiť ako záložka alebo poslať."},
};

// A page word with its "{}" filled in order, as the page's say() fills them.
inline std::string PageWord(std::string_view key, std::initializer_list<std::string_view> values) {
    std::string_view text;
    for (const auto& [k, t] : kPageWords)
        if (k == key) text = t;
    std::string filled;
    auto next = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "{}") == 0 && next != values.end()) {
            filled += *next++;
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

// A number of stands as Slovak counts them: "1 porast", "3 porasty", "10000 porastov".
inline std::string StandCount(std::uint64_t n) {
    const std::string number = std::to_string(n);
    if (n == 1) return number + " porast";
    if (n >= 2 && n <= 4) return number + " porasty";
    return number + " porastov";
}

}  // namespace vovazed::assessment::label
