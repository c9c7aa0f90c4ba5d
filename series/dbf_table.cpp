/*
 * Reads dBase III tables and appends records to them, with a cursor for moving about. Both ways of
 * opening end in OpenFile, which checks the header against the file before First places the
 * cursor; record positions are then computed from the lengths and count kept in Table::Impl.
 * Append starts a blank record in memory, SetNumber fills its fields, and Post writes it, as does
 * any cursor move, Refresh or another Append. Close and the destructor drop a record that was not
 * posted.
 */
#include "series/dbf_table.h"

#include "series/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>

#include "model/compat.h"
#include "series/file_io.h"

namespace vovazed::dbf {

namespace {

constexpr std::size_t kHeaderPrefix = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::uint8_t kVersionDbase3 = 0x03;
constexpr char kDescriptorEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;

// Lowest byte first, whatever the machine's own order: the bytes 21 04 (hex) give 0x0421, that is
// 1057. At most four bytes fit the result.
std::uint32_t ReadLe(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// The value with exactly `decimals` digits after the point, or nothing when it needs more
// than `length` characters. A rounded zero loses its sign: "-0.0" is the same number as "0.0".
std::optional<std::string> FixedText(double value, int length, int decimals) {
    std::array<char, 64> buffer;
    // The limit on room is what detects a text too long for the field: the conversion fails
    // instead of being cut. A number needing more than 64 characters is refused even in a wider
    // field.
    const std::size_t room = std::min(buffer.size(), static_cast<std::size_t>(length));
    const auto [end, ec] =
        ToChars(buffer.data(), buffer.data() + room, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return std::nullopt;
    std::string text(buffer.data(), end);
    // Only "-", "0" and "." in the text means that it rounded to zero, as -0.04 does with one
    // decimal.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace

// A numeric field holds at most `length` characters. The value is written with the field's
// decimals; when that is too long, with fewer decimals as long as the integer part fits (99.96
// in a four-character field with one decimal becomes "100"); when not even the integer part
// fits, or the value is not finite, the field is filled with "*", as dBase programs do. So a
// stored number is always the value rounded, never a different number.
std::string FormatNumericField(double value, int length, int decimals) {
    if (length < 1) return {};
    if (std::isfinite(value)) {
        // With length 6 and two decimals, 1234.56 needs seven characters and fails, then fits as
        // "1234.6". Shorter texts are padded on the left, so the result has exactly `length`
        // characters.
        for (int d = std::clamp(decimals, 0, length); d >= 0; --d) {
            if (const auto text = FixedText(value, length, d))
                return std::string(static_cast<std::size_t>(length) - text->size(), ' ') + *text;
        }
    }
    return std::string(static_cast<std::size_t>(length), '*');
}

struct Table::Impl {
    std::filesystem::path path;
    io::FileHandle file;
    bool readOnlyNext = false;  // applies from the next Open
    bool readOnly = false;      // of the table as it is open now
    // Without a value any table of the right format is accepted; with one, CheckHeader also
    // compares the fields and limits the record count.
    std::optional<Layout> expected;
    std::vector<Field> fields;
    std::size_t headerLength = 0;
    // Includes the deletion flag, the one byte before the first field.
    std::size_t recordLength = 0;
    int recordCount = 0;
    // Counted from 0; -1 when there is no record, and equal to recordCount while a record is being
    // appended.
    int current = -1;
    bool bof = true;
    bool eof = true;
    bool appending = false;
    std::string pending;  // the record being appended, deletion flag included

    // Static and given a pointer because a Table has no Impl until the first Open or setter; a
    // missing Impl and a closed file end in the same exception.
    static Impl& Require(Impl* impl) {
        if (!impl || !impl->file.IsOpen()) throw TableError("the table is not open");
        return *impl;
    }

    [[noreturn]] void Fail(const std::string& what, int error = 0) const {
        std::string message = path.string() + ": " + what;
        if (error != 0) message += ": " + io::ErrorText(error);
        throw TableError(message);
    }

    // The open table with any appended record posted, ready to move.
    static Impl& Browse(Impl* impl) {
        Impl& t = Require(impl);
        // Posting can raise recordCount, so callers read it only after this. If it throws, the
        // move does not take place.
        t.PostPending();
        return t;
    }

    void ReadHeader();
    void CheckHeader();
    void OpenFile(io::FileHandle handle);
    void PostPending();
    void Step(int delta);
    // Computed in 64 bits, since count times length can exceed 32. With a header of 97 bytes and
    // records of 21, record 2 starts at 97 + 42 = 139; recordCount itself gives the end of the
    // data.
    std::uint64_t RecordPosition(int record) const {
        return headerLength + static_cast<std::uint64_t>(record) * recordLength;
    }
    std::string ReadRecord(int record) const;
    void WriteRecord();
};

// A header that does not agree with the file leaves the table without records, so nothing
// reads past what the file holds or more than it can.
void Table::Impl::ReadHeader() {
    try {
        CheckHeader();
    } catch (...) {
        // Matters for Refresh, which leaves the file open after a failure: the table then shows no
        // records instead of the old ones.
        fields.clear();
        recordCount = 0;
        current = -1;
        bof = eof = true;
        throw;
    }
}

// Call it only through ReadHeader: fields is filled before the last checks are made, and only
// ReadHeader clears it again when one of them fails.
void Table::Impl::CheckHeader() {
    std::array<unsigned char, kHeaderPrefix> head{};
    std::size_t got = 0;
    if (const int error = io::ReadAt(file.Get(), head.data(), head.size(), 0, got))
        Fail("cannot read the table header", error);
    if (got < head.size() || head[0] != kVersionDbase3)
        Fail("is damaged or not a dBase III table without memo");
    const std::uint32_t count = ReadLe(&head[4], 4);
    headerLength = ReadLe(&head[8], 2);
    recordLength = ReadLe(&head[10], 2);
    // The minimum header length leaves room for the closing byte and keeps the subtraction below
    // from wrapping. The count has to fit the int in recordCount.
    if (headerLength < kHeaderPrefix + 1 || recordLength < 1 ||
        count > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        Fail("has a damaged table header");

    std::string descriptors(headerLength - kHeaderPrefix, '\0');
    if (const int error =
            io::ReadAt(file.Get(), descriptors.data(), descriptors.size(), kHeaderPrefix, got))
        Fail("cannot read the field descriptors", error);
    if (got < descriptors.size()) Fail("is damaged: it ends inside its header");
    fields.clear();
    std::size_t at = 0;
    int offset = 0;
    for (; at + kDescriptorSize <= descriptors.size() && descriptors[at] != kDescriptorEnd;
         at += kDescriptorSize) {
        const char* d = descriptors.data() + at;
        Field f;
        // A name may fill all 11 bytes without a closing zero, so the search stops there.
        f.name.assign(d, strnlen(d, 11));
        f.type = d[11];
        // Through unsigned char, or a length above 127 would turn negative where char is signed.
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        // Counts from the first field, not from the deletion flag, which is why readers and
        // writers of a field add 1.
        f.offset = offset;
        offset += f.length;
        fields.push_back(f);
    }
    // The bound is tested before the byte is read. The 1 is the deletion flag: fields of 4 and 6
    // characters need a record length of 11.
    if (at >= descriptors.size() || descriptors[at] != kDescriptorEnd || fields.empty() ||
        static_cast<std::size_t>(offset) + 1 != recordLength)
        Fail("has damaged field descriptors");

    // One extra zero byte after the closing byte is accepted. Three fields make `at` 96, so the
    // header must be 129 bytes, or 130 with that zero.
    if (at + kHeaderPrefix + 1 != headerLength &&
        !(at + kHeaderPrefix + 2 == headerLength && descriptors[at + 1] == '\0'))
        Fail("has a damaged table header: its length does not match its fields");
    if (expected) {
        // Offsets are not compared, as they follow from the lengths.
        bool same = expected->fields.size() == fields.size();
        for (std::size_t i = 0; same && i < fields.size(); ++i) {
            const Field& a = fields[i];
            const Field& b = expected->fields[i];
            same = a.name == b.name && a.type == b.type && a.length == b.length &&
                   a.decimals == b.decimals;
        }
        if (!same) Fail("is damaged or not a result table: its fields differ");
        if (count > static_cast<std::uint32_t>(expected->maxRecords))
            Fail("is damaged: its header claims " + std::to_string(count) +
                 " records, a result table has at most " + std::to_string(expected->maxRecords));
    }

    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) Fail("cannot read the file size", errno);
    // The file may end right here or hold one 0x1A more: with a header of 97 bytes and three
    // records of 21, only 160 and 161 bytes pass.
    const std::uint64_t end = headerLength + static_cast<std::uint64_t>(count) * recordLength;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (size < end) Fail("is damaged: it holds fewer records than its header says");
    if (size > end + 1) Fail("is damaged: it holds more data than its header says");
    if (size == end + 1) {
        char last = 0;
        std::size_t read = 0;
        if (const int error = io::ReadAt(file.Get(), &last, 1, static_cast<off_t>(end), read))
            Fail("cannot read the end of the table", error);
        if (read != 1 || last != kEndOfFile)
            Fail("is damaged: it holds more data than its header says");
    }
    // Set last, so a count that failed a check never becomes visible.
    recordCount = static_cast<int>(count);
}

std::string Table::Impl::ReadRecord(int record) const {
    // The record being appended is not in the file yet; its fields are read from memory under the
    // number it will get.
    if (appending && record == recordCount) return pending;
    if (record < 0 || record >= recordCount)
        Fail("there is no record " + std::to_string(record + 1));
    std::string data(recordLength, ' ');
    std::size_t got = 0;
    if (const int error = io::ReadAt(file.Get(), data.data(), data.size(),
                                     static_cast<off_t>(RecordPosition(record)), got))
        Fail("cannot read record " + std::to_string(record + 1), error);
    // The size was checked when the header was read, but the file can have been shortened since.
    if (got < data.size()) Fail("ends inside record " + std::to_string(record + 1));
    return data;
}

// The record, the closing 0x1A, then the header's record count and date of last change: a
// failure at any point leaves the file readable with the records posted before.
void Table::Impl::WriteRecord() {
    // The new record starts where the old 0x1A stands, or would stand, and a new one follows it.
    const off_t end = static_cast<off_t>(RecordPosition(recordCount));
    std::string data = pending + kEndOfFile;
    int error = io::WriteAll(file.Get(), data.data(), data.size(), end);
    if (error == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        const std::uint32_t count = static_cast<std::uint32_t>(recordCount) + 1;
        // Bytes 1 to 7 of the header: the year since 1900, the month counted from 1, the day, then
        // the count with its lowest byte first. A count of 300 is written as 2C 01 00 00 (hex).
        const std::array<unsigned char, 7> header = {
            static_cast<unsigned char>(today.tm_year), static_cast<unsigned char>(today.tm_mon + 1),
            static_cast<unsigned char>(today.tm_mday), static_cast<unsigned char>(count),
            static_cast<unsigned char>(count >> 8),    static_cast<unsigned char>(count >> 16),
            static_cast<unsigned char>(count >> 24)};
        error = io::WriteAll(file.Get(), header.data(), header.size(), 1);
    }
    if (error != 0) {
        // Put the end of the file back after the last complete record; this only shrinks the
        // file, which works even when it could not grow.
        if (::ftruncate(file.Get(), end + 1) == 0) io::WriteAll(file.Get(), &kEndOfFile, 1, end);
        // `error` still tells why the write failed, as the results of the cleanup are not stored
        // in it.
        Fail("cannot write record " + std::to_string(recordCount + 1), error);
    }
    ++recordCount;
}

Table::~Table() {
    delete impl_;
}

void Table::Open(const std::filesystem::path& directory, const std::string& tableName) {
    // Created once and then reused, so the settings from SetReadOnly and SetExpectedLayout hold
    // for each later Open.
    if (!impl_) impl_ = new Impl;
    // Before the new file is tried, so a failed Open leaves the table closed, not on the previous
    // file.
    Close();
    Impl& t = *impl_;
    t.path = directory / tableName;
    int error = 0;
    // O_NOFOLLOW is added only for writing, where a symbolic link as the last part of the path is
    // refused.
    io::FileHandle file(
        io::OpenRegularFile(t.path, t.readOnlyNext ? O_RDONLY : O_RDWR | O_NOFOLLOW, error));
    if (error == io::kNotRegularFile)
        t.Fail("cannot open the table: a symbolic link or not a regular file");
    if (error != 0) t.Fail("cannot open the table", error);
    t.OpenFile(std::move(file));
    First();
}

// Takes over the handle; the path serves only for messages and Path(). Whether appending is
// allowed depends on SetReadOnly, not on the mode the handle was opened with, so the two must
// agree.
void Table::Open(io::FileHandle file, const std::filesystem::path& path) {
    if (!impl_) impl_ = new Impl;
    Close();
    Impl& t = *impl_;
    t.path = path;
    struct stat st {};
    if (!file.IsOpen() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        t.Fail("cannot open the table: not an open regular file");
    t.OpenFile(std::move(file));
    First();
}

void Table::Impl::OpenFile(io::FileHandle handle) {
    file = std::move(handle);
    readOnly = readOnlyNext;
    try {
        ReadHeader();
    } catch (...) {
        // Otherwise IsOpen() would report a table whose header was refused.
        file.Close();
        throw;
    }
}

void Table::Close() {
    if (!impl_) return;
    // All state is reset before the file is closed, so the table is empty even when closing
    // reports an error. The path and the settings stay.
    impl_->appending = false;
    impl_->pending.clear();
    impl_->fields.clear();
    impl_->recordCount = 0;
    impl_->current = -1;
    impl_->bof = impl_->eof = true;
    if (const int error = impl_->file.Close()) impl_->Fail("cannot close the table", error);
}

bool Table::IsOpen() const {
    return impl_ && impl_->file.IsOpen();
}

const std::filesystem::path& Table::Path() const {
    static const std::filesystem::path none;
    return impl_ ? impl_->path : none;
}

void Table::SetReadOnly(bool readOnly) {
    if (!impl_) impl_ = new Impl;
    // The descriptor's access mode is fixed when the file is opened, so a later switch could not
    // take effect.
    if (IsOpen()) impl_->Fail("read-only can only be switched while the table is closed");
    impl_->readOnlyNext = readOnly;
}

void Table::SetExpectedLayout(std::optional<Layout> layout) {
    if (!impl_) impl_ = new Impl;
    if (IsOpen()) impl_->Fail("the expected layout can only be set while the table is closed");
    impl_->expected = std::move(layout);
}

int Table::Descriptor() const {
    return IsOpen() ? impl_->file.Get() : -1;
}

bool Table::ReadOnly() const {
    // While a table is open this equals readOnly, because SetReadOnly refuses to change it then.
    return impl_ && impl_->readOnlyNext;
}

const std::vector<Field>& Table::Fields() const {
    // Gives callers a valid reference even before there is an Impl.
    static const std::vector<Field> none;
    return impl_ ? impl_->fields : none;
}

int Table::FieldIndex(std::string_view name) const {
    const std::vector<Field>& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (EqualIgnoringCase(fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

void Table::Append() {
    Impl& t = Impl::Require(impl_);
    if (t.readOnly) t.Fail("the table is open read-only");
    // Must precede the use of recordCount below: posting the previous record raises it, and the
    // new one comes after that.
    t.PostPending();
    t.pending.assign(t.recordLength, ' ');  // live record, every field blank
    t.appending = true;
    t.current = t.recordCount;
    t.bof = t.eof = false;
}

void Table::SetNumber(std::string_view fieldName, double value) {
    Impl& t = Impl::Require(impl_);
    if (t.readOnly) t.Fail("the table is open read-only");
    if (!t.appending) t.Fail("no record is being appended");
    const int index = FieldIndex(fieldName);
    if (index < 0) t.Fail("has no field " + std::string(fieldName));
    const Field& f = t.fields[static_cast<std::size_t>(index)];
    if (f.type != 'N') t.Fail("field " + f.name + " is not numeric");
    // FormatNumericField returns exactly f.length characters, so the record keeps its length and
    // the other fields their places.
    t.pending.replace(static_cast<std::size_t>(f.offset) + 1, static_cast<std::size_t>(f.length),
                      FormatNumericField(value, f.length, f.decimals));
}

void Table::Impl::PostPending() {
    if (!appending) return;
    // Cleared before writing, so a record that failed is not tried again by the next move or Post.
    appending = false;
    try {
        WriteRecord();
    } catch (...) {
        pending.clear();
        // Back to the last record in the file, or to -1 when there is none.
        current = recordCount - 1;
        throw;
    }
    pending.clear();
}

// One record back or forward; at either end only Bof or Eof is set.
void Table::Impl::Step(int delta) {
    // On the last of 3 records current is 2; Next aims at 3, so current stays 2 and eof is set.
    const int target = current + delta;
    if (target >= 0 && target < recordCount) {
        current = target;
        bof = eof = false;
    } else {
        (delta < 0 ? bof : eof) = true;
    }
}

void Table::Post() {
    Impl::Require(impl_).PostPending();
}

int Table::RecordCount() const {
    return IsOpen() ? impl_->recordCount : 0;
}

int Table::RecNo() const {
    return IsOpen() ? impl_->current : -1;
}

// Bof and Eof as a record navigator shows them: Bof after First or after trying to move before
// the first record, Eof after Last or after trying to move past the last one; both for an
// empty table.
void Table::First() {
    Impl& t = Impl::Browse(impl_);
    t.current = t.recordCount > 0 ? 0 : -1;
    t.bof = true;
    t.eof = t.recordCount == 0;
}

void Table::Prior() {
    Impl::Browse(impl_).Step(-1);
}

void Table::Next() {
    Impl::Browse(impl_).Step(+1);
}

void Table::Last() {
    Impl& t = Impl::Browse(impl_);
    // Gives -1 for an empty table, the value for no record.
    t.current = t.recordCount - 1;
    t.eof = true;
    t.bof = t.recordCount == 0;
}

void Table::MoveTo(int record) {
    Impl& t = Impl::Browse(impl_);
    if (record < 0 || record >= t.recordCount)
        t.Fail("there is no record " + std::to_string(record + 1));
    t.current = record;
    t.bof = t.eof = false;
}

bool Table::Bof() const {
    // A closed table counts as being at both ends, so a loop that runs until Eof stops at once.
    return !IsOpen() || impl_->bof;
}

bool Table::Eof() const {
    return !IsOpen() || impl_->eof;
}

// Neither moves the cursor nor posts, so the fields of a record being appended can be looked at
// before it is written.
std::string Table::FieldText(int record, int field) const {
    const Impl& t = Impl::Require(impl_);
    if (field < 0 || field >= static_cast<int>(t.fields.size()))
        t.Fail("there is no field " + std::to_string(field + 1));
    const Field& f = t.fields[static_cast<std::size_t>(field)];
    return t.ReadRecord(record).substr(static_cast<std::size_t>(f.offset) + 1,
                                       static_cast<std::size_t>(f.length));
}

double Table::FieldValue(int record, int field) const {
    const std::string text = FieldText(record, field);
    const std::size_t begin = text.find_first_not_of(' ');
    // A field never set is blank and counts as 0.
    if (begin == std::string::npos) return 0;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    double value = 0;
    const auto [ptr, ec] = FromChars(text.data() + begin, text.data() + end, value);
    // The whole text between the blanks must be a number. A field filled with "*" because its
    // value did not fit comes back as NaN, not as 0.
    if (ec != std::errc() || ptr != text.data() + end) return std::nan("");
    return value;
}

void Table::Refresh() {
    Impl& t = Impl::Browse(impl_);
    t.ReadHeader();
    // The header may now give fewer records: with 5 left, a cursor on 9 goes to 4; with none left,
    // to -1.
    if (t.current >= t.recordCount) {
        t.current = t.recordCount - 1;
        t.eof = true;
    }
    // A table that was empty and has gained records starts at the first one.
    if (t.current < 0 && t.recordCount > 0) {
        t.current = 0;
        t.bof = true;
    }
}

}  // namespace vovazed::dbf
