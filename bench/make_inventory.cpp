// Writes a generated inventory of N rows for measuring the batch, with STANDS: the species rows
// of that many stands with stocking, share and area:
//   make_inventory N FILE [STANDS]
#include <fstream>
#include <iostream>
#include <string>

#include "bench/inventory.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: make_inventory N FILE [STANDS]\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    const vovazed::assessment::ReferenceGrids grids;
    vovazed::bench::WriteInventory(out, grids, std::stoull(argv[1]), 20261215,
                                   argc == 4 ? std::stoull(argv[3]) : 0);
    out.close();
    return out ? 0 : 1;
}
