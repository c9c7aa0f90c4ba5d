// Whole stand: KSK, SSK and HBK volumes and the form factor of the HBK volume.
#include "model/stand.h"

namespace vovazed {

// Volume as a curve in age whose terms depend on species and site index alone, times the stocking
// factor f. The stocking level therefore only scales the result and never changes the curve's
// form. Species without a case here give 0.
double GrowthModel::CalcV_KSK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kV_KSK_ZP, sp, s, a, l), [&]() -> Ext {
        // The stocking factor is formed for every argument, before the checks.
        const double hs = CalcHS_ZP(sp, s, a);
        const double f = StockingFactor(sp, l, hs);
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        // b = c[k] exp(c[k+1] S^c[k+2]), the same form for the scale Q.
        const auto expPower = [&](int k) { return c[k] * Exp(c[k + 1] * Pow(S, c[k + 2])); };
        switch (sp) {
            case 1:
            case 2:
            case 3:
            case 6:
            case 8: {
                // Shape, rate, level and offset of the site index.
                const auto [b, k, m, e] =
                    SiteTerms<4>(ModelFunction::kSiteTermsV_KSK_ZP, sp, s, [&] {
                        // This lambda receives its results' key from species and site index only,
                        // so neither the age nor the stocking level may enter the terms formed
                        // here.
                        double b, m, e;
                        Ext q;
                        // The three branches read different stretches of the species'
                        // coefficients. Species 6 takes e from c[32], m from c[33] to c[35], b
                        // from c[36] to c[38] and q from c[39] to c[41]. Its m is a quadratic in
                        // S, while the other two branches use a term in 1 / S.
                        if (sp == 6) {
                            b = Store(expPower(36)), q = expPower(39);
                            m = Store(c[33] + c[34] * S + c[35] * Squared(s)), e = c[32];
                        } else if (sp == 8) {
                            b = Store(expPower(40)), q = expPower(43);
                            m = Store(c[37] + c[38] * S + c[39] / S), e = c[36];
                        } else {
                            b = Store(expPower(35)), q = expPower(38);
                            m = Store(c[32] + c[33] * S + c[34] / S), e = c[31];
                        }
                        // The order must match the binding b, k, m, e above. The second value is
                        // the rate made from b and q, not q itself.
                        return std::array<double, 4>{b, SiteRateOfBlock(b, q), m, e};
                    });
                return SiteCurve(b, k, m, e, a) * f;
            }
            case 4: {
                // Through P at age 100; I enters only through the shape.
                const auto [shape, k,
                            t0] = SiteTerms<3>(ModelFunction::kSiteTermsV_KSK_ZP, sp, s, [&] {
                    // Each value feeds the next: p comes from S, i from p, the shape from i, the
                    // rate k from the shape, and the start value from all but i. Reordering these
                    // lines breaks the chain.
                    const double p = Store(c[33] + c[34] * S);
                    const double i = Store(c[35] + c[36] * p);
                    const double shape = Store(c[37] * Pow(i, c[38]));
                    const double k = Store(Pow(c[39] * Pow(S, c[40]), static_cast<Ext>(shape) - 1));
                    return std::array<double, 3>{shape, k, CurveStart(100, p, shape, k)};
                });
                return GrowthFactor(a, shape, k) * t0 * f;
            }
            default:
                return 0;
        }
    });
}

// Four routes lead to the volume: a corrected mean tree times the stem number, a power of the KSK
// tree volume (species 4), a curve in age alone (11 and 12), and a tree formula of its own (13).
// The curves take no stocking level, so l has no effect on them.
double GrowthModel::CalcV_SSK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kV_SSK_ZP, sp, s, a, l), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        if (HasCorrectedMeanTree(sp)) {
            const auto [n, d, h] = WholeStandMean(sp, s, a, l);
            // The corrections below divide by powers of D, so a zero diameter must leave here.
            if (d <= 0 || h <= 0) return 0;
            const Ext D = d;
            double dc, hc;  // the mean tree corrected for the SSK volume
            // Species 6 reads its diameter correction from c[57] to c[61], species 8 from c[60] to
            // c[64]. The height corrections differ in the last term: species 6 divides by the
            // fourth power of D, species 8 multiplies by D. Both heights use the uncorrected D,
            // not dc.
            if (sp == 6 || sp == 8) {
                const int j = sp == 6 ? 57 : 60;
                dc = Store(D + c[j] + c[j + 1] / D + c[j + 2] / (D * D) + c[j + 3] / Cube(D) +
                           c[j + 4] * D);
                hc = sp == 6 ? Store(h + c[75] + c[76] / D + c[77] / (D * D) + c[78] / Cube(D) +
                                     c[79] / Fourth(D))
                             : Store(h + c[80] + c[81] / D + c[82] / (D * D) + c[83] / Cube(D) +
                                     c[84] * D);
            } else {
                dc = Store(D + c[54] + c[55] * D + c[56] * (D * D));
                hc = sp == 3 ? Store(h + c[70] + c[71] * D + c[72] * (D * D)) : Store(h + c[70]);
            }
            return static_cast<Ext>(TreeVolume(sp, kSSK, dc, hc)) * n;
        }
        switch (sp) {
            case 4: {
                const auto [n, d, h] = WholeStandMean(sp, s, a, l);
                const double v = TreeVolume(sp, kKSK, d, h);
                // The volume is the base of a power with a fitted exponent, so zero and negative
                // values leave before Pow.
                if (v <= 0) return 0;
                return n * c[18] * Pow(v, c[19]);
            }
            case 11:
                // At S = 20 the third argument is about 2479.8 - 3100.3 + 2235.4 - 424.8 = 1190.1.
                return ConstantSiteCurve(
                    9.53786727L / S + 1.07793066L, 104.580032L / S + 8.73414023L,
                    0.30997223L * Cube(S) - 7.750657L * Squared(s) + 111.7704L * S - 424.8232L, 0,
                    a);
            case 12:
                return ConstantSiteCurve(1.732006L, 27.2218636L / S + 5.01431427L,
                                         0.531776991L * Squared(s) + 12.1963333L * S - 48.135933L,
                                         0, a);
            case 13: {
                // Stem number times a poplar tree volume.
                const double d = CalcDS_ZP(sp, s, a);
                const double h = CalcHS_ZP(sp, s, a);
                const std::int32_t n = CalcN_ZP(sp, s, a, l);
                // Both logarithms need positive arguments. A diameter of 0 still passes, since d1
                // is then 1 and its power is 1, but a height of 0 does not.
                if (static_cast<Ext>(d) + 1 <= 0 || h <= 0) return 0;
                const Ext d1 = static_cast<Ext>(d) + 1;
                // With d = 9 and h = 10 both logarithms are 1, so v = 2.3284e-05 * 10^1.8635 *
                // 10^1.2115, about 0.0277. The return line turns that into about 0.0289 for each
                // stem.
                const double v = Store(2.3284e-05L * Pow(d1, 1.8703L - 0.0068L * Log10(d1)) *
                                       Pow(h, 1.1769L + 0.0346L * Log10(h)));
                if (v <= 0) return 0;
                return 1.112395L * Pow(v, 1.017619L) * n;
            }
            default:
                return 0;
        }
    });
}

// Only the corrected mean tree and species 4 depend on the stocking level, through WholeStandMean.
// The other cases are curves of site index and age, with constants written here or read from the
// coefficients starting at index 13.
double GrowthModel::CalcV_HBK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kV_HBK_ZP, sp, s, a, l), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        if (HasCorrectedMeanTree(sp)) {
            const auto [n, d, h] = WholeStandMean(sp, s, a, l);
            if (n <= 0 || d <= 0 || h <= 0) return 0;
            const Tree t = CorrectedMeanTree(sp, c, d, h);
            return static_cast<Ext>(TreeVolume(sp, kHBK, t.d, t.h)) * n;
        }
        switch (sp) {
            case 4: {
                const auto [n, d, h] = WholeStandMean(sp, s, a, l);
                const double v = TreeVolume(sp, kKSK, d, h);
                const double w = Store(PineHbkTerm(c, s, v));
                // The check is on w, the base of the power, and not on v as in CalcV_SSK_ZP.
                if (w <= 0) return 0;
                return c[45] * Pow(w, c[46]) * n;
            }
            case 5:
                // At S = 30 the third argument is about 935.8 - 1350.4 + 1229.1 = 814.6.
                return ConstantSiteCurve(
                    41.4960114L / S + 0.844175059L, 1258.03751L / S - 6.71175297L,
                    935.824L - 45.012192L * S + 1.36567439L * Squared(s), -10, a);
            case 11:
                return ConstantSiteCurve(6.30010423L / S + 1.77767668L,
                                         284.720692L / S + 11.1715656L,
                                         4.85532101L * Pow(S, 1.58156106L) - 37.958861L, -5, a);
            case 12:
                return ConstantSiteCurve(2.392091L, 260.727346L / S - 0.154970656L,
                                         0.583531369L * Pow(S, 1.87471062L) + 81.6966862L, -5, a);
            case 13:
                return ConstantSiteCurve(13.7763482L / S + 0.967743816L,
                                         93.8378081L / S + 0.193621965L,
                                         3178.07L - 602.864L * S + 43.6403L * Squared(s) -
                                             1.35101L * Cube(S) + 0.01701889L * Fourth(S),
                                         -50, a);
            case 7:
                // The last argument falls with the site index: at S = 20 it is 16.36 - 13.4 = 2.96
                // here, and 25.728 - 22.976 = 2.752 for species 9.
                return CoefficientCurve(c, 13, Anchor::kLogLinear, s, a, Store(16.36L - 0.67L * S));
            case 9:
                return CoefficientCurve(c, 13, Anchor::kLogLinear, s, a,
                                        Store(25.728L - 1.1488L * S));
            case 10:
                return CoefficientCurve(c, 13, Anchor::kLinear, s, a);
            default:
                return 0;
        }
    });
}

double GrowthModel::CalcF_HBK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kF_HBK_ZP, sp, s, a, l), [&]() -> Ext {
        // No checks of its own: bad arguments reach it as zero inputs.
        const double h = CalcHS_ZP(sp, s, a);
        const double g = CalcG_ZP(sp, s, a, l);
        const double v = CalcV_HBK_ZP(sp, s, a, l);
        // The form factor is the volume divided by basal area times height: 300 / (30 * 25) = 0.4.
        // All three inputs must be positive, which also keeps the divisor from being zero.
        if (h > 0 && g > 0 && v > 0) return Div(v, static_cast<Ext>(g) * h);
        return 0;
    });
}

}  // namespace vovazed
