// A part of an inventory as bytes, for a core in another process (a browser's Web Worker),
// and what that core made of it, as bytes back. Internal to the batch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "batch/chunk.h"
#include "batch/records.h"

namespace vovazed::assessment::batch {

// The header record every part carries, so that a core that never saw the file's start
// reads the rows as the engine does.
struct HeaderRecord {
    std::string bytes, eol;
    std::uint64_t line = 1;
    bool openQuote = false;
    Record AsRecord() const { return Record{bytes, eol, line, openQuote}; }
};

struct DecodedPart {
    std::uint64_t sequence = 0;  // its place among the parts handed out, from 0
    bool totals = false;         // the figures for the sums by stand are wanted
    HeaderRecord header;
    Chunk chunk;  // the records, their contexts and inputEnd
};

struct DecodedResult {
    std::uint64_t sequence = 0;
    std::uint64_t inputEnd = 0;
    Counts counts;
    std::vector<RowError> errors;  // the part's first ones
    std::vector<RowFigures> figures;
};

std::string EncodePart(std::uint64_t sequence, bool totals, const HeaderRecord& header,
                       const Chunk& chunk);
// Throws BatchError for bytes that are not a whole part.
DecodedPart DecodePart(std::string_view bytes);

std::string EncodeResult(std::uint64_t sequence, const Chunk& chunk, std::size_t errorsKept);
DecodedResult DecodeResult(std::string_view bytes);

}  // namespace vovazed::assessment::batch
