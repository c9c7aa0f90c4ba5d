// A request as every front end gives it: named text values. The command line's options, the
// Python module's keywords, the page's form and address and the window's fields all map onto
// the same names (the batch's columns for a stand, kSeriesKeys for a series), so one reader
// holds every rule and every message of a request, in both languages.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assessment/assessment.h"
#include "model/species.h"
#include "request/stand_row.h"
#include "series/series.h"
#include "words/catalogue.h"

namespace vovazed::assessment {

// One value of a request: its name and its text as given.
using NamedValue = std::pair<std::string_view, std::string_view>;
using NamedValues = std::span<const NamedValue>;

// The names of a series request, as the page's address writes them.
enum class SeriesKey {
    kSpecies,
    kSiteIndex,
    kLevel,
    kStockingLevel,
    kStartAge,
    kPeriods,
    kFields,
    kCount
};
inline constexpr std::array<std::string_view, static_cast<std::size_t>(SeriesKey::kCount)>
    kSeriesKeys{"species",   "site_index", "level", "stocking_level",
                "start_age", "periods",    "fields"};

struct SeriesRequest {
    const SpeciesInfo* species = nullptr;
    int siteIndex = 0;
    int level = 0;                        // 0: undifferentiated tables; 1 to 3 differentiated
    std::optional<double> stockingLevel;  // any stocking level in place of the tables' own
    int startAge = kMinStartAge;
    int periods = kMaxPeriods;
    std::vector<int> columns;  // the chosen characteristics, 1 to 23; empty: all
};

// A wrong value said in the catalogue's words, in English and Slovak (`args` fill {1}, {2}, …).
Error WrongArgument(words::Word word, std::initializer_list<std::string_view> args = {});

// Where a request failed: the name of the value (empty for the request as a whole) and why.
struct RequestFailure {
    std::string key;
    Error error;
};

template <class T>
struct Read {
    std::optional<T> value;
    std::optional<RequestFailure> failure;

    explicit operator bool() const { return value.has_value(); }
};

// The site indices a species is offered at: the even ones of its range.
std::vector<int> OfferedSiteIndices(const SpeciesInfo& species);

// A series request, checked as far as no coefficients are needed (whether they are installed
// the front end asks the model it loaded). Missing values take their defaults; species and
// site_index are required.
Read<SeriesRequest> ReadSeriesRequest(NamedValues values);

// What the series computation takes.
RunRequest RunRequestOf(const SeriesRequest& request);

// A stand request: the values named as the batch's columns (any case, with or without
// diacritics), numbers with a decimal comma or point.
Read<StandInput> ReadStandRequest(NamedValues values);

// The page's address of a request and back: "species=Smrek&site_index=30", each value
// percent-encoded; the values of an address in its order, or what is wrong with it.
std::string AddressOf(NamedValues values);
Read<std::vector<std::pair<std::string, std::string>>> ValuesOfAddress(std::string_view address);

// A number given as text: a decimal comma or point; a thousands separator or a second mark is
// refused. `english` and `slovak` name the value in the messages.
Outcome<double> ReadTextNumber(std::string_view text, std::string_view english,
                               std::string_view slovak);

}  // namespace vovazed::assessment
