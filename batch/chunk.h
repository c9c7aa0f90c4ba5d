// A chunk of records the engine hands to a worker thread, and what the worker makes of it.
// Internal to the batch.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/rows.h"

namespace vovazed::assessment::batch {

struct Chunk {
    std::string input;  // the records' bytes, one after another
    struct Piece {
        std::uint32_t begin, size;
        std::uint64_t line;
        bool openQuote;
    };
    std::vector<Piece> records;
    std::vector<RowContext> contexts;  // by record, when the engine keeps a stand book
    std::uint64_t inputEnd = 0;        // input bytes consumed once this chunk is done
    std::size_t outputEstimate = 0;
    std::string output;
    std::vector<RowFigures> figures;
    Counts counts;
    std::vector<RowError> errors;
    std::exception_ptr failure;
    bool cancelled = false;  // left unfinished
    bool done = false;

    // As new, with the room of its buffers kept.
    void Reset() {
        input.clear();
        records.clear();
        contexts.clear();
        inputEnd = 0;
        outputEstimate = 0;
        output.clear();
        figures.clear();
        counts = {};
        errors.clear();
        failure = nullptr;
        cancelled = false;
        done = false;
    }
};

}  // namespace vovazed::assessment::batch
