// Whole stand: mean diameter, stem number, basal area.
//
// Species with a coefficient block model the diameter and derive the stem number from the
// KSK volume; the others build the whole stand from the main stand (stem number five years
// earlier) and the secondary stand.
#include "model/stand.h"

namespace vovazed {

double GrowthModel::CalcDS_ZP(SpeciesCode sp, SiteIndex s, Age a) const {
    return Real(KeyOf(ModelFunction::kDS_ZP, sp, s, a), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        switch (sp) {
            case 1:
            case 2:
            case 3:
            case 6:
            case 8: {
                // Site curve on the block, offset -1; shape, rate and level of the site index.
                const auto [b, k, m] = SiteTerms<3>(ModelFunction::kSiteTermsDS_ZP, sp, s, [&] {
                    double b, m;
                    Ext q;
                    if (sp == 1 || sp == 2) {
                        b = Store(c[24] + c[25] / S), q = c[26] + c[27] / S;
                        m = Store(c[28] + c[29] * S + c[30] / S);
                    } else if (sp == 3) {
                        b = Store(c[24] + c[25] / S), q = c[26] + c[27] / S;
                        m = Store(c[28] + c[29] * S + c[30] * Squared(s));
                    } else if (sp == 6) {
                        b = Store(c[25] + c[26] / S), q = c[27] + c[28] / S;
                        m = Store(c[29] + c[30] * S + c[31] * Squared(s));
                    } else {
                        b = Store(c[29] + c[30] / S), q = c[31] + c[32] / S;
                        m = Store(c[33] * Exp(c[34] * Pow(S, c[35])));
                    }
                    return std::array<double, 3>{b, SiteRateOfBlock(b, q), m};
                });
                return SiteCurve(b, k, m, -1, a);
            }
            case 4: {
                // Anchored at age 100: shape, rate and start value of the site index.
                const auto [b, k, t0] = SiteTerms<3>(ModelFunction::kSiteTermsDS_ZP, sp, s, [&] {
                    const double p = Store(c[5] * S + c[6]);
                    const double i = Store(c[7] * p + c[8]);
                    const double b = Store(c[9] * Pow(p, c[10]));
                    const double k = AnchoredRate(100, p, i, b);
                    return std::array<double, 3>{b, k, CurveStart(100, p, b, k)};
                });
                return GrowthFactor(a, b, k) * t0;
            }
            case 11: {
                // X is a basal area; the diameter follows with the stem number.
                const double x = Store(ConstantSiteCurve(
                    14.5449461L / S + 1.18347145L, 129.445409L / S - 0.590074062L,
                    6.5782658L + 1.28106173L * S + 0.0150960085L * Squared(s), 0, a));
                const std::int32_t n = CalcN_ZP(sp, s, a, 2.0);
                if (x <= 0 || n <= 0) return 0;
                return QuadraticMeanDiameter(x, n);
            }
            case 5:
            case 7:
            case 9:
            case 10:
            case 12:
            case 13: {
                const double g = CalcG_ZP(sp, s, a, 2.0);
                const std::int32_t n = CalcN_ZP(sp, s, a, 2.0);
                if (g <= 0 || n <= 0) return 0;
                return QuadraticMeanDiameter(g, n);
            }
            default:
                return 0;
        }
    });
}

std::int32_t GrowthModel::CalcN_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Integer(KeyOf(ModelFunction::kN_ZP, sp, s, a, l), [&]() -> std::int64_t {
        if (BadArguments(s, a)) return 0;
        if (HasVolumeEquation(sp)) {
            // KSK volume of the stand over the volume of its mean tree.
            const double d = CalcDS_ZP(sp, s, a);
            const double h = CalcHS_ZP(sp, s, a);
            const double w = CalcV_KSK_ZP(sp, s, a, l);
            double v = TreeVolume(sp, kKSK, d, h);
            // A mean tree that rounds to 0.00 m³ counts as none.
            if (static_cast<Ext>(Round(100 * static_cast<Ext>(v))) / 100 < 0.01L) v = 0;
            if (w <= 0 || v <= 0) return 0;
            return Round(Div(w, v));
        }
        if (IsOneOf(sp, {5, 7, 9, 10, 11, 12, 13})) {
            // The main stand of five years earlier.
            if (a - 5 <= 0) return 0;
            return CalcN_HP(sp, s, a - 5, l);
        }
        return 0;
    });
}

double GrowthModel::CalcG_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kG_ZP, sp, s, a, l), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        if (HasVolumeEquation(sp)) {
            const double d = CalcDS_ZP(sp, s, a);
            const double w = d > 0 ? DiameterCorrection(sp, c, d) : 0.0;
            const std::int32_t n = CalcN_ZP(sp, s, a, l);
            if (d <= 0 || n <= 0) return 0;
            return BasalArea(n, static_cast<Ext>(d) + w);
        }
        switch (sp) {
            case 5:
            case 7:
            case 9:
            case 10:
            case 13:
                return static_cast<Ext>(CalcG_HP(sp, s, a, l)) + CalcG_PP(sp, s, a, l);
            case 11: {
                const std::int32_t n = CalcN_ZP(sp, s, a, 2.0);
                const double d = CalcDS_ZP(sp, s, a);
                return BasalArea(n, d);
            }
            case 12:
                return ConstantSiteCurve(2.064777L, 82.9457178L / S + 0.28420014L,
                                         6.55523412L * Pow(S, 0.589081022L) - 11.6116211L, 0, a);
            default:
                return 0;
        }
    });
}

GrowthModel::StandMean GrowthModel::WholeStandMean(SpeciesCode sp, SiteIndex s, Age a,
                                                   StockingLevel l) const {
    const std::int32_t n = CalcN_ZP(sp, s, a, l);
    const double d = CalcDS_ZP(sp, s, a);
    return {n, d, CalcHS_ZP(sp, s, a)};
}

}  // namespace vovazed
