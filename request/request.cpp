/*
 * Reads named text values into typed requests and converts such values to and from the text of a
 * web address. ValuesOfAddress splits and decodes an address into pairs; ReadSeriesRequest or
 * ReadStandRequest then checks names and values and stops at the first failure, returned with the
 * name of the value it concerns where that is known. RunRequestOf takes a series request that was
 * read successfully and fills in what a run needs. Messages are built in English and Slovak
 * together.
 */
#include "request/request.h"

#include <algorithm>
#include <cmath>

#include "model/message_text.h"
#include "series/fields.h"
#include "words/catalogue.h"
#include "words/csv_cells.h"
#include "words/text.h"

namespace vovazed::assessment {

// The same `args` go into both languages, so this suits numbers, quoted input and names that do
// not change with the language. Where the field's own name is an argument, the Error is built with
// two calls of Say instead.
Error WrongArgument(words::Word word, std::initializer_list<std::string_view> args) {
    return Error{ErrorKind::kWrongArgument, words::Say(word, Language::kEnglish, args),
                 words::Say(word, Language::kSlovak, args)};
}

namespace {

using words::Say;
using words::Word;

// A value's name in messages: the English as a phrase, the Slovak as a sentence starts.
struct Named {
    std::string_view english;
    std::string_view slovak;
};

Named NameOf(Word word) {
    return {words::Text(word, Language::kEnglish), words::Text(word, Language::kSlovak)};
}

// A number whose text reads as a whole number: "30", "30,0", "30.0".
std::optional<Error> ReadWhole(std::string_view text, Named name, long long& value) {
    const Outcome<double> read = ReadTextNumber(text, name.english, name.slovak);
    if (!read) return read.Failure();
    const double v = read.Value();
    const std::string quoted = QuotedText(TrimmedCell(text));
    // NaN differs from its own floor and fails the first test; an infinity equals its floor and
    // fails the second. The limit also keeps the cast to long long in range. "30,5" is refused,
    // and `value` is then left as it was.
    if (v != std::floor(v) || std::fabs(v) > 1e9)
        return Error{ErrorKind::kWrongArgument,
                     Say(Word::kNotWholeNumber, Language::kEnglish, {name.english, quoted}),
                     Say(Word::kNotWholeNumber, Language::kSlovak, {name.slovak, quoted})};
    value = static_cast<long long>(v);
    return std::nullopt;
}

// The values by name, each name once and known; the failure else.
template <std::size_t N>
std::optional<RequestFailure> Sort(NamedValues values, const std::array<std::string_view, N>& keys,
                                   std::array<std::optional<std::string_view>, N>& found) {
    for (const auto& [name, text] : values) {
        const std::string folded = FoldForMatch(TrimmedCell(name));
        // `keys` must already be in folded form, since only the given name is folded before the
        // comparison.
        const auto it = std::find(keys.begin(), keys.end(), folded);
        if (it == keys.end())
            return RequestFailure{std::string(name),
                                  WrongArgument(Word::kUnknownValueName, {QuotedText(name)})};
        // The position in `keys` is the position in `found`, which lets the caller index the
        // result by SeriesKey; the enum and the key list must keep the same order.
        auto& slot = found[static_cast<std::size_t>(it - keys.begin())];
        // A name counts as given even when its text is blank, so a blank value followed by a
        // filled one of the same name is still a repeat.
        if (slot)
            return RequestFailure{std::string(*it),
                                  WrongArgument(Word::kValueNamedTwice, {QuotedText(name)})};
        // Only a view is stored, so the caller's texts must outlive `found`.
        slot = text;
    }
    return std::nullopt;
}

bool IsBlank(const std::optional<std::string_view>& text) {
    return !text || TrimmedCell(*text).empty();
}

}  // namespace

Outcome<double> ReadTextNumber(std::string_view text, std::string_view english,
                               std::string_view slovak) {
    // kCount stands for no real field here; the column only carries the two names for the
    // messages.
    const StandColumn column{StandField::kCount, english, slovak, {}};
    return ReadNumber(text, DecimalMark::kComma, column);
}

std::vector<int> OfferedSiteIndices(const SpeciesInfo& species) {
    std::vector<int> list;
    // An odd lower bound moves up to the next even number: 15 starts the list at 16, while 14
    // stays 14.
    for (int s = species.minSiteIndex + species.minSiteIndex % 2; s <= species.maxSiteIndex; s += 2)
        list.push_back(s);
    return list;
}

Read<SeriesRequest> ReadSeriesRequest(NamedValues values) {
    constexpr std::size_t n = kSeriesKeys.size();
    std::array<std::optional<std::string_view>, n> v;
    if (auto f = Sort(values, kSeriesKeys, v)) return {std::nullopt, std::move(f)};
    const auto text = [&](SeriesKey key) { return v[static_cast<std::size_t>(key)]; };
    const auto fail = [](SeriesKey key, Error error) -> Read<SeriesRequest> {
        return {std::nullopt,
                RequestFailure{std::string(kSeriesKeys[static_cast<std::size_t>(key)]),
                               std::move(error)}};
    };

    SeriesRequest r;
    // The species comes first because the site index range, the level check and a message below
    // depend on it. IsBlank also covers an absent value, so the dereference that follows has a
    // text to read.
    if (IsBlank(text(SeriesKey::kSpecies)))
        return fail(SeriesKey::kSpecies, WrongArgument(Word::kNoSpecies, {}));
    const Outcome<SpeciesCode> code = ReadSpecies(*text(SeriesKey::kSpecies));
    if (!code) return fail(SeriesKey::kSpecies, code.Failure());
    r.species = FindSpecies(code.Value());
    const std::string speciesName(r.species->name);

    const Named siteName = NameOf(Word::kFieldSiteIndex);
    if (IsBlank(text(SeriesKey::kSiteIndex)))
        return fail(SeriesKey::kSiteIndex,
                    Error{ErrorKind::kWrongArgument,
                          Say(Word::kMissing, Language::kEnglish, {siteName.english}),
                          Say(Word::kMissing, Language::kSlovak, {siteName.slovak})});
    long long site = 0;
    if (auto e = ReadWhole(*text(SeriesKey::kSiteIndex), siteName, site))
        return fail(SeriesKey::kSiteIndex, *e);
    const std::string siteText = std::to_string(site);
    // The range is checked on the long long, before the value is narrowed to int.
    if (site < r.species->minSiteIndex || site > r.species->maxSiteIndex)
        return fail(SeriesKey::kSiteIndex,
                    WrongArgument(Word::kSiteIndexOutside,
                                  {siteText, std::to_string(r.species->minSiteIndex),
                                   std::to_string(r.species->maxSiteIndex), speciesName}));
    // Any whole site index of the range: the model computes every one. The forms offer the
    // even ones (OfferedSiteIndices).
    r.siteIndex = static_cast<int>(site);

    // From here on the values are optional: a blank one is treated like an absent one and leaves
    // the default of SeriesRequest in place.
    if (!IsBlank(text(SeriesKey::kLevel))) {
        const std::string_view given = TrimmedCell(*text(SeriesKey::kLevel));
        long long level = -1;
        const std::optional<Error> e = ReadWhole(given, NameOf(Word::kFieldLevel), level);
        // Text that is no number, a fraction and a number out of range all end in the same
        // message, so the error from ReadWhole is dropped. Level 0 is accepted and counts as no
        // level in the tests for r.level > 0.
        if (e || level < 0 || level > 3)
            return fail(SeriesKey::kLevel,
                        WrongArgument(Word::kLevelNotOneToThree, {QuotedText(given)}));
        r.level = static_cast<int>(level);
        if (auto check = CheckVariant(r.species->code, StockingVariant{r.level}))
            return fail(SeriesKey::kLevel, *check);
    }
    if (!IsBlank(text(SeriesKey::kStockingLevel))) {
        const std::string_view given = TrimmedCell(*text(SeriesKey::kStockingLevel));
        const Named name = NameOf(Word::kFieldStockingLevel);
        const Outcome<double> level = ReadTextNumber(given, name.english, name.slovak);
        if (!level) return fail(SeriesKey::kStockingLevel, level.Failure());
        if (!std::isfinite(level.Value()) || level.Value() < 0)
            return fail(SeriesKey::kStockingLevel,
                        WrongArgument(Word::kStockingLevelNegative, {QuotedText(given)}));
        // Relies on the level having been read above. A stocking level may stand beside level 0
        // but not beside 1 to 3.
        if (r.level > 0)
            return fail(SeriesKey::kStockingLevel, WrongArgument(Word::kLevelAndStockingLevel, {}));
        r.stockingLevel = level.Value();
    }
    if (!IsBlank(text(SeriesKey::kStartAge))) {
        const std::string_view given = TrimmedCell(*text(SeriesKey::kStartAge));
        long long age = 0;
        const std::optional<Error> e = ReadWhole(given, NameOf(Word::kFieldStartAge), age);
        if (e) return fail(SeriesKey::kStartAge, *e);
        if (age < kMinStartAge || age > kMaxStartAge || age % 5 != 0)
            return fail(
                SeriesKey::kStartAge,
                WrongArgument(Word::kStartAgeNotOffered,
                              {QuotedText(given), std::to_string(kMinStartAge),
                               std::to_string(kMinStartAge + 5), std::to_string(kMaxStartAge)}));
        r.startAge = static_cast<int>(age);
    }
    if (!IsBlank(text(SeriesKey::kPeriods))) {
        const std::string_view given = TrimmedCell(*text(SeriesKey::kPeriods));
        long long periods = 0;
        const std::optional<Error> e = ReadWhole(given, NameOf(Word::kFieldPeriods), periods);
        if (e) return fail(SeriesKey::kPeriods, *e);
        if (periods < 1 || periods > kMaxPeriods)
            return fail(SeriesKey::kPeriods,
                        WrongArgument(Word::kPeriodsOutside,
                                      {QuotedText(given), std::to_string(kMaxPeriods)}));
        r.periods = static_cast<int>(periods);
    }
    if (!IsBlank(text(SeriesKey::kFields))) {
        const std::string_view list = *text(SeriesKey::kFields);
        std::size_t start = 0;
        // The bound is inclusive so that a comma at the end yields one more, empty name, which is
        // looked up like the others: "A,B," has size 4 and is cut at 0, 2 and 4 into "A", "B" and
        // "". The next start, 5, ends the loop.
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(',', start), list.size());
            const std::string_view name = TrimmedCell(list.substr(start, end - start));
            int column = 0;
            // 0 means not found, so the search begins at 1 and the age column cannot be asked for
            // by name. The comparison is exact, including upper and lower case.
            for (int k = 1; k < kColumnCount && column == 0; ++k)
                if (kFields[static_cast<std::size_t>(k)].name == name) column = k;
            if (column == 0)
                return fail(SeriesKey::kFields,
                            WrongArgument(Word::kUnknownField, {QuotedText(name)}));
            // A field named twice is kept once, at its first place.
            if (std::find(r.columns.begin(), r.columns.end(), column) == r.columns.end())
                r.columns.push_back(column);
            start = end + 1;
        }
    }
    return {std::move(r), std::nullopt};
}

// Needs r.species set, as it is after a successful read. An explicit stocking level wins, even 0,
// because its presence is tested and not its value. Otherwise the level is passed counted from
// zero: level 2 becomes true and 1, level 0 becomes false and -1.
RunRequest RunRequestOf(const SeriesRequest& r) {
    RunRequest q;
    q.startAge = r.startAge;
    q.periodCount = r.periods;
    q.speciesName = std::string(r.species->name);
    q.species = r.species->code;
    q.siteIndex = r.siteIndex;
    q.stockingLevel = r.stockingLevel ? *r.stockingLevel
                                      : RunStockingLevel(r.species->code, r.level > 0, r.level - 1);
    // Walks the columns in table order, so the order in which the fields were asked for has no
    // effect; an empty list selects them all.
    for (int column = 1; column < kColumnCount; ++column)
        if (r.columns.empty() ||
            std::find(r.columns.begin(), r.columns.end(), column) != r.columns.end())
            q.characteristics.emplace_back(kFields[static_cast<std::size_t>(column)].label);
    return q;
}

Read<StandInput> ReadStandRequest(NamedValues values) {
    StandRow row;
    row.mark = DecimalMark::kComma;
    std::array<bool, kStandFieldCount> seen{};
    for (const auto& [name, text] : values) {
        // Repeats are found by the field a name resolves to, so two spellings of one field also
        // count as a repeat.
        const std::optional<StandField> field = FieldOfColumnName(name);
        if (!field)
            return {std::nullopt,
                    RequestFailure{std::string(name),
                                   WrongArgument(Word::kUnknownValueName, {QuotedText(name)})}};
        const auto i = static_cast<std::size_t>(*field);
        if (seen[i])
            return {std::nullopt,
                    RequestFailure{std::string(ColumnOf(*field).english),
                                   WrongArgument(Word::kValueNamedTwice, {QuotedText(name)})}};
        seen[i] = true;
        row[*field].text = text;
    }
    // kCount marks that no field is to blame; if ReadStand fails and leaves it so, the failure
    // carries an empty name.
    StandField failed = StandField::kCount;
    Outcome<StandInput> read = ReadStand(row, &failed);
    if (!read)
        return {std::nullopt,
                RequestFailure{failed == StandField::kCount ? std::string()
                                                            : std::string(ColumnOf(failed).english),
                               read.Failure()}};
    return {read.Value(), std::nullopt};
}

namespace {

// The bytes an address carries as they are. The comma is among them, so decimal commas and field
// lists stay readable; '+' is not, because Decode turns a bare '+' into a blank.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == ',';
}

void Encode(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Without the cast a byte above 127 could be negative and index outside kHex. Each byte is
        // written by itself: "č", the bytes C4 8D in UTF-8, becomes "%C4%8D".
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both hex digits must lie inside the text: "%41" has size 3 and passes with i = 0,
            // "%4" has size 2 and fails.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Blank values are dropped, names included, which the readers treat alike for optional values.
// Values lose their outer blanks, names are kept as given: a = " 30 ", b = "" and c = "1,5" give
// "a=30&c=1,5".
std::string AddressOf(NamedValues values) {
    std::string out;
    for (const auto& [name, text] : values) {
        if (TrimmedCell(text).empty()) continue;
        if (!out.empty()) out += '&';
        Encode(out, name);
        out += '=';
        Encode(out, TrimmedCell(text));
    }
    return out;
}

// The text is split at '&' and '=' before it is decoded, so an encoded "%26" or "%3D" inside a
// value does not split it. Repeated names are all kept, in order; the readers of the pairs turn
// them down.
Read<std::vector<std::pair<std::string, std::string>>> ValuesOfAddress(std::string_view address) {
    if (address.starts_with('#') || address.starts_with('?')) address.remove_prefix(1);
    std::vector<std::pair<std::string, std::string>> values;
    std::size_t start = 0;
    while (start < address.size()) {
        const std::size_t end = std::min(address.find('&', start), address.size());
        const std::string_view pair = address.substr(start, end - start);
        // Moved on before the empty-pair test, as `continue` would otherwise repeat the same place
        // forever. Doubled or trailing '&' are thus passed over.
        start = end + 1;
        if (pair.empty()) continue;
        // Only the first '=' divides: "a=b=c" gives the value "b=c", and "a" alone gives an empty
        // value.
        const std::size_t eq = std::min(pair.find('='), pair.size());
        const auto name = Decode(pair.substr(0, eq));
        const auto value = Decode(eq < pair.size() ? pair.substr(eq + 1) : std::string_view());
        if (!name || !value)
            return {std::nullopt,
                    RequestFailure{name ? *name : std::string(),
                                   WrongArgument(Word::kBadAddress, {QuotedText(pair)})}};
        values.emplace_back(*name, *value);
    }
    return {std::move(values), std::nullopt};
}

}  // namespace vovazed::assessment
