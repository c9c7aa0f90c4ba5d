/*
 * Builds result tables from a fixed image of an empty dBase III file, made at compile time, and
 * the rows of a computed series grid. The image and the layout given to a table before it is
 * opened both derive from kFields, so their field order, lengths and offsets agree. A working file
 * is replaced by the image, opened and then appended to. A table for another path is first
 * assembled in memory and goes through ResultTableWriter, whose Commit() puts it in place.
 */
#include "series/result_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "series/file_io.h"

namespace vovazed {

namespace {

constexpr std::size_t kDescriptorStart = 32;
constexpr std::size_t kDescriptorSize = 32;

// The array starts zeroed, so bytes not set here stay 0. Among them is the record count in bytes 4
// to 7: the template is a table without records.
constexpr std::array<std::uint8_t, kTemplateSize> MakeTemplate() {
    std::array<std::uint8_t, kTemplateSize> t{};
    t[0] = 0x03;  // dBase III without memo
    t[1] = 98;    // date of last change: 1998-11-04
    t[2] = 11;
    t[3] = 4;
    // With 24 columns this is 32 + 32 * 24 + 1 = 801, or 0x0321, stored low byte first as 0x21,
    // 0x03.
    const std::size_t headerLength = kDescriptorStart + kDescriptorSize * kColumnCount + 1;
    t[8] = headerLength & 0xFF;
    t[9] = headerLength >> 8;
    t[10] = 100;  // record length: deletion flag + the fields
    t[30] = 0x61;
    t[31] = 0x05;
    int displacement = 0;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const std::size_t d = kDescriptorStart + kDescriptorSize * i;
        const bool age = i == kVEK;
        // The zeros left after a short name end it. A name has to fit in the 11 bytes before the
        // type, or the type would overwrite its tail.
        for (std::size_t k = 0; k < kFields[i].name.size(); ++k)
            t[d + k] = static_cast<std::uint8_t>(kFields[i].name[k]);
        t[d + 11] = 'N';
        // Counted from the first field, without the deletion flag, just as ResultTableLayout()
        // counts its offsets.
        t[d + 12] = static_cast<std::uint8_t>(displacement & 0xFF);
        t[d + 13] = static_cast<std::uint8_t>(displacement >> 8);
        t[d + 14] = age ? 0x00 : 0x6E;
        t[d + 15] = age ? 0x00 : 0x53;
        t[d + 16] = static_cast<std::uint8_t>(kFields[i].length);
        t[d + 17] = static_cast<std::uint8_t>(kFields[i].decimals);
        t[d + 20] = age ? 0x00 : 0x01;
        displacement += kFields[i].length;
    }
    // The terminator is the last header byte, at 800. The end-of-file mark at 801 stands where the
    // first record will begin.
    t[headerLength - 1] = 0x0D;
    t[headerLength] = 0x1A;
    return t;
}

constexpr std::array<std::uint8_t, kTemplateSize> kTemplate = MakeTemplate();
// A changed column count stops the build here until kTemplateSize is changed with it.
static_assert(kDescriptorStart + kDescriptorSize * kColumnCount + 2 == kTemplateSize);

[[noreturn]] void ThrowInOut(int systemError) {
    throw InOutError(InOutErrorText(systemError));
}

}  // namespace

const std::array<std::uint8_t, kTemplateSize>& TableTemplate() {
    return kTemplate;
}

std::string InOutErrorText(int systemError) {
    switch (systemError) {
        case ENOENT:
        case ENOTDIR:
            return "File not found";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ELOOP:
        case ETXTBSY:
        // The file layer's own code shares this switch with the errno values, so a target refused
        // for its kind reads like one refused for its permissions.
        case io::kNotRegularFile:
            return "File access denied";
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return "Disk full";
        default:
            return "I/O error " + std::to_string(systemError);
    }
}

WorkingDirectory WorkingDirectory::Current() {
    std::error_code ec;
    // The error_code form does not throw filesystem_error, so a failure here reaches the caller as
    // InOutError.
    std::filesystem::path directory = std::filesystem::current_path(ec);
    if (ec) ThrowInOut(ec.value());
    return WorkingDirectory(std::move(directory));
}

// Held absolute and without a trailing separator, so the root directory is "/" and its
// working file "/RAST_RAD.DBF".
WorkingDirectory::WorkingDirectory(std::filesystem::path directory)
    : directory_(std::filesystem::absolute(directory).lexically_normal()) {
    // Normalising keeps a trailing separator: "/data/x/../" becomes "/data/", which has no
    // filename, and parent_path() then gives "/data". The root has no filename either and must be
    // left alone.
    if (!directory_.has_filename() && directory_ != directory_.root_path())
        directory_ = directory_.parent_path();
}

void WriteTableTemplate(const WorkingDirectory& directory) {
    WriteTableTemplate(directory.WorkingFile());
}

void WriteTableTemplate(const std::filesystem::path& file) {
    try {
        // The size is passed explicitly because the image contains zero bytes, at which a C string
        // would end.
        io::WriteFileAtomically(
            file,
            std::string_view(reinterpret_cast<const char*>(kTemplate.data()), kTemplate.size()));
    } catch (const io::FileWriteError& e) {
        // An error number of 0 means there is no system error to translate, so the reason text
        // itself is passed on.
        if (e.Error() == 0) throw InOutError(e.Reason());
        ThrowInOut(e.Error());
    }
}

const dbf::Layout& ResultTableLayout() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const dbf::Layout layout = [] {
        dbf::Layout l;
        l.maxRecords = kMaxPeriods;
        int offset = 0;
        for (const FieldInfo& info : kFields) {
            dbf::Field f;
            f.name = std::string(info.name);
            f.type = 'N';
            f.length = info.length;
            f.decimals = info.decimals;
            f.offset = offset;
            offset += info.length;
            l.fields.push_back(f);
        }
        return l;
    }();
    return layout;
}

void OpenResultTable(dbf::Table& table, const WorkingDirectory& directory) {
    // Closing first lets a table object be used again. The expected layout has to be set before
    // Open() for the file to be held against it.
    table.Close();
    table.SetExpectedLayout(ResultTableLayout());
    table.Open(directory.Directory(), kResultTableName);
}

void OpenResultTable(dbf::Table& table, io::FileHandle file, const std::filesystem::path& path) {
    table.Close();
    table.SetReadOnly(true);
    table.SetExpectedLayout(ResultTableLayout());
    table.Open(std::move(file), path);
}

void AppendSeriesRecords(dbf::Table& table, const SeriesGrid& grid, int count) {
    // Checked before the first Append(), so a bad count adds no record and no row outside the grid
    // is read.
    if (count < 0 || count > kMaxPeriods)
        throw dbf::TableError("cannot append " + std::to_string(count) +
                              " records: a series has 0 to 35");
    for (int r = 0; r < count; ++r) {
        table.Append();
        for (int c = 0; c < kColumnCount; ++c)
            table.SetNumber(kFields[static_cast<std::size_t>(c)].name, grid(r, c));
        table.Post();
    }
}

// The table layer writes into an anonymous file in memory, so the records are made exactly as
// on disk and nothing is written beside the target until the table is whole.
std::string ResultTableBytes(const SeriesGrid& grid, int count, const std::filesystem::path& name) {
    io::FileHandle memory(::memfd_create("vovazed-ider-table", MFD_CLOEXEC));
    if (!memory.IsOpen())
        throw dbf::TableError("cannot build the table: " + SystemErrorText(errno));
    if (const int e = io::WriteAll(memory.Get(), kTemplate.data(), kTemplate.size(), 0))
        throw dbf::TableError("cannot build the table: " + SystemErrorText(e));
    // The table gets a duplicate descriptor of its own. The anonymous file lives as long as some
    // descriptor refers to it, so this one keeps the bytes readable after the table is closed.
    const int fd = memory.Get();
    dbf::Table table;
    table.SetExpectedLayout(ResultTableLayout());
    table.Open(io::FileHandle(::dup(fd)), name);
    AppendSeriesRecords(table, grid, count);
    // Closed before the size is taken, so the table layer has finished with the file when it is
    // read back.
    table.Close();
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw dbf::TableError("cannot build the table");
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    // A short read counts as a failure too; otherwise the tail of the string would be the zeros it
    // was filled with.
    if (io::ReadAt(fd, bytes.data(), bytes.size(), 0, got) != 0 || got != bytes.size())
        throw dbf::TableError("cannot build the table");
    return bytes;
}

ResultTableWriter::ResultTableWriter(const std::filesystem::path& file, const SeriesGrid& grid,
                                     int count)
    : file_(file) {
    // If building the bytes throws, the constructor fails with file_ uncommitted, and an existing
    // target keeps its contents.
    file_.Write(ResultTableBytes(grid, count, file));
}

void WriteResultTableFile(const std::filesystem::path& file, const SeriesGrid& grid, int count) {
    ResultTableWriter writer(file, grid, count);
    writer.Commit();
}

}  // namespace vovazed
