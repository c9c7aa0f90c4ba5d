// The result table file RAST_RAD.DBF: the template, opening it and appending a series.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "series/dbf_table.h"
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

// Creates (or truncates) RAST_RAD.DBF in the directory and writes the template. Refuses a
// symbolic link or anything that is not a regular file ("File access denied"). Throws
// InOutError; the file is closed in every case.
void WriteTableTemplate(const WorkingDirectory& directory);
// The same for a table file of any name.
void WriteTableTemplate(const std::filesystem::path& file);

// Opens the result table of the directory in the given table object.
void OpenResultTable(dbf::Table& table, const WorkingDirectory& directory);

// Appends rows 0 .. count-1 of the grid, one record each, field by field; count is 0 to 35.
void AppendSeriesRecords(dbf::Table& table, const SeriesGrid& grid, int count);

// A whole table file at any path, by the steps of a run: the template, then the records, then
// the table closed. The file is subject to the same checks as the working file. Throws
// InOutError (template) or dbf::TableError (records).
void WriteResultTableFile(const std::filesystem::path& file, const SeriesGrid& grid, int count);

}  // namespace vovazed
