// What the assessment rule answers in, below both its templates (table_rule.h) and its
// functions (assessment.h): a value or the error that prevented it, a note, each in English
// and Slovak; the height a stand is measured by; the search for a site index.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "model/message_text.h"
#include "series/fields.h"

namespace vovazed::assessment {

using vovazed::Language;

enum class ErrorKind {
    kWrongArgument,   // age outside 5 to 175, negative or non-finite height, unknown species,
                      // a level the species does not offer, top height the model does not give
    kNotComputable,   // the species' coefficients are not installed
    kOutsideTable,    // the height lies outside the heights the table gives at that age
    kCrossingCurves,  // neighbouring height curves cross there: the site index is ambiguous
};

// What failed, in English (command line) and Slovak (windows).
struct Error {
    ErrorKind kind = ErrorKind::kWrongArgument;
    std::string english;
    std::string slovak;

    const std::string& Message(Language language) const {
        return language == Language::kSlovak ? slovak : english;
    }
};

// A value or the error that prevented it.
template <class T>
class Outcome {
  public:
    // By reference: a result of a few hundred bytes is copied once, not twice.
    Outcome(const T& value) : v_(value) {}
    Outcome(T&& value) : v_(std::move(value)) {}
    Outcome(Error error) : v_(std::move(error)) {}

    bool Ok() const { return v_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    const T& Value() const { return std::get<0>(v_); }
    const Error& Failure() const { return std::get<1>(v_); }

  private:
    std::variant<T, Error> v_;
};

enum class HeightKind { kMean, kTop };

// The grid column of a height kind: HS_ZP or HH_ZP.
inline int HeightColumn(HeightKind kind) {
    return kind == HeightKind::kTop ? kHH_ZP : kHS_ZP;
}

// A note in English and Slovak.
struct Remark {
    std::string english;
    std::string slovak;

    const std::string& Message(Language language) const {
        return language == Language::kSlovak ? slovak : english;
    }
};

// Where a height places a stand among a table's classes (FindSiteIndex, FindTableClass).
struct SiteIndexSearch {
    enum class Status { kFound, kOutside, kCrossing } status = Status::kOutside;
    double siteIndex = 0;       // kFound; kCrossing: the first of the different results
    double otherSiteIndex = 0;  // kCrossing: another result
    // kOutside: the lowest and highest height with a value at that age; none when none has.
    std::optional<std::pair<double, double>> coveredHeights;
    bool extrapolated = false;  // kFound beyond the outermost class (only where asked)
};

}  // namespace vovazed::assessment
