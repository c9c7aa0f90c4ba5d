/*
 * Reads species coefficient blocks from CSV text into a CoefficientTable, writes a table back as
 * such text, and words the errors in Slovak. LoadCoefficientFile collects the bytes of a file and
 * hands them to ParseCoefficients, which checks the rows one by one, gathers them per owning
 * species and installs the blocks in a copy of the base table only after the last row. A failure
 * leaves as a CoefficientFileError, whose kind and details CoefficientErrorReason later turns into
 * text. The order of those details is therefore an agreement between the throwing and the wording
 * side.
 */
#include "model/coefficient_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <type_traits>
#include <vector>

#include "model/compat.h"
#include "model/message_text.h"

namespace vovazed {

namespace {

// The carriage return counts as blank, so a line cut at '\n' from a file with CRLF line ends loses
// its '\r' here. The result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Empty fields are kept, which the field count checks of the parser rely on: "1,,5" gives three
// fields, and so does "1,5,", whose last one is empty. There is no quoting; a comma always
// separates.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // Without a further comma, comma - start is a huge count that substr cuts to the rest of
        // the line, which is the last field.
        fields.push_back(Trim(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

// Whether a decimal number whose value is out of the range of double is too small (it
// underflows) rather than too large: the decimal exponent of its first significant digit.
bool Underflows(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // Exponents beyond any mantissa length are clamped; only the sign matters then.
        for (const char ch : digits)
            exponent = std::min<std::int64_t>(exponent * 10 + (ch - '0'), 1LL << 40);
        if (negative) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::size_t firstWhole = whole.find_first_not_of('0');
    // The digits after the first significant one raise the exponent: "123e400" gives 400 + 3 - 1 =
    // 402, which is not negative, so the number is too large.
    if (firstWhole != std::string_view::npos)
        return exponent + static_cast<std::int64_t>(whole.size() - firstWhole) - 1 < 0;
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const std::size_t firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return true;  // zero never is out of range
    // Zeros after the point lower the exponent: for "0.001e-400" two zeros come before the 1, so
    // -400 - 2 - 1 = -403 and the number is too small.
    return exponent - static_cast<std::int64_t>(firstFraction) - 1 < 0;
}

enum class NumberStatus { kOk, kInvalid, kTooLarge, kTooSmall };

// Parses the whole field.
template <class T>
NumberStatus ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return NumberStatus::kInvalid;
    // A leading plus is taken off first because parsing in the manner of std::from_chars knows
    // only the minus sign.
    if (text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    // Tested before the range error, so "1e999x" is reported as no number rather than as one that
    // is too large.
    if (end != text.data() + text.size()) return NumberStatus::kInvalid;
    if (ec == std::errc::result_out_of_range) {
        if constexpr (std::is_floating_point_v<T>)
            return Underflows(text) ? NumberStatus::kTooSmall : NumberStatus::kTooLarge;
        // For integers kTooLarge stands for both ends of the range, since they cannot underflow.
        return NumberStatus::kTooLarge;
    }
    return ec == std::errc() ? NumberStatus::kOk : NumberStatus::kInvalid;
}

using Kind = CoefficientFileError::Kind;

// The details must come in the order in which CoefficientErrorReason fetches them by index.
// Callers depend on this not returning: the code after a check uses the checked value, and the
// switch over NumberStatus has no break after a failure.
[[noreturn]] void Fail(std::string_view fileName, std::uint64_t line, Kind kind,
                       std::vector<std::string> details, const std::string& reason) {
    throw CoefficientFileError(std::string(fileName) + ":" + std::to_string(line) + ": " + reason,
                               kind, std::string(fileName), line, std::move(details));
}

[[noreturn]] void FailFile(std::string_view fileName, Kind kind, const std::string& reason) {
    throw CoefficientFileError(std::string(fileName) + ": " + reason, kind, std::string(fileName),
                               0, {});
}

// The rows of one block seen so far. A separate flag for each value is needed because 0 is a valid
// coefficient and cannot mark a gap; firstLine is where an incomplete block is reported.
struct PendingBlock {
    const BlockLayout* layout = nullptr;
    std::uint64_t firstLine = 0;
    std::vector<double> values;
    std::vector<bool> present;
};

}  // namespace

CoefficientTable ParseCoefficients(std::string_view text, std::string_view fileName,
                                   const CoefficientTable& base) {
    // A UTF-8 byte order mark would otherwise stick to the first field and make the header
    // comparison fail.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::map<SpeciesCode, PendingBlock> blocks;
    bool headerSeen = false;
    std::uint64_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Blank and comment lines are counted too, so that the number in a message matches the one
        // an editor shows.
        ++lineNumber;
        // The limit applies to the raw line, so surrounding blanks and comments count towards it.
        if (raw.size() > kMaxCoefficientLineLength)
            Fail(fileName, lineNumber, Kind::kLineTooLong, {std::string(raw)},
                 "the line is longer than " + std::to_string(kMaxCoefficientLineLength) +
                     " characters: " + QuotedText(raw));
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;

        const std::vector<std::string_view> fields = SplitFields(line);
        // The first line that is neither blank nor a comment has to be the header. Its fields are
        // already trimmed, so "code , k , value" passes as well.
        if (!headerSeen) {
            if (fields.size() != 3 || fields[0] != "code" || fields[1] != "k" ||
                fields[2] != "value")
                Fail(fileName, lineNumber, Kind::kHeader, {std::string(line)},
                     "expected the header \"code,k,value\", found " + QuotedText(line));
            headerSeen = true;
            continue;
        }
        if (fields.size() != 3)
            Fail(fileName, lineNumber, Kind::kFieldCount, {std::to_string(fields.size())},
                 "expected 3 fields (code,k,value), found " + std::to_string(fields.size()));

        int code = 0;
        if (ParseWhole(fields[0], code) != NumberStatus::kOk)
            Fail(fileName, lineNumber, Kind::kCodeNotInteger, {std::string(fields[0])},
                 "species code " + QuotedText(fields[0]) + " is not an integer");
        const BlockLayout* layout = nullptr;
        // The range is tested before the cast, so a number outside 0 to 255 is never narrowed to
        // some other code. Code 2 is refused by name because BlockLayoutOf would map it to the
        // block of code 1.
        if (code >= 0 && code <= 255 && code != 2)
            layout = BlockLayoutOf(static_cast<SpeciesCode>(code));
        if (layout == nullptr)
            Fail(fileName, lineNumber, Kind::kUnknownCode, {std::to_string(code)},
                 "unknown species code " + std::to_string(code) +
                     " (blocks belong to codes 1, 3, 4, 6, 7, 8, 9 and 10)");

        int k = 0;
        if (ParseWhole(fields[1], k) != NumberStatus::kOk)
            Fail(fileName, lineNumber, Kind::kKNotInteger, {std::string(fields[1])},
                 "k " + QuotedText(fields[1]) + " is not an integer");
        if (k < 1 || k > layout->size)
            Fail(fileName, lineNumber, Kind::kKOutOfRange,
                 {std::to_string(k), std::to_string(layout->size), std::to_string(code)},
                 "k = " + std::to_string(k) + " is out of range 1 to " +
                     std::to_string(layout->size) + " for species code " + std::to_string(code));

        double value = 0;
        switch (ParseWhole(fields[2], value)) {
            case NumberStatus::kOk:
                break;
            case NumberStatus::kInvalid:
                Fail(fileName, lineNumber, Kind::kValueNotNumber, {std::string(fields[2])},
                     "value " + QuotedText(fields[2]) + " is not a number");
            case NumberStatus::kTooLarge:
                Fail(fileName, lineNumber, Kind::kValueTooLarge, {std::string(fields[2])},
                     "value " + QuotedText(fields[2]) +
                         " is too large in magnitude for a number (overflows)");
            case NumberStatus::kTooSmall:
                Fail(fileName, lineNumber, Kind::kValueTooSmall, {std::string(fields[2])},
                     "value " + QuotedText(fields[2]) +
                         " is too small in magnitude for a number (underflows); write "
                         "0 if zero is meant");
        }
        // A status of kOk says only that the text was parsed; infinities and NaN are stopped here
        // so that none gets from a file into a table.
        if (!std::isfinite(value))
            Fail(fileName, lineNumber, Kind::kValueNotFinite, {std::string(fields[2])},
                 "value " + QuotedText(fields[2]) + " is not finite");

        // The lookup creates an empty entry for the first row of a block, recognised by its null
        // layout. Rows may come in any order, and those of different blocks may be mixed.
        PendingBlock& block = blocks[layout->owner];
        if (block.layout == nullptr) {
            block.layout = layout;
            block.firstLine = lineNumber;
            block.values.assign(static_cast<std::size_t>(layout->size), 0.0);
            block.present.assign(static_cast<std::size_t>(layout->size), false);
        }
        const std::size_t slot = static_cast<std::size_t>(k - 1);
        // A repeated k is refused even when both rows carry the same value.
        if (block.present[slot])
            Fail(fileName, lineNumber, Kind::kDuplicate, {std::to_string(code), std::to_string(k)},
                 "duplicate entry for species code " + std::to_string(code) +
                     ", k = " + std::to_string(k));
        block.present[slot] = true;
        block.values[slot] = value;
    }
    // No line at all means an empty file; a file of only blank or comment lines has a line count
    // above 0 and is reported as lacking the header. A header without rows is accepted and gives
    // back the base table.
    if (!headerSeen)
        FailFile(fileName, lineNumber == 0 ? Kind::kEmpty : Kind::kHeader,
                 lineNumber == 0 ? "the file is empty; expected the header \"code,k,value\""
                                 : "holds no header line \"code,k,value\"");

    // The blocks go into a local copy, so an incomplete block found after others were set leaves
    // the caller with no half-changed table.
    CoefficientTable table = base;
    // The map is sorted by owner, so of several incomplete blocks the one with the lowest species
    // code is reported, not the first in the file.
    for (const auto& [owner, block] : blocks) {
        for (std::size_t i = 0; i < block.present.size(); ++i) {
            if (!block.present[i]) {
                Fail(fileName, block.firstLine, Kind::kIncompleteBlock,
                     {std::to_string(owner), std::to_string(i + 1),
                      std::to_string(block.layout->size)},
                     "incomplete block of species code " + std::to_string(owner) + ": k = " +
                         std::to_string(i + 1) + " is missing (the block needs k = 1 to " +
                         std::to_string(block.layout->size) + ")");
            }
        }
        table.SetBlock(owner, block.values);
    }
    return table;
}

// The file is read in one pass of at most kMaxCoefficientFileSize bytes; a pipe or device is
// refused before anything is read from it, so neither an endless nor a blocking source hangs.
CoefficientTable LoadCoefficientFile(const std::string& path, const CoefficientTable& base) {
    // Opening a pipe for reading normally waits for a writer. O_NONBLOCK prevents that, so the
    // test of the file type below is reached.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the message may call functions that change errno.
        const int error = errno;
        if (error == ENOENT) FailFile(path, Kind::kNoSuchFile, "no such file");
        if (error == ENAMETOOLONG) FailFile(path, Kind::kUnreadable, "the file name is too long");
        FailFile(path, Kind::kUnreadable,
                 "cannot be opened for reading: " +
                     SystemErrorText(error, Language::kEnglish, FileRole::kRead));
    }
    // Closes the descriptor on every way out, including the exceptions thrown by FailFile and the
    // parser.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // The descriptor is examined, not the path, so the answers belong to the very file that is
    // read.
    if (::fstat(fd, &st) != 0)
        FailFile(path, Kind::kReadError,
                 "cannot be read: " + SystemErrorText(errno, Language::kEnglish, FileRole::kRead));
    // A folder can be opened read-only without an error, so it has to be recognised here; it comes
    // before the general test to get its own message.
    if (S_ISDIR(st.st_mode)) FailFile(path, Kind::kFolder, "is a folder, not a coefficient file");
    if (!S_ISREG(st.st_mode))
        FailFile(path, Kind::kNotRegularFile,
                 "is not a regular file (a pipe, socket or device); give a coefficient file");
    const std::string tooLarge = "is larger than " + std::to_string(kMaxCoefficientFileSize >> 20) +
                                 " MiB; a coefficient file has a few kB";
    if (static_cast<std::uint64_t>(st.st_size) > kMaxCoefficientFileSize)
        FailFile(path, Kind::kFileTooLarge, tooLarge);

    // One byte more than allowed shows a file that grew past the limit meanwhile.
    std::string content(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    // The spare byte lets a file of 100 bytes be read into a buffer of 101, where the next read
    // returns 0 and ends the loop without growing it. Room is always left before read, since a
    // request for 0 bytes would look like the end of the file.
    for (;;) {
        if (got == content.size()) {
            if (content.size() > kMaxCoefficientFileSize)
                FailFile(path, Kind::kFileTooLarge, tooLarge);
            // Doubling stops at one byte over the limit; once that buffer is full too, the file is
            // refused.
            content.resize(std::min<std::size_t>(content.size() * 2, kMaxCoefficientFileSize + 1));
        }
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        // A signal interrupted the call before any byte arrived, so the same read is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            FailFile(path, Kind::kReadError,
                     "read error: " + SystemErrorText(errno, Language::kEnglish, FileRole::kRead));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts off the unused zero bytes, which the parser would otherwise take for text.
    content.resize(got);
    return ParseCoefficients(content, path, base);
}

std::string CoefficientErrorReason(const CoefficientFileError& error) {
    const auto& d = error.Details();
    // A detail that was not supplied shows as "?", so an error built with too few details can
    // still be worded.
    const auto arg = [&](std::size_t i) { return i < d.size() ? EscapedText(d[i]) : "?"; };
    const auto quoted = [&](std::size_t i) { return "„" + arg(i) + "“"; };
    // Every kind has its case and there is no default, which lets the compiler warn when a new
    // kind is added without a text.
    switch (error.GetKind()) {
        case Kind::kUnreadable:
            return "súbor sa nedá otvoriť na čítanie";
        case Kind::kNoSuchFile:
            return "súbor neexistuje";
        case Kind::kNotRegularFile:
            return "nie je obyčajný súbor (je to rúra, soket alebo zariadenie)";
        case Kind::kFolder:
            return "je to priečinok, nie súbor koeficientov";
        case Kind::kFileTooLarge:
            return "súbor je väčší ako " + std::to_string(kMaxCoefficientFileSize >> 20) +
                   " MiB; súbor koeficientov má niekoľko kB";
        case Kind::kReadError:
            return "chyba pri čítaní súboru";
        case Kind::kEmpty:
            return "súbor je prázdny; chýba hlavička „code,k,value“";
        case Kind::kHeader:
            return "chýba hlavička „code,k,value“";
        case Kind::kLineTooLong:
            return "riadok je dlhší ako " + std::to_string(kMaxCoefficientLineLength) +
                   " znakov: " + quoted(0);
        case Kind::kFieldCount:
            return "riadok má mať 3 polia (code,k,value), má " + arg(0);
        case Kind::kCodeNotInteger:
            return "kód dreviny " + quoted(0) + " nie je celé číslo";
        case Kind::kUnknownCode:
            return "neznámy kód dreviny " + arg(0) +
                   " (bloky patria kódom 1, 3, 4, 6, 7, 8, 9 a 10)";
        case Kind::kKNotInteger:
            return "k " + quoted(0) + " nie je celé číslo";
        // The details are k, block size and code: k = 97 for species code 1, whose block has 96
        // values, arrives as "97", "96", "1".
        case Kind::kKOutOfRange:
            return "k = " + arg(0) + " je mimo rozsahu 1 až " + arg(1) + " pre kód dreviny " +
                   arg(2);
        case Kind::kValueNotNumber:
            return "hodnota " + quoted(0) + " nie je číslo";
        case Kind::kValueTooLarge:
            return "hodnota " + quoted(0) + " je príliš veľká (pretečie)";
        case Kind::kValueTooSmall:
            return "hodnota " + quoted(0) +
                   " je príliš malá (podtečie); ak je myslená nula, napíšte 0";
        case Kind::kValueNotFinite:
            return "hodnota " + quoted(0) + " nie je konečné číslo";
        case Kind::kDuplicate:
            return "kód dreviny " + arg(0) + ", k = " + arg(1) + " je v súbore druhýkrát";
        case Kind::kIncompleteBlock:
            return "blok kódu dreviny " + arg(0) + " je neúplný: chýba k = " + arg(1) +
                   " (blok potrebuje k = 1 až " + arg(2) + ")";
        // Also reached by errors built from a message alone, whose kind keeps its initial value.
        case Kind::kOther:
            break;
    }
    return "súbor nemá platný obsah";
}

std::string CoefficientErrorMessage(std::string_view what, const CoefficientFileError& error) {
    std::string text = std::string(what) + "\nSúbor: " + EscapedText(error.File(), 400) + "\n";
    if (error.Line() > 0) text += "Riadok " + std::to_string(error.Line()) + ": ";
    std::string reason = CoefficientErrorReason(error);
    // Every reason begins with an ASCII letter.
    if (error.Line() == 0 && reason[0] >= 'a' && reason[0] <= 'z') reason[0] -= 'a' - 'A';
    // The full stop is added here, so the reasons themselves must end without one.
    return text + reason + ".";
}

std::string CoefficientFileText(const CoefficientTable& table) {
    const CoefficientTable& builtIn = CoefficientTable::BuiltIn();
    // Compares the values exactly, without a tolerance, so the smallest change makes a block count
    // as different.
    const auto sameBlock = [&](const BlockLayout& layout) {
        for (int e = layout.firstElement; e < layout.firstElement + layout.size; ++e)
            if (table.Element(e) != builtIn.Element(e)) return false;
        // Equal values are not enough: a block installed in only one of the two tables is a
        // difference as well.
        return table.HasBlock(layout.owner) == builtIn.HasBlock(layout.owner);
    };
    std::string text = "code,k,value\n";
    for (const BlockLayout& layout : kBlockLayout) {
        if (!table.HasBlock(layout.owner) || sameBlock(layout)) continue;
        // The whole block is written even if a single value differs, because ParseCoefficients
        // refuses an incomplete one.
        for (int k = 1; k <= layout.size; ++k) {
            // The shortest exact text of a double takes at most 24 characters, as in
            // -2.2250738585072014e-308, so 32 leave room.
            std::array<char, 32> value;
            const auto written = ToChars(value.data(), value.data() + value.size(),
                                         table.Element(layout.firstElement + k - 1));
            text += std::to_string(layout.owner) + "," + std::to_string(k) + "," +
                    std::string(value.data(), written.ptr) + "\n";
        }
    }
    return text;
}

}  // namespace vovazed
