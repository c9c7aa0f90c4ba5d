/*
 * Holds the built-in spruce coefficients and the table that keeps one coefficient block for each
 * owning species. Slot, BlockLayoutOf and Element all follow the order of kBlockLayout: the block
 * at position i of the layout is stored in blocks_[i + 1], and its values are numbered from 1.
 * SetBlock is the way in for values, and it also sets the installed_ flag by which HasBlock and
 * CanCompute answer. Species code 2 reads the block of code 1 but cannot install one.
 */
#include "model/coefficients.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace vovazed {

// clang-format off
const std::array<double, 96> kSpruceCoefficients{
    1.80476987,      1.72273768,       0.113752,          0.00161075,
    0.6022983671,    0.9452328032,     -0.05206704367,    0.0538803685,
    0.0979135697,    0.585145101,      0.437755085,       0.679640573,
    0.3203719313,    0.1346917102,     1.00747234,        -0.0074704348,
    0.23020778,      1.12323219e-11,   27.93565386,       0.03916144457,
    34.7926218,      1.936081369,      -0.818598659,      1.357158952,
    0.15616322,      7.335036113,      487.4049378,       78.8440627,
    7.159051495,     576.502125,       -15.0,             22.5605501,
    52.69977396,     5042.85234,       1.774460165,       0.7888347325,
    -0.8524654492,   0.002424060191,   12.82790486,       -0.08911781535,
    0.001297171077,  0.001407235124,   -1.022906245e-05,  -0.0362591501,
    2.78202336,      -64.4737854,      478.342091,        -754.674071,
    0.011641999,     2.56310475,       -71.75816,         555.634414,
    -921.661097,     0.002930459463,   -0.0007888145239,  5.981940031e-06,
    0.004242976314,  0.0005408046577,  -7.643036597e-06,  -0.0125231394,
    1.13325683,      -30.1242887,      244.925816,        -413.895652,
    -0.0084304311,   1.58242823,       -37.902582,        292.986929,
    -500.79242,      -0.0055,          0.1379603546,      -0.04779267297,
    0.002192517081,  -3.244471192e-05, 1.600000247e-07,   4.013841e-05,
    1.821816,        1.132062,         3.1989e-05,        1.8465,
    1.1474,          4.013841e-05,     1.821816,          1.132062,
    0.00928540767,   -1.02037409,      0.896100664,       3.1989e-05,
    1.8465,          1.1474,           0.00829054252,     -1.02037409,
    0.896100664,     4.44939e-05,      1.812218,          1.126097,
};
// clang-format on

const BlockLayout* BlockLayoutOf(SpeciesCode species) {
    if (species == 2) species = 1;
    for (const BlockLayout& l : kBlockLayout)
        if (l.owner == species) return &l;
    return nullptr;
}

// Position in kBlockLayout plus one; 0 is kept for a species that owns no block.
int CoefficientTable::Slot(SpeciesCode species) {
    if (species == 2) species = 1;
    for (std::size_t i = 0; i < kBlockLayout.size(); ++i)
        if (kBlockLayout[i].owner == species) return static_cast<int>(i) + 1;
    return 0;
}

// Every new table starts with the spruce block installed; other blocks arrive through SetBlock.
CoefficientTable::CoefficientTable() {
    SetBlock(1, kSpruceCoefficients);
}

// Built on the first call and shared from then on; the language makes that first construction safe
// between threads.
const CoefficientTable& CoefficientTable::BuiltIn() {
    static const CoefficientTable table;
    return table;
}

// A species without a block gets slot 0, which SetBlock refuses to fill.
const CoefficientBlock& CoefficientTable::BlockOf(SpeciesCode species) const {
    return blocks_[static_cast<std::size_t>(Slot(species))];
}

// Turns a running element number into a block and its k: firstElement itself is k = 1, and
// firstElement + 4 is k = 5. A number outside all blocks gives 0.
double CoefficientTable::Element(int index) const {
    for (std::size_t i = 0; i < kBlockLayout.size(); ++i) {
        const BlockLayout& l = kBlockLayout[i];
        if (index >= l.firstElement && index < l.firstElement + l.size)
            return blocks_[i + 1][index - l.firstElement + 1];
    }
    return 0.0;
}

bool CoefficientTable::HasBlock(SpeciesCode owner) const {
    const int slot = Slot(owner);
    return slot != 0 && installed_[static_cast<std::size_t>(slot)];
}

void CoefficientTable::SetBlock(SpeciesCode owner, std::span<const double> values) {
    const int slot = Slot(owner);
    const BlockLayout* layout = BlockLayoutOf(owner);
    // Code 2 must be excluded explicitly, since Slot maps it to 1 and the call would overwrite
    // that block. Both checks throw before anything in the table changes.
    if (slot == 0 || layout == nullptr || owner == 2)
        throw std::invalid_argument("species code " + std::to_string(owner) + " owns no block");
    if (values.size() != static_cast<std::size_t>(layout->size))
        throw std::invalid_argument("block of species code " + std::to_string(owner) + " needs " +
                                    std::to_string(layout->size) + " values");
    CoefficientBlock& block = blocks_[static_cast<std::size_t>(slot)];
    block.Clear();
    // The span counts from 0 and the block from 1, so values[0] becomes k = 1.
    for (std::size_t k = 0; k < values.size(); ++k) block[static_cast<int>(k) + 1] = values[k];
    installed_[static_cast<std::size_t>(slot)] = true;
}

bool CoefficientTable::CanCompute(SpeciesCode species) const {
    if (FindSpecies(species) == nullptr && species != 2) return false;
    if (BlockLayoutOf(species) == nullptr) return true;  // formulas hold their own constants
    // Code 2 is answered by the block of code 1.
    return HasBlock(species);
}

// Compares bits, not numbers: 0.0 and -0.0 count as different, while NaNs with the same bits count
// as equal.
bool CoefficientTable::IdenticalTo(const CoefficientTable& other) const {
    // The blocks are arrays of doubles without padding.
    return installed_ == other.installed_ &&
           std::memcmp(blocks_.data(), other.blocks_.data(), sizeof blocks_) == 0;
}

}  // namespace vovazed
