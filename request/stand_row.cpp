/*
 * Turns one row of typed or written values into a StandInput, or into a single error worded in
 * English and Slovak. ReadStand takes the fields in a fixed order and stops at the first fault, so
 * that order decides which fault of several a person sees. Written values pass through ReadNumber
 * and ReadSpecies, typed numbers are taken directly, and both then meet the same checks.
 * FieldOfColumnName stands apart from this path and matches header cells to fields. No state is
 * kept between calls.
 */
#include "request/stand_row.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "model/compat.h"
#include "model/message_text.h"
#include "tables/yield_table.h"
#include "words/catalogue.h"
#include "words/text.h"

namespace vovazed::assessment {

namespace {

Error Wrong(std::string english, std::string slovak) {
    return Error{ErrorKind::kWrongArgument, std::move(english), std::move(slovak)};
}

// What a row gave for a field, for a message: its text, or the number it held.
std::string Shown(const FieldValue& value) {
    // A typed number has no text to quote, so it is formatted instead.
    return value.number ? FormatShortest(*value.number) : std::string(TrimmedCell(value.text));
}

// Whether a text that is not a number is one written with a thousands separator or with two
// decimal marks: "1.234,5", "1,234.5", "1 234", "1'234", "1.234.567". Only asked once the text
// failed, so a number read costs nothing more.
bool ThousandsSeparated(std::string_view text) {
    // In "1 234" the blank after a digit sets gap and the 2 then returns true. In "1.234,5" no gap
    // arises, but two marks are counted and the last line returns true. "1,5" has one mark and
    // gives false.
    int marks = 0;
    bool digitBefore = false, gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (gap) return true;
            digitBefore = true;
            continue;
        }
        if (c == '.' || c == ',') {
            ++marks;
        } else if ((c == ' ' || c == '\'') && digitBefore) {
            // The continue skips the reset at the end of the loop, so several blanks in a row
            // still count as one gap.
            gap = true;
            continue;
        } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0' && digitBefore) {
            // The no-break space is two bytes in UTF-8, so the second is stepped over. Testing i +
            // 1 against the size keeps a text that ends in the first byte from being read past its
            // end.
            ++i;  // a no-break space
            gap = true;
            continue;
        } else if (c != '+' && c != '-' && c != 'e' && c != 'E') {
            // Any other character, or a blank before the first digit, rules out a separated
            // number, even if two marks were already counted.
            return false;
        }
        // A mark, sign or exponent letter after a blank closes the gap, so "12 -3" is not taken
        // for a separated number.
        gap = false;
    }
    return marks > 1;
}

}  // namespace

std::optional<StandField> FieldOfColumnName(std::string_view name) {
    // Only the cell is folded, not the aliases, so kStandColumns must hold them in folded form
    // already.
    const std::string folded = FoldForMatch(TrimmedCell(name));
    // Fields with fewer than four names leave empty slots in the array; skipping them keeps a
    // blank header cell from matching one.
    for (const StandColumn& column : kStandColumns)
        for (std::string_view alias : column.names)
            if (!alias.empty() && folded == alias) return column.field;
    return std::nullopt;
}

bool FieldValue::Given() const {
    // A number wins over text: a typed NaN means not given even when text stands beside it.
    if (number) return !std::isnan(*number);
    return !text.empty() && !TrimmedCell(text).empty();
}

// Trims the text, turns commas into points if the mark allows it, drops a plus and parses. The
// parse must use up the whole text, so "12 m" is refused and not read as 12.
Outcome<double> ReadNumber(std::string_view text, DecimalMark mark, const StandColumn& column) {
    const std::string_view given = TrimmedCell(text);
    std::string_view digits = given;
    // Texts up to 64 characters are converted without an allocation, longer ones in a string. Both
    // are declared out here because digits may point into them until the parse is done.
    std::array<char, 64> buffer;
    std::string longer;
    // With kComma "12,5" becomes "12.5". With kPoint the comma stays, the parse stops at it and
    // the text is refused.
    if (mark == DecimalMark::kComma && digits.find(',') != std::string_view::npos) {
        char* copy = buffer.data();
        if (digits.size() > buffer.size()) {
            longer.assign(digits);
            copy = longer.data();
        } else {
            std::copy(digits.begin(), digits.end(), copy);
        }
        std::replace(copy, copy + digits.size(), ',', '.');
        digits = std::string_view(copy, digits.size());
    }
    // The standard from_chars accepts a leading minus but no plus, so one plus is taken off first.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = FromChars(digits.data(), digits.data() + digits.size(), value);
    // Messages quote the trimmed original, not the converted copy, so people see the comma they
    // wrote.
    const auto say = [&](words::Word word) {
        const std::string quoted = QuotedText(given);
        return Wrong(words::Say(word, Language::kEnglish, {column.english, quoted}),
                     words::Say(word, Language::kSlovak, {column.slovak, quoted}));
    };
    // Must come before the next test, which would also catch this error code and call the text not
    // a number. It asks for the whole text to be used up, so "1e400" is out of range while
    // "1e400x" is not a number.
    if (ptr == digits.data() + digits.size() && !digits.empty() &&
        ec == std::errc::result_out_of_range)
        return say(words::Word::kOutOfNumberRange);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
        return say(ThousandsSeparated(given) ? words::Word::kThousandsSeparator
                                             : words::Word::kNotANumber);
    return value + 0.0;  // -0 is 0
}

Outcome<SpeciesCode> ReadSpecies(std::string_view text) {
    const std::string_view given = TrimmedCell(text);
    using words::Say, words::Word;
    // An empty text gets its own message, so a missing species is not reported as an unknown one.
    if (given.empty())
        return Wrong(Say(Word::kNoSpecies, Language::kEnglish),
                     Say(Word::kNoSpecies, Language::kSlovak));
    if (const SpeciesInfo* info = SpeciesOfText(given)) return info->code;
    const std::string quoted = QuotedText(given);
    return Wrong(Say(Word::kUnknownSpecies, Language::kEnglish, {quoted}),
                 Say(Word::kUnknownSpecies, Language::kSlovak, {quoted}));
}

Outcome<StandInput> ReadStand(const StandRow& row, StandField* failed) {
    const auto fail = [&](StandField field, Error error) -> Outcome<StandInput> {
        // Records the field along with the error, so a front end can point at the value concerned.
        if (failed != nullptr) *failed = field;
        return error;
    };
    // A field's number: the typed one, or its text read.
    const auto number = [&](StandField field, double& value) -> std::optional<Error> {
        const FieldValue& v = row[field];
        // No NaN test is needed here as long as callers ask Given() first, which is false for a
        // typed NaN.
        if (v.number) {
            value = *v.number + 0.0;
            return std::nullopt;
        }
        Outcome<double> read = ReadNumber(v.text, row.mark, ColumnOf(field));
        if (!read) return read.Failure();
        value = read.Value();
        return std::nullopt;
    };
    // Reset at the start so that a variable reused from row to row does not keep the field of an
    // earlier error after a success.
    if (failed != nullptr) *failed = StandField::kCount;

    StandInput stand;
    const FieldValue& species = row[StandField::kSpecies];
    const FieldValue& table = row[StandField::kTable];
    if (table.Given()) {
        // A species beside the table must be the one the table names (AssessStand checks).
        stand.table = std::string(TrimmedCell(table.text));
        if (row[StandField::kLevel].Given())
            return fail(StandField::kLevel,
                        Wrong("a yield table has no stocking levels; give no level",
                              "Tabuľka nemá zásobové úrovne; zásobovú úroveň nezadávajte."));
    }
    if (table.Given() && !species.Given()) {
        // A stand on a table alone has no species.
    } else if (species.number && !std::isnan(*species.number)) {
        const double code = *species.number;
        // Range and wholeness are tested before the cast, since converting a double that does not
        // fit an integer type is undefined. A code of 2.5 is refused and not cut to 2.
        const SpeciesInfo* info = code >= 0 && code <= 255 && code == std::floor(code)
                                      ? FindSpecies(static_cast<SpeciesCode>(code))
                                      : nullptr;
        if (info == nullptr)
            return fail(StandField::kSpecies,
                        Wrong("unknown species code " + FormatShortest(code),
                              "Neznámy kód dreviny " + FormatShortest(code) + "."));
        stand.species = info->code;
    } else {
        // A typed NaN also lands here and is passed on as empty text, so it is reported as a
        // missing species.
        const Outcome<SpeciesCode> code = ReadSpecies(species.number ? "" : species.text);
        if (!code) return fail(StandField::kSpecies, code.Failure());
        stand.species = code.Value();
    }

    const FieldValue& ageValue = row[StandField::kAge];
    if (!ageValue.Given()) return fail(StandField::kAge, Wrong("no age", "Chýba vek."));
    double age = 0;
    if (auto e = number(StandField::kAge, age)) return fail(StandField::kAge, *e);
    // A yield table says itself which ages it gives.
    if (stand.table.empty() && !(age >= kMinAge && age <= kMaxAge))
        return fail(
            StandField::kAge,
            Wrong("age " + EscapedText(Shown(ageValue)) + " is outside 5 to 175 years",
                  "Vek " + EscapedText(Shown(ageValue)) + " je mimo rozsahu 5 až 175 rokov."));
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!stand.table.empty() && !(age >= 1 && age <= kMaxTableAge))
        return fail(StandField::kAge,
                    Wrong("age " + EscapedText(Shown(ageValue)) + " is outside 1 to " +
                              std::to_string(kMaxTableAge) + " years",
                          "Vek " + EscapedText(Shown(ageValue)) + " je mimo rozsahu 1 až " +
                              std::to_string(kMaxTableAge) + " rokov."));
    if (age != std::floor(age))
        return fail(StandField::kAge,
                    Wrong("age " + EscapedText(Shown(ageValue)) + " is not a whole number of years",
                          "Vek " + EscapedText(Shown(ageValue)) + " nie je celý počet rokov."));
    // Exact, because the age is known by now to be whole and within range.
    stand.age = static_cast<int>(age);

    const bool mean = row[StandField::kMeanHeight].Given();
    const bool top = row[StandField::kTopHeight].Given();
    if (mean && top)
        return fail(StandField::kMeanHeight,
                    Wrong("both mean_height and top_height are filled; give one of them",
                          "Vyplnená je stredná aj horná výška; zadajte len jednu z nich."));
    if (!mean && !top)
        return fail(StandField::kMeanHeight,
                    Wrong("no height: fill mean_height or top_height",
                          "Chýba výška: vyplňte strednú alebo hornú výšku."));
    // Kept for the range check near the end, so that its error points at the height column that
    // was filled in.
    const StandField heightField = mean ? StandField::kMeanHeight : StandField::kTopHeight;
    stand.heightKind = mean ? HeightKind::kMean : HeightKind::kTop;
    if (auto e = number(heightField, stand.height)) return fail(heightField, *e);

    // Must stay ahead of the stocking block, which looks at stand.basalArea to refuse a row giving
    // both. The value's own check waits until the end.
    if (row[StandField::kBasalArea].Given()) {
        double basalArea = 0;
        if (auto e = number(StandField::kBasalArea, basalArea))
            return fail(StandField::kBasalArea, *e);
        stand.basalArea = basalArea;
    }

    const FieldValue& levelValue = row[StandField::kLevel];
    if (levelValue.Given()) {
        // "2" or, from a spreadsheet, "2.0".
        double level = 0;
        // The reading error is used only as a sign of failure: "two" and "4" get the same message
        // listing the accepted levels. A written 0 is refused too, as undifferentiated tables are
        // asked for by leaving the field empty.
        const std::optional<Error> e = number(StandField::kLevel, level);
        if (e || !(level == 1 || level == 2 || level == 3))
            return fail(StandField::kLevel,
                        Wrong("level " + QuotedText(Shown(levelValue)) +
                                  " is not one of 1, 2, 3 (empty: undifferentiated tables)",
                              "Zásobová úroveň " + QuotedText(Shown(levelValue)) +
                                  " nie je 1, 2 ani 3 (prázdna: nediferencované tabuľky)."));
        stand.variant.level = static_cast<int>(level);
    }

    if (row[StandField::kStocking].Given()) {
        if (stand.basalArea) return fail(StandField::kStocking, BothStockings());
        double stocking = 0;
        if (auto e = number(StandField::kStocking, stocking))
            return fail(StandField::kStocking, *e);
        // Checked as soon as it is read, so a bad stocking is reported before a bad share, area or
        // height.
        if (auto e = CheckStocking(stocking)) return fail(StandField::kStocking, *e);
        stand.stocking = stocking;
    }
    if (row[StandField::kShare].Given()) {
        // Read straight into the stand, so a row without a share keeps StandInput's default.
        if (auto e = number(StandField::kShare, stand.share)) return fail(StandField::kShare, *e);
        if (auto e = CheckShare(stand.share)) return fail(StandField::kShare, *e);
    }
    if (row[StandField::kArea].Given()) {
        double area = 0;
        if (auto e = number(StandField::kArea, area)) return fail(StandField::kArea, *e);
        if (auto e = CheckArea(area)) return fail(StandField::kArea, *e);
        stand.area = area;
    }

    // Runs even when no level was given, as the check takes the species and variant together. It
    // is skipped for a table, where a level was refused at the top.
    if (stand.table.empty())
        if (auto e = CheckVariant(stand.species, stand.variant))
            return fail(StandField::kLevel, *e);
    // Height and basal area are checked last, so a fault in any field above is reported ahead of
    // theirs.
    if (auto e = CheckHeight(stand.heightKind, stand.height)) return fail(heightField, *e);
    if (stand.basalArea)
        if (auto e = CheckBasalArea(*stand.basalArea)) return fail(StandField::kBasalArea, *e);
    return stand;
}

}  // namespace vovazed::assessment
