// The batch reader on arbitrary bytes as an inventory file: the first byte chooses the size of
// the pieces fed, the rest is the file. Only a result or a refusal (BatchError); a result's
// counts add up, its output is UTF-8 with a byte-order mark and has one record per input record,
// and pieces of any size give the same bytes as the whole file fed at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/batch.h"
#include "words/text.h"

namespace {

using namespace vovazed::assessment;

const ReferenceGrids& Grids() {
    static const ReferenceGrids grids;
    return grids;
}

// The separator the header shows: the one of "," and ";" more often outside quotes.
char HeaderSeparator(std::string_view text) {
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char ch : text) {
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        commas += ch == ',';
        semicolons += ch == ';';
    }
    return semicolons > commas ? ';' : ',';
}

// Records of a CSV text: a line end (LF, CR LF or CR) outside quotes ends one; a quote opens a
// quoted cell only where a cell starts (after `separators`), and a doubled one stays inside.
std::size_t CountRecords(std::string_view text, std::string_view separators) {
    std::size_t records = 0;
    bool quoted = false, inRecord = false;
    char previous = '\n';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    quoted = false;
            }
            previous = ch;
            continue;
        }
        if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++records;
            inRecord = false;
            previous = '\n';
            continue;
        }
        if (ch == '"' && (previous == '\n' || separators.find(previous) != std::string_view::npos))
            quoted = true;
        inRecord = true;
        previous = ch;
    }
    return records + (inRecord || quoted ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    BatchOptions options;
    options.threads = 1;
    options.maxLineBytes = 4096;
    options.maxColumns = 64;
    // Sums by stand now and then: a file without a stand column is then refused.
    options.totals = (data[0] & 0x40) != 0;

    std::string whole;
    std::string totals;
    BatchSummary summary;
    try {
        BatchEngine engine(Grids(), options);
        engine.Feed(file, [&](std::string_view bytes) { whole.append(bytes); });
        summary = engine.Finish(whole);
        totals = engine.TotalsText();
    } catch (const BatchError&) {
        // A refusal: the same refusal fed in pieces.
        try {
            BatchEngine engine(Grids(), options);
            for (std::size_t at = 0; at < file.size(); at += piece)
                engine.Feed(file.substr(at, piece));
            std::string rest;
            engine.Finish(rest);
        } catch (const BatchError&) {
            return 0;
        }
        std::abort();
    }
    if (summary.rowsRead != summary.assessed + summary.withErrors) std::abort();
    if (options.totals) {
        // Every stand row counted once in the whole file's sums.
        if (!summary.total || summary.total->rows != summary.rowsRead ||
            summary.total->withErrors != summary.withErrors)
            std::abort();
        Utf8Validator sums;
        if (!sums.Feed(totals) || !sums.Finish()) std::abort();
    }
    if (!std::string_view(whole).starts_with(kUtf8Bom)) std::abort();
    Utf8Validator utf8;
    if (!utf8.Feed(whole) || !utf8.Finish()) std::abort();

    std::string_view body = file;
    if (body.starts_with(kUtf8Bom)) body.remove_prefix(kUtf8Bom.size());
    // The header is read with either separator before the separator is known.
    std::size_t headerEnd = 0, headerContent = std::string_view::npos;
    {
        bool quoted = false;
        char previous = '\n';
        for (; headerEnd < body.size(); ++headerEnd) {
            const char ch = body[headerEnd];
            if (quoted) {
                if (ch == '"') {
                    if (headerEnd + 1 < body.size() && body[headerEnd + 1] == '"')
                        ++headerEnd;
                    else
                        quoted = false;
                }
            } else if (ch == '\n' || ch == '\r') {
                headerContent = headerEnd;
                headerEnd +=
                    ch == '\r' && headerEnd + 1 < body.size() && body[headerEnd + 1] == '\n';
                ++headerEnd;
                break;
            } else if (ch == '"' && (previous == '\n' || previous == ',' || previous == ';')) {
                quoted = true;
            }
            previous = ch;
        }
        if (headerContent == std::string_view::npos) headerContent = body.size();
    }
    const char sep = HeaderSeparator(body.substr(0, headerContent));
    const std::size_t inputRows = CountRecords(body.substr(headerEnd), std::string_view(&sep, 1));
    const std::size_t outputRecords =
        CountRecords(std::string_view(whole).substr(kUtf8Bom.size()), std::string_view(&sep, 1));
    if (outputRecords != 1 + inputRows) std::abort();
    if (summary.rowsRead > inputRows) std::abort();

    BatchEngine pieces(Grids(), options);
    std::string out;
    for (std::size_t at = 0; at < file.size(); at += piece)
        out += pieces.Feed(file.substr(at, piece));
    const BatchSummary again = pieces.Finish(out);
    if (out != whole || again.rowsRead != summary.rowsRead ||
        again.withErrors != summary.withErrors)
        std::abort();
    return 0;
}
