// The table layer on arbitrary files: the first byte chooses whether the result table's
// layout is expected and whether the table is opened for writing; the rest is the file. A
// table either opens or throws TableError; an open one reads every field of every record,
// moves through them, and a writable one takes one more record, which reads back as posted.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "series/dbf_table.h"
#include "series/file_io.h"
#include "series/result_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vovazed;
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    io::FileHandle file(::memfd_create("table", MFD_CLOEXEC));
    if (!file.IsOpen() || io::WriteAll(file.Get(), data + 1, size - 1, 0) != 0) return 0;
    dbf::Table table;
    const bool writable = mode & 1;
    table.SetReadOnly(!writable);
    if (mode & 2) table.SetExpectedLayout(ResultTableLayout());
    try {
        table.Open(std::move(file), "fuzz.dbf");
    } catch (const dbf::TableError&) {
        return 0;
    }
    try {
        const int count = table.RecordCount();
        const int fields = static_cast<int>(table.Fields().size());
        for (int r = 0; r < count; ++r)
            for (int f = 0; f < fields; ++f) {
                const std::string text = table.FieldText(r, f);
                if (text.size() != static_cast<std::size_t>(table.Fields()[f].length)) std::abort();
                (void)table.FieldValue(r, f);
            }
        table.Last();
        table.Prior();
        table.First();
        table.Next();
        if (count > 0) table.MoveTo(count - 1);
        table.Refresh();
        if (writable) {
            table.Append();
            double value = 0;
            std::memcpy(&value, data + size / 2, std::min(sizeof value, size - size / 2));
            for (const dbf::Field& f : table.Fields())
                if (f.type == 'N') table.SetNumber(f.name, value);
            table.Post();
            if (table.RecordCount() != count + 1) std::abort();
            for (int f = 0; f < fields; ++f) {
                const dbf::Field& field = table.Fields()[static_cast<std::size_t>(f)];
                // Fields are set by name: of two with one name, only the first is set.
                if (field.type == 'N' && table.FieldIndex(field.name) == f &&
                    table.FieldText(count, f) !=
                        dbf::FormatNumericField(value, field.length, field.decimals))
                    std::abort();
            }
            table.Refresh();
        }
    } catch (const dbf::TableError&) {
    }
    return 0;
}
