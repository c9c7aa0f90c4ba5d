/*
 * Evaluates the formulas that several stand parts share: corrections of the mean tree,
 * secondary-stand volume ratios and site-index curves. The species code mostly selects where in
 * the coefficient block a formula starts, and the formula then reads consecutive coefficients from
 * there. Nothing is kept between calls; the caller passes in the block of the same species.
 */
#include "model/stand.h"

namespace vovazed {

double DiameterCorrection(SpeciesCode sp, const CoefficientBlock& c, double d) {
    const Ext D = d;
    // Polynomial in D of degree four on five consecutive coefficients.
    const auto polynomial = [&](int k) {
        return c[k] + c[k + 1] * D + c[k + 2] * (D * D) + c[k + 3] * Cube(D) + c[k + 4] * Fourth(D);
    };
    switch (sp) {
        case 1:
        case 2:
            return Store(polynomial(71));
        case 3:
            return Store(polynomial(73));
        case 6:
            // Oak alone has inverse powers here, plus a linear term on a sixth coefficient, so D =
            // 0 would divide by zero; CalcG_ZP calls only with d > 0.
            return Store(c[80] + c[81] / D + c[82] / (D * D) + c[83] / Cube(D) + c[84] / Fourth(D) +
                         c[85] * D);
        case 8:
            return Store(polynomial(85));
        default:
            return 0;
    }
}

Tree CorrectedMeanTree(SpeciesCode sp, const CoefficientBlock& c, double d, double h) {
    if (d <= 0) return {};
    // Start of the five diameter and five height coefficients; for codes 1 to 3 these are c[49] to
    // c[53] and c[65] to c[69].
    int j = 49, k = 65;
    if (sp == 6) j = 52, k = 70;
    if (sp == 8) j = 55, k = 75;
    const Ext D = d;
    // x + c[i] + c[i+1]/D + c[i+2]/D² + c[i+3]/D³ + c[i+4]/D⁴
    const auto corrected = [&](Ext x, int i) {
        return Store(x + c[i] + c[i + 1] / D + c[i + 2] / (D * D) + c[i + 3] / Cube(D) +
                     c[i + 4] / Fourth(D));
    };
    return {corrected(D, j), corrected(h, k)};
}

Ext VolumeRatio(SpeciesCode sp, const CoefficientBlock& c, Age a) {
    if (sp == 8) return c[13] * Ln(a) + c[12];
    return c[9] * Ln(a) + c[8];
}

Ext PineVolumeRatio(const CoefficientBlock& c, Age a) {
    return (c[49] * static_cast<Ext>(a) + c[50]) / 100;
}

Ext PineHbkTerm(const CoefficientBlock& c, SiteIndex s, Ext v) {
    return c[41] * Pow(s, c[42]) + (c[43] * Pow(s, c[44]) + 1) * v;
}

Ext CoefficientCurve(const CoefficientBlock& c, int k, Anchor anchor, SiteIndex s, Age a,
                     double shift) {
    const Ext S = s;
    double y, i;
    if (anchor == Anchor::kLinear) {
        y = Store(c[k] * S + c[k + 1]);
        i = Store(c[k + 2] * S + c[k + 3]);
    } else {
        y = LogLinear(c[k], c[k + 1], s);
        i = LogLinear(c[k + 2], c[k + 3], s);
    }
    if (y <= 0) return 0;
    const double b = LogLinear(c[k + 4], c[k + 5], s);
    // The shift moves anchor and age together: with shift 5 and age 70 the curve is anchored at 55
    // and read at 75, still 20 years past the anchor.
    return AnchoredCurve(50 + static_cast<Ext>(shift), y, i, b, a + static_cast<Ext>(shift));
}

Ext ConstantSiteCurve(Ext b, Ext q, Ext m, Ext e, Ext age) {
    // Rate and curve must use the same stored shape, so it is rounded once before both.
    const double shape = Store(b);
    return SiteCurve(shape, SiteRate(shape, q), Store(m), e, age);
}

}  // namespace vovazed
