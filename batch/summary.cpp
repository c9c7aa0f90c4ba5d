/*
 * Renders a BatchSummary as text in Slovak or English, appending to one string in a fixed order:
 * counts and time, the listed errors, a count of the errors not listed, and the totals if there
 * are any. Each line ends with a newline. Decimal figures are formatted first and given the
 * language's decimal mark afterwards.
 */
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch.h"
#include "series/number_format.h"

namespace vovazed::assessment {

namespace {

// Two decimals are kept even for round values: 1.5 reads 1,50 in Slovak and 1.50 in English.
std::string Seconds(double seconds, Language language) {
    return WithDecimalMark(FormatFixed(seconds, 2), language == Language::kSlovak
                                                        ? DecimalMark::kComma
                                                        : DecimalMark::kPoint);
}

}  // namespace

// withErrors may exceed the number of entries in firstErrors; with 12 errors and 10 entries, the
// line after the list reports 2 more.
std::string SummaryText(const BatchSummary& summary, Language language) {
    std::string text;
    if (language == Language::kSlovak) {
        text = "Načítané porasty: " + std::to_string(summary.rowsRead) +
               ", posúdené: " + std::to_string(summary.assessed) +
               ", s chybou: " + std::to_string(summary.withErrors) +
               ", čas: " + Seconds(summary.time.count(), language) + " s" +
               (summary.cancelled ? " (prerušené)" : "") + "\n";
        // An error without a Slovak text falls back to its general message, so the line is not
        // left without an explanation.
        for (const RowError& e : summary.firstErrors)
            text += "riadok " + std::to_string(e.line) + ": " +
                    (e.slovak.empty() ? e.message : e.slovak) + "\n";
    } else {
        text = "stands read: " + std::to_string(summary.rowsRead) +
               ", assessed: " + std::to_string(summary.assessed) +
               ", with errors: " + std::to_string(summary.withErrors) +
               ", time: " + Seconds(summary.time.count(), language) + " s" +
               (summary.cancelled ? " (cancelled)" : "") + "\n";
        for (const RowError& e : summary.firstErrors)
            text += "line " + std::to_string(e.line) + ": " + e.message + "\n";
    }
    // The errors first, all of them counted, so that the sums end the summary.
    if (summary.withErrors > summary.firstErrors.size())
        text += language == Language::kSlovak
                    ? "… a ďalšie chyby (" +
                          std::to_string(summary.withErrors - summary.firstErrors.size()) + ")\n"
                    : "... and " + std::to_string(summary.withErrors - summary.firstErrors.size()) +
                          " more errors\n";
    if (summary.total) {
        const bool sk = language == Language::kSlovak;
        // An absent sum becomes a dash without a unit, which keeps it distinct from a computed
        // zero. Both returns must have the same type, since the lambda's return type is deduced;
        // hence the explicit std::string around the dash.
        const auto n = [&](const std::optional<double>& v, std::string_view unit) {
            if (!v) return std::string("–");
            return WithDecimalMark(FormatFixed(*v, kPlanDecimals),
                                   sk ? DecimalMark::kComma : DecimalMark::kPoint) +
                   " " + std::string(unit);
        };
        const StandTotals& t = *summary.total;
        // The conditional binds more loosely than +, so each branch is a whole sentence and
        // exactly one of them is appended.
        text += sk ? "Spolu: zásoba " + n(t.growingStock, "m³") + ", bežný prírastok " +
                         n(t.increment, "m³/rok") + ", prebierka " + n(t.thinning, "m³") +
                         " na 10 rokov\n"
                   : "total: growing stock " + n(t.growingStock, "m³") + ", increment " +
                         n(t.increment, "m³/year") + ", thinning " + n(t.thinning, "m³") +
                         " in ten years\n";
    }
    return text;
}

}  // namespace vovazed::assessment
