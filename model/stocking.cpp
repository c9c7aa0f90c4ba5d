/*
 * Computes the factor by which a stocking level scales a stand relative to level 2, where the
 * factor is 1. Spruce, fir, oak and beech take the step per level from a curve over height, pine
 * has a fixed step of 0.15, and other species get 0.
 */
#include "model/arith.h"
#include "model/growth_model.h"

namespace vovazed {

namespace {

// Height term S = a * exp(b * H^e) of the species with one.
struct HeightTerm {
    Ext a, b, e;
};

const HeightTerm* HeightTermOf(SpeciesCode species) {
    static constexpr HeightTerm kSpruce{34.7926218L, 1.936081369L, -0.818598659L};
    static constexpr HeightTerm kFir{30.70564702L, 1.899524339L, -0.6921066636L};
    static constexpr HeightTerm kOak{13.32500817L, 2.732977453L, -0.3535083044L};
    static constexpr HeightTerm kBeech{22.78099366L, 2.061436368L, -0.5191022436L};
    switch (species) {
        case 1:
        case 2:
            return &kSpruce;
        case 3:
            return &kFir;
        case 6:
            return &kOak;
        case 8:
            return &kBeech;
        default:
            return nullptr;
    }
}

}  // namespace

// Traps nothing itself: a fault reaches the caller's frame.
double StockingFactor(SpeciesCode species, StockingLevel level, double height) {
    // Comes before the logarithm of the height, and before the species check, so even a species
    // without a formula gets 1 here.
    if (height < 0.01) return 1.0;
    Ext f = 0;
    if (const HeightTerm* t = HeightTermOf(species)) {
        // A level of 0 or less leaves f at 0, and so the result.
        if (level > 0) {
            const double s = Store(t->a * Exp(t->b * Exp(t->e * Ln(height))));
            f = 1 + (level - 2) * (s / 300.0L);
        }
    } else if (species == 4) {
        if (level > 0) f = 1 + (level - 2) * 0.15L;
    }
    const double factor = Store(f);
    // Out-of-range factors become 0 rather than being clamped. Spruce at height 1 has s of about
    // 241: level 3 gives about 1.80, but level 4 would give 2.61 and returns 0.
    if (factor <= 0 || factor > 2) return 0.0;
    return factor;
}

}  // namespace vovazed
