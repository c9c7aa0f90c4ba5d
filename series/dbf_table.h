// A small dBase III table layer: just what the result table needs. Numeric fields only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "series/file_io.h"

namespace vovazed::dbf {

// Failures of the table layer; the message says what failed and on which file.
class TableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Field {
    std::string name;  // as stored, upper case
    char type = 'N';
    int length = 0;
    int decimals = 0;
    int offset = 0;  // within the record, after the deletion flag
};

// What a table must be to be opened: exactly these fields (name, type, length, decimals, in
// order) and at most maxRecords records.
struct Layout {
    std::vector<Field> fields;
    int maxRecords = 0;
};

// One open dBase III table. Opening reads the header and the field descriptors; records are
// read on demand. Every failure closes nothing but its own handle: the table stays usable
// for Close() and the destructor, and no file handle is ever leaked.
class Table {
  public:
    Table() = default;
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens directory / tableName (closing it first if it is open) on its first record.
    // Read-only tables refuse Append and SetNumber; a writable one is never opened through
    // a symbolic link. Anything but a regular file is refused.
    void Open(const std::filesystem::path& directory, const std::string& tableName);
    // Opens a file already open as `file` (which the table takes over), named `path` in
    // messages; it stays the same file whatever later happens to that name.
    void Open(io::FileHandle file, const std::filesystem::path& path);
    void Close();
    bool IsOpen() const;
    const std::filesystem::path& Path() const;

    // Applies from the next Open; only while closed.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const;
    // Checked by every Open and Refresh before any record is read; a table that differs is
    // refused as damaged. Only while closed.
    void SetExpectedLayout(std::optional<Layout> layout);

    // The descriptor of the open file (-1 when closed), for reading it whole.
    int Descriptor() const;

    const std::vector<Field>& Fields() const;
    // Index of a field by name, ignoring letter case; -1 if there is none.
    int FieldIndex(std::string_view name) const;

    // Appends a blank record and makes it current; its fields are set with SetNumber and it
    // is written by Post, which also brings the header's record count and date of last
    // change up to date and ends the file with one 0x1A.
    void Append();
    void SetNumber(std::string_view fieldName, double value);
    void Post();

    // Navigation over the records (0-based); an empty table has no current record. Bof is
    // set by First and by moving before the first record, Eof by Last and by moving past the
    // last one; both hold for an empty table. Moving posts a pending appended record.
    int RecordCount() const;
    int RecNo() const;  // -1 when there is no current record
    void First();
    void Prior();
    void Next();
    void Last();
    void MoveTo(int record);
    bool Bof() const;
    bool Eof() const;

    // Reads record `record` again from the file (so a refresh sees what is on disk).
    std::string FieldText(int record, int field) const;  // raw characters, blanks included
    double FieldValue(int record, int field) const;      // 0 for a blank field, NaN for "***"
    // Re-reads header and count; a header that no longer agrees with the file (or the
    // expected layout) throws TableError and leaves the table without records.
    void Refresh();

  private:
    struct Impl;
    Impl* impl_ = nullptr;
};

// Text of a numeric field of the given length and decimals: right-aligned, exactly the
// decimals, always "." as separator. A value that does not fit keeps fewer decimals while
// its integer part fits, and is otherwise all "*": never a different number.
std::string FormatNumericField(double value, int length, int decimals);

}  // namespace vovazed::dbf
