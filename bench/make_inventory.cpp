// Writes a generated inventory of N stands for measuring the batch:
//   make_inventory N FILE
#include <fstream>
#include <iostream>
#include <string>

#include "bench/inventory.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_inventory N FILE\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    const vovazed::assessment::ReferenceGrids grids;
    vovazed::bench::WriteInventory(out, grids, std::stoull(argv[1]));
    out.close();
    return out ? 0 : 1;
}
