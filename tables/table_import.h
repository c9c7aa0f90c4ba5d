// The import of the published collection of yield tables: its metadata file (one row per
// table: id, title, country_codes, type, source, link, ...) and its data file (one row per
// table, class and age), both ";"-separated, become table files (yield_table.h) with the
// collection's licence in each.
//
// Only quantities that are the same in both are taken over: dominant_height -> HH_ZP,
// average_height -> HS_HP, dbh -> DS_HP, trees_per_ha -> N_HP, basal_area -> G_HP (the
// published tables give the stand that remains after the thinning, the main stand; the top
// height is one for the whole stand). The volumes, the form factor, the increments and the
// total production are not: the result table's are all of merchantable wood under bark (HBK),
// and the collection's volumes are not.
//
// Every fault is reported per table and nothing is guessed: a cell that is not a number, is
// negative or far outside its column's range is dropped (a 0 in a height, diameter or stem
// number is read as no value); a row repeating another is dropped; a class and age given
// twice with different values loses both rows; cells that break the consistency checks are
// mended or dropped (RepairYieldTable), each listed in the table's metadata; a table without a
// metadata row, without a height for the site index (volume only, or none left) or with a
// single class is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/yield_table.h"

namespace vovazed::assessment {

struct ConvertedTable {
    std::string id;  // the collection's table id
    YieldTable table;
    std::vector<std::string> notes;  // what was dropped and why, "<file>:<line>: ..."
};

struct RefusedTable {
    std::string id;
    std::string title;               // empty without a metadata row
    std::vector<std::string> notes;  // what was dropped before the table was refused
    std::string reason;              // why it was refused
};

struct CollectionImport {
    std::vector<ConvertedTable> converted;  // by id
    std::vector<RefusedTable> refused;      // by id
    std::vector<std::string> notes;         // about the files as a whole

    // The report: the columns taken over and left, then per table what was converted,
    // dropped or refused and why, then the counts.
    std::string Report() const;
};

// Converts the collection. dataName and metaName name the files in notes and errors; licence
// is the collection's licence text, kept in every table's metadata. Throws TableFileError when
// a file as a whole cannot be read (too large, a line too long, required columns missing).
CollectionImport ImportCollection(std::string_view data, std::string_view dataName,
                                  std::string_view meta, std::string_view metaName,
                                  std::string_view licence);

// The catalogue or other species a collection table's title names, in Slovak; empty when
// none is known. catalogue is set when it is a species of the catalogue.
std::string SpeciesOfTitle(std::string_view title, bool& catalogue);

}  // namespace vovazed::assessment
