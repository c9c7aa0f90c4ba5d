// Unit Objem: loading a species' coefficients and the volume equation of a single tree.
#include "model/frame.h"

namespace vovazed {

// Fills the block with the coefficients of one species, numbered from 1 as in the formulas.
void LoadSpeciesCoefficients(CoefficientBlock& block, SpeciesCode species,
                             const CoefficientTable& table) {
    // Clearing comes first so that a species without a layout ends with a cleared block, not with
    // the values loaded before it.
    block.Clear();
    if (const BlockLayout* layout = BlockLayoutOf(species)) {
        const CoefficientBlock& source = table.BlockOf(species);
        for (int k = 1; k <= layout->size; ++k) block[k] = source[k];
    }
}

namespace {

// a * (D + 1)^b * H^e
Ext PowerTerm(double a, double b, double e, Ext d, Ext h) {
    // The diameter enters as D + 1 but the height as it is; HeightOfTree solves the same form for
    // H, so the two must change together.
    return a * Pow(d + 1, b) * Pow(h, e);
}

// Sum of consecutive coefficients c[first], c[first+1], ... times the given terms.
template <std::size_t N>
Ext FormFactor(const CoefficientBlock& c, int first, const std::array<Ext, N>& terms) {
    Ext f = 0;
    // Terms pair with coefficients by position alone, so reordering a caller's list changes the
    // volume.
    for (std::size_t i = 0; i < N; ++i) f += c[first + static_cast<int>(i)] * terms[i];
    return f;
}

}  // namespace

double GrowthModel::TreeVolume(SpeciesCode sp, std::uint8_t kind, double d, double h) const {
    return Real(EvaluationKey::TreeVolume(sp, kind, d, h), [&]() -> Ext {
        // Guards the divisions by D and H and the powers below; a tree without diameter or height
        // has volume 0.
        if (d <= 0 || h <= 0) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext D = d;
        const Ext H = h;
        switch (sp) {
            case 1:
            case 2:
                // HeightOfTree reads these same three coefficients, c[76] to c[78], to turn a
                // volume back into a height; for code 3 they are c[78] to c[80].
                if (kind == kKSK) return PowerTerm(c[76], c[77], c[78], D, H);
                if (kind == kHBK)
                    return PowerTerm(c[88], c[89], c[90], D, H) -
                           PowerTerm(c[91], c[92], c[93], D, H);
                if (kind == kSSK) return PowerTerm(c[94], c[95], c[96], D, H);
                return 0;
            case 3:
                if (kind == kKSK) return PowerTerm(c[78], c[79], c[80], D, H);
                if (kind == kHBK)
                    return PowerTerm(c[90], c[91], c[92], D, H) -
                           PowerTerm(c[93], c[94], c[95], D, H);
                if (kind == kSSK)
                    return PowerTerm(c[96], c[97], c[98], D, H) +
                           PowerTerm(c[99], c[100], c[101], D, H);
                return 0;
            case 4: {
                // Pine has an equation for this one kind only; other kinds give 0.
                if (kind != kKSK) return 0;
                // The exponent of D + 1 itself grows with log10(D + 1): at D = 9 the logarithm is
                // 1 and the exponent is c[12] + c[13].
                const Ext l10 = Ln(D + 1) / kLn10;
                return c[11] * Pow(D + 1, c[12] + c[13] * l10) * Pow(H, c[14]);
            }
            case 6:
            case 8: {
                const Ext d2 = Pow(D, 2), d3 = Pow(D, 3), h2 = Pow(H, 2);
                Ext f;
                if (sp == 6 && kind == kKSK) {
                    f = FormFactor<8>(c, 86, {1, 1 / D, 1 / d2, 1 / d3, H, D * H, d2 * H, d3 * H});
                } else if (sp == 6 && (kind == kHBK || kind == kSSK)) {
                    // Both kinds share the twelve terms and differ in the start: c[114] to c[125]
                    // for HBK, c[126] to c[137] for SSK.
                    f = FormFactor<12>(c, kind == kHBK ? 114 : 126,
                                       {1, 1 / H, 1 / h2, 1 / D, H / D, h2 / D, 1 / d2, H / d2,
                                        h2 / d2, 1 / d3, H / d3, h2 / d3});
                } else if (kind == kKSK) {
                    // The branches above have taken oak for all three kinds, so from here on a
                    // known kind means beech. Its KSK terms use rising powers of D where oak's use
                    // inverse ones.
                    f = FormFactor<8>(c, 90, {1, D, d2, d3, H, D * H, d2 * H, d3 * H});
                } else if (kind == kHBK) {
                    f = FormFactor<8>(c, 114, {1, 1 / D, 1 / d2, 1 / d3, H, D * H, d2 * H, d3 * H});
                } else if (kind == kSSK) {
                    // Irregular as published: 1/D carries two coefficients, c[123] and c[125].
                    f = FormFactor<12>(c, 122,
                                       {1, 1 / D, 1 / h2, 1 / D, H / D, h2 / D, 1 / d2,
                                        1 / (d2 * H), 1 / (d2 * h2), 1 / d3, H / d3, h2 / d3});
                } else {
                    return 0;
                }
                // Cross-section in m² from a diameter in cm, times height, times form factor: D =
                // 20 and H = 25 give 0.0314 m² and 0.785 m³ before f is applied.
                return kPi * d2 / 40000 * H * f;
            }
            default:
                return 0;
        }
    });
}

}  // namespace vovazed

namespace vovazed {

GrowthModel::GrowthModel(const CoefficientTable& table) : table_(table) {}

}  // namespace vovazed
