// What the command line asks its PDF helper to draw: one series, or the book of a species
// (its series one after another, after a contents page), as text on the helper's standard
// input. Reals travel as their bit patterns, so the helper draws exactly the computed grid.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "series/book.h"
#include "series/number_format.h"
#include "series/series.h"

namespace vovazed::cli {

using PdfSeries = ComputedSeries;

struct PdfJob {
    enum class Kind { kSeries, kBook };
    Kind kind = Kind::kSeries;
    DecimalMark mark = DecimalMark::kPoint;
    std::vector<PdfSeries> series;
};

// A job text that cannot be read; the message says what is wrong in it.
class PdfJobError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string EncodePdfJob(const PdfJob& job);
// Throws PdfJobError.
PdfJob DecodePdfJob(std::string_view text);

}  // namespace vovazed::cli
