// The coefficient table: one block of coefficients per modelled species group, and the
// working block c[1] .. c[137] that the characteristic functions read.
#pragma once

#include <array>
#include <span>

#include "model/species.h"

namespace vovazed {

inline constexpr int kBlockSlots = 137;
inline constexpr int kTableElements = 684;

// c[1] .. c[137]; slot 0 is unused so that indices read as in the formulas.
class CoefficientBlock {
  public:
    double operator[](int k) const { return c_[static_cast<std::size_t>(k)]; }
    double& operator[](int k) { return c_[static_cast<std::size_t>(k)]; }
    void Clear() { c_.fill(0.0); }
    bool operator==(const CoefficientBlock&) const = default;

  private:
    std::array<double, kBlockSlots + 1> c_{};
};

// Where each species group's block lies in the table (elements are 1-based).
struct BlockLayout {
    SpeciesCode owner;
    int firstElement;
    int size;
};
inline constexpr std::array<BlockLayout, 8> kBlockLayout{{
    {1, 1, 96},
    {3, 97, 101},
    {6, 198, 137},
    {8, 335, 133},
    {4, 468, 55},
    {7, 523, 54},
    {10, 577, 54},
    {9, 631, 54},
}};

// The layout row of the species code that owns a block (code 2 shares code 1's), or null.
const BlockLayout* BlockLayoutOf(SpeciesCode species);

// The built-in spruce block, c[1] .. c[96].
extern const std::array<double, 96> kSpruceCoefficients;

// Immutable once built. Only the spruce block is built in; the other seven blocks are
// installed as data. A block that is not installed reads as all zeros.
class CoefficientTable {
  public:
    // Spruce only.
    CoefficientTable();

    static const CoefficientTable& BuiltIn();

    // The block a characteristic function of this species reads: codes 1 and 2 share
    // spruce's; codes without a block, or whose block is not installed, read zeros.
    const CoefficientBlock& BlockOf(SpeciesCode species) const;

    // Table element 1 .. 684, 0 where the block is not installed.
    double Element(int index) const;

    bool HasBlock(SpeciesCode owner) const;

    // Replaces the block of an owner code; values must hold exactly the block's size.
    void SetBlock(SpeciesCode owner, std::span<const double> values);

    // Whether the model gives real growth-table figures for the species: spruce always,
    // the species without a block (5, 11, 12, 13) always, the others only with their
    // block installed. Codes that are no species give false.
    bool CanCompute(SpeciesCode species) const;

    // Every coefficient the same bit for bit (so -0 and 0 differ) and the same blocks
    // installed.
    bool IdenticalTo(const CoefficientTable& other) const;

  private:
    static int Slot(SpeciesCode species);  // 0 = the zero block
    std::array<CoefficientBlock, kBlockLayout.size() + 1> blocks_{};
    std::array<bool, kBlockLayout.size() + 1> installed_{};
};

}  // namespace vovazed
