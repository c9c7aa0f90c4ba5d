/*
 * Words the errors of a site-index search that found no class, in English and Slovak, and rounds
 * the height bounds they quote. SearchFailure tells apart crossing curves, an age without heights
 * and a height outside the covered ones. For the last it takes its bounds from InwardBounds, which
 * checks each rounded text by reading it back, so that the printed number itself and not the
 * computed one obeys the limit.
 */
#include "assessment/table_rule.h"

#include <cmath>
#include <string>

#include "model/compat.h"
#include "model/message_text.h"

namespace vovazed::assessment {

using rule::Parsed;

namespace {

// `value` rounded up (or down) to `decimals`, as the shortest text whose number is not below
// (not above) it. The product with the power of ten rounds too, so the unit next to it is
// tried as well.
std::string RoundedInward(double value, int decimals, bool up) {
    const double scale = std::pow(10.0, decimals);
    const double units = up ? std::ceil(value * scale) : std::floor(value * scale);
    const double step = up ? 1 : -1;
    // Tries the unit just outside first, in case the product was rounded past a whole number, then
    // the computed one, then one further inward. For 12.34 rounded up to one decimal the units are
    // 124: "12.3" fails and "12.4" is returned.
    for (int i = -1; i <= 1; ++i) {
        std::string text = FormatFixed((units + i * step) / scale, decimals);
        const double back = Parsed(text);
        if (up ? back >= value : back <= value) return text;
    }
    // Reached when none of the three texts passes, as with a NaN, for which each comparison is
    // false.
    return FormatShortest(value);
}

}  // namespace

namespace rule {

std::string Number(double value, int decimals, DecimalMark mark) {
    return WithDecimalMark(FormatFixed(value, decimals), mark);
}

std::string Measured(double value, DecimalMark mark) {
    return WithDecimalMark(FormatShortest(value), mark);
}

// The rounding functions call this on texts still written with ".", before WithDecimalMark puts in
// another mark.
double Parsed(const std::string& number) {
    double value = 0;
    FromChars(number.data(), number.data() + number.size(), value);
    return value;
}

const char* HeightEnglish(HeightKind kind) {
    return kind == HeightKind::kTop ? "top height" : "mean height";
}
// Nominative and capitalised, as it opens the Slovak sentences; HeightSlovakLower is the
// accusative used after the verb.
const char* HeightSlovak(HeightKind kind) {
    return kind == HeightKind::kTop ? "Horná výška" : "Stredná výška";
}
const char* HeightSlovakLower(HeightKind kind) {
    return kind == HeightKind::kTop ? "hornú výšku" : "strednú výšku";
}

// Meant for a search whose status is not kFound: anything but kCrossing is worded as a height
// outside the table.
Error SearchFailure(const SiteIndexSearch& search, const TableNaming& table, HeightKind kind,
                    double height, int age, DecimalMark slovakMark) {
    const std::string years = std::to_string(age);
    // "of Smrek" or "of the table "X"", and the Slovak forms of the plural "tabuľky dreviny"
    // or of one table.
    const std::string ofTable =
        table.catalogue ? table.name : "the table " + QuotedText(table.name, Language::kEnglish);
    const std::string theTable = table.catalogue ? "the table of " + table.name : ofTable;
    const std::string slovakName = QuotedText(table.name, Language::kSlovak);
    const std::string classWord = table.catalogue ? "site index" : "class";
    // Crossing has to be tested first: Search leaves coveredHeights empty there too, so the next
    // branch would wrongly report that the table gives no height at this age.
    if (search.status == SiteIndexSearch::Status::kCrossing)
        return Error{ErrorKind::kCrossingCurves,
                     std::string(HeightEnglish(kind)) + " " + Measured(height, kEnglishMark) +
                         " m at age " + years + ": the " + HeightEnglish(kind) + " curves of " +
                         ofTable + " cross there; the height fits " + classWord + " " +
                         Number(search.siteIndex, 2, kEnglishMark) + " and " +
                         Number(search.otherSiteIndex, 2, kEnglishMark),
                     std::string(HeightSlovak(kind)) + " " + Measured(height, slovakMark) +
                         " m vo veku " + years + " rokov: výškové krivky " +
                         (table.catalogue ? "dreviny " + table.name : "tabuľky " + slovakName) +
                         " sa tu krížia; výške zodpovedá bonita " +
                         Number(search.siteIndex, 2, slovakMark) + " aj " +
                         Number(search.otherSiteIndex, 2, slovakMark) + "."};
    // Empty here means that no class has a height at this age, so there is no range to quote.
    if (!search.coveredHeights)
        return Error{
            ErrorKind::kOutsideTable,
            theTable + " gives no " + HeightEnglish(kind) + " at age " + years,
            (table.catalogue
                 ? "Tabuľky dreviny " + table.name + " vo veku " + years + " rokov neudávajú "
                 : "Tabuľka " + slovakName + " vo veku " + years + " rokov neudáva ") +
                HeightSlovakLower(kind) + "."};
    // The range is told as a reader types heights, so that a typed bound always lies inside it.
    const auto [low, high] =
        InwardBounds(search.coveredHeights->first, search.coveredHeights->second,
                     kFields[static_cast<std::size_t>(HeightColumn(kind))].decimals);
    // The bounds arrive with "." and go into the English text unchanged; only the Slovak text
    // swaps the mark.
    return Error{
        ErrorKind::kOutsideTable,
        std::string(HeightEnglish(kind)) + " " + Measured(height, kEnglishMark) + " m at age " +
            years + " is outside " + theTable + ", which covers " + low + " to " + high +
            " m at that age",
        std::string(HeightSlovak(kind)) + " " + Measured(height, slovakMark) + " m vo veku " +
            years + " rokov je mimo " +
            (table.catalogue ? "tabuliek dreviny " + table.name + ", ktoré v tomto veku siahajú od "
                             : "tabuľky " + slovakName + ", ktorá v tomto veku siaha od ") +
            WithDecimalMark(low, slovakMark) + " do " + WithDecimalMark(high, slovakMark) + " m."};
}

}  // namespace rule

std::pair<std::string, std::string> InwardBounds(double low, double high, int decimals) {
    // Rounding inward can make a narrow range cross over: 12.34 to 12.38 at one decimal gives 12.4
    // and 12.3. The next round, with two decimals, returns 12.34 and 12.38. Equal bounds are
    // accepted, as that one number still lies inside.
    for (int d = decimals; d <= decimals + 3; ++d) {
        std::string lowText = RoundedInward(low, d, true);
        std::string highText = RoundedInward(high, d, false);
        if (Parsed(lowText) <= Parsed(highText)) return {std::move(lowText), std::move(highText)};
    }
    // After three extra decimals without success the bounds are given unrounded in their shortest
    // form.
    return {FormatShortest(low), FormatShortest(high)};
}

}  // namespace vovazed::assessment
