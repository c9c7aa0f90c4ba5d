// Whole stand: mean height (the height curve of the model) and top height.
#include "model/frame.h"

namespace vovazed {

// Mean height as a growth factor for the age times a start value for the site index. The stocking
// level is no argument, so the height is the same at each level, and the stem number and volume
// formulas can build on it.
double GrowthModel::CalcHS_ZP(SpeciesCode sp, SiteIndex s, Age a) const {
    return Real(KeyOf(ModelFunction::kHS_ZP, sp, s, a), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        // Unknown codes must leave here: the switch below has no default, and shape, rate and
        // reference age would stay 0.
        if (sp < 1 || sp > 13) return 0;
        // Every branch is a curve through the site index S at the reference age R; its shape,
        // rate and start value are the same for every age.
        const auto [b, k, t0] = SiteTerms<3>(ModelFunction::kSiteTermsHS_ZP, sp, s, [&] {
            const CoefficientBlock& c = C(sp);
            const Ext S = s;
            // The ages set below must match SiteIndexReferenceAge, since the start value makes the
            // height at age r equal S.
            Ext r = 0;
            double b = 0, k = 0;
            switch (sp) {
                case 1:
                case 2:
                case 3:
                case 6:
                case 8:
                    r = 100;
                    b = Store(c[1] + Div(c[2], S));
                    // The third argument is the height increment at the reference age, here linear
                    // in S.
                    k = AnchoredRate(r, S, c[3] + c[4] * S, b);
                    break;
                case 4: {
                    r = 100;
                    const double p = Store(c[1] + c[2] * S);
                    // Pine's shape is a power of its increment p, so p has to be computed first.
                    b = Store(c[3] * Pow(p, c[4]));
                    k = AnchoredRate(r, S, p, b);
                    break;
                }
                case 7:
                case 9:
                case 10: {
                    r = 50;
                    b = LogLinear(c[5], c[6], s);
                    const double p = Store(c[3] * S + c[4]);
                    k = AnchoredRate(r, S, p, b);
                    break;
                }
                case 5:
                    r = 100;
                    b = Store(34.6107938L / S + 1.04909176L);
                    // Species 5, 11, 12 and 13 use constants instead of block coefficients, and
                    // get the rate from the shape and a term falling with S.
                    k = SiteRate(b, 919.533282L / S - 1.36932455L);
                    break;
                case 11:
                    r = 50;
                    b = Store(3.31689269L / S + 1.58960083L);
                    k = SiteRate(b, 86.2650318L / S + 7.38084886L);
                    break;
                case 12:
                    r = 50;
                    b = 1.775763;
                    k = SiteRate(b, 86.8832415L / S + 0.323789854L);
                    break;
                case 13:
                    r = 30;
                    b = Store(27.1995696L / S + 0.786378701L);
                    // This term turns negative from S = 68 upwards; at the catalogue's maximum of
                    // 32 it is about 2.40.
                    k = SiteRate(b, 145.244634L / S - 2.13754413L);
                    break;
            }
            return std::array<double, 3>{b, k, CurveStart(r, S, b, k)};
        });
        // Age enters only here, which is why the three terms can be shared between ages.
        return GrowthFactor(a, b, k) * t0;
    });
}

// Top height is the mean height plus a surcharge p * h^q * exp(u * h), for the six codes with a
// volume equation; others give 0.
double GrowthModel::CalcHH_ZP(SpeciesCode sp, SiteIndex s, Age a) const {
    return Real(KeyOf(ModelFunction::kHH_ZP, sp, s, a), [&]() -> Ext {
        if (sp != 1 && sp != 2 && sp != 3 && sp != 4 && sp != 6 && sp != 8) return 0;
        if (BadArguments(s, a)) return 0;
        const double h = CalcHS_ZP(sp, s, a);
        // Without a mean height there is no stand to top, and the power of h below needs h > 0.
        if (h <= 0) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        double p, q, u;
        if (sp == 4) {
            // Pine keeps its three constants at c[53] because its c[5] to c[10] already serve the
            // diameter curve in CalcDS_ZP.
            p = c[53], q = c[54], u = c[55];
        } else if (sp == 8) {
            // Only beech lets the surcharge depend on S directly; for the others S acts through h
            // alone.
            p = Store(c[5] + c[6] * S + c[7] * Squared(s));
            q = Store(c[8] + c[9] * S);
            u = Store(c[10] + c[11] * S);
        } else {
            p = c[5], q = c[6], u = c[7];
        }
        return h + p * Pow(h, q) * Exp(u * h);
    });
}

}  // namespace vovazed
