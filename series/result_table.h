// The result table file RAST_RAD.DBF: the template, opening it and appending a series.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "series/atomic_file.h"
#include "series/dbf_table.h"
#include "series/file_io.h"
#include "series/series.h"

namespace vovazed {

inline constexpr const char* kResultTableName = "RAST_RAD.DBF";
inline constexpr std::size_t kTemplateSize = 802;

// Input/output failure carrying the runtime's standard text ("File access denied",
// "Disk full", "I/O error 5", ...).
class InOutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The runtime's standard text for a system error (an errno value): "File not found",
// "Too many open files", "File access denied", "Disk full", otherwise "I/O error <errno>".
std::string InOutErrorText(int systemError);

// The 802 bytes of the empty table: header, 24 numeric field descriptors, 0x0D, 0x1A.
const std::array<std::uint8_t, kTemplateSize>& TableTemplate();

// The directory of the working file, held for one run: the absolute current directory.
// WorkingFile() is the absolute path of RAST_RAD.DBF in it, used for writing, reading and
// the copy's identity check.
class WorkingDirectory {
  public:
    static WorkingDirectory Current();  // the process's current directory
    explicit WorkingDirectory(std::filesystem::path directory);
    const std::filesystem::path& Directory() const { return directory_; }
    std::filesystem::path WorkingFile() const { return directory_ / kResultTableName; }

  private:
    std::filesystem::path directory_;
};

// Replaces (or creates) RAST_RAD.DBF in the directory with the template, through a temporary
// file, so a failure leaves the old file whole. Refuses a symbolic link or anything that is
// not a regular file ("File access denied"). Throws InOutError; no file stays open.
void WriteTableTemplate(const WorkingDirectory& directory);
// The same for a table file of any name.
void WriteTableTemplate(const std::filesystem::path& file);

// What a result table must look like: the 24 fields, at most 35 records.
const dbf::Layout& ResultTableLayout();

// Opens the result table of the directory in the given table object; a table of another
// layout is refused as damaged.
void OpenResultTable(dbf::Table& table, const WorkingDirectory& directory);
// The same for a result table already open as `file`, read-only; `path` names it in messages.
void OpenResultTable(dbf::Table& table, io::FileHandle file, const std::filesystem::path& path);

// Appends rows 0 .. count-1 of the grid, one record each, field by field; count is 0 to 35.
void AppendSeriesRecords(dbf::Table& table, const SeriesGrid& grid, int count);

// The bytes of a whole result table by the steps of a run: the template, then rows 0 ..
// count-1 of the grid appended one record each. `name` names the table in messages.
std::string ResultTableBytes(const SeriesGrid& grid, int count,
                             const std::filesystem::path& name = kResultTableName);

// A new result table file, all or nothing: the table is written whole into a temporary file
// beside `file` (an existing file is locked against other writers meanwhile), and Commit()
// puts it in place. Without Commit() the old file stays as it was. The target must be a
// regular file or not exist, as for any file of this program. Throws io::FileWriteError
// naming the file, or dbf::TableError.
class ResultTableWriter {
  public:
    ResultTableWriter(const std::filesystem::path& file, const SeriesGrid& grid, int count);
    // A read-only descriptor of the table written, which stays that table after Commit();
    // only before Commit().
    io::FileHandle OpenForReading() { return file_.OpenForReading(); }
    void Sync() { file_.Sync(); }
    void Commit() { file_.Commit(); }

  private:
    io::AtomicFile file_;
};

// A whole table file at any path through ResultTableWriter. Throws io::FileWriteError or
// dbf::TableError.
void WriteResultTableFile(const std::filesystem::path& file, const SeriesGrid& grid, int count);

}  // namespace vovazed
