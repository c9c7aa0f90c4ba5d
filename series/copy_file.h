// The save-as copy of the result table.
#pragma once

#include <filesystem>
#include <string>

#include "series/result_table.h"

namespace vovazed {

inline constexpr const char* kSourceOpenError = "Chyba otvárania zdrojového súboru";
inline constexpr const char* kTargetOpenError = "Chyba otvárania cieľového súboru";
inline constexpr const char* kCopyError = "Chyba kopírovania súboru";

// Whether two paths name the same file (same device and inode), whatever their spelling;
// false when either does not exist.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Byte-for-byte copy of source onto destination, all or nothing: the data goes to a
// temporary file beside the destination, is flushed, and is renamed over it, so a failed
// copy leaves an existing destination intact. Throws InOutError with one of the three
// messages above.
void CopyFileLz(const std::filesystem::path& source, const std::filesystem::path& destination);
// The same from a file already open for reading (read from its start), whatever its name is
// now.
void CopyFileLz(int source, const std::filesystem::path& destination);

}  // namespace vovazed
