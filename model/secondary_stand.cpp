// Secondary stand: the part of the stand that leaves it within five years.
//
// Species with a volume equation look five years ahead and describe the secondary stand by
// ratios to the whole stand of the same age; the others look five years back, at what the
// main stand lost.
#include "model/stand.h"

namespace vovazed {

// Three routes lead to the diameter: a ratio to the whole stand's diameter, a curve, or basal area
// and stem number. The last is open only to codes whose CalcG_PP does not itself ask for this
// diameter.
double GrowthModel::CalcDS_PP(SpeciesCode sp, SiteIndex s, Age a) const {
    return Real(KeyOf(ModelFunction::kDS_PP, sp, s, a), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        if (HasCorrectedMeanTree(sp)) {
            // Whole-stand mean diameter times the diameter ratio r(x).
            const Ext x = VolumeRatio(sp, c, a);
            // Code 8 keeps the three ratio coefficients in slots 16 to 18, the others in 12 to 14.
            const int k = sp == 8 ? 16 : 12;
            // The logarithm needs a positive ratio; without one the diameter becomes 0.
            const Ext r = x > 0 ? c[k] + c[k + 1] * x + c[k + 2] * Ln(x) : 0;
            const double d = CalcDS_ZP(sp, s, a);
            return d * r;
        }
        switch (sp) {
            case 4:
                // The linear term in age is a percentage of the whole stand's diameter, hence the
                // division by 100.
                return CalcDS_ZP(sp, s, a) * (c[51] * static_cast<Ext>(a) + c[52]) / 100;
            case 5:
            case 11: {
                // The diameter carries no stocking level, so both values are taken at the fixed
                // level 2, as in CalcDS_HP.
                const double g = CalcG_PP(sp, s, a, 2.0);
                const std::int32_t n = CalcN_PP(sp, s, a, 2.0);
                if (g <= 0 || n <= 0) return 0;
                return QuadraticMeanDiameter(g, n);
            }
            case 7:
            case 9:
            case 10:
                return CoefficientCurve(c, 49, Anchor::kLinear, s, a);
            case 12: {
                const double d = CalcDS_ZP(sp, s, a);
                // The share of the whole stand's diameter shrinks with age: at 100 it is 0.858 -
                // 0.373, about 0.49.
                return (0.858455988L - 0.00559502383L * Pow(a, 0.91177741L)) * d;
            }
            case 13:
                return ConstantSiteCurve(11.697621L * Pow(S, -0.103938137L) - 6.48756548L,
                                         31.1387384L - 12.2679825L * Pow(S, 0.224775511L),
                                         0.0121699911L * Pow(S, 2.40163706L) + 9.67859668L, 0, a);
            default:
                return 0;
        }
    });
}

std::int32_t GrowthModel::CalcN_PP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Integer(KeyOf(ModelFunction::kN_PP, sp, s, a, l), [&]() -> std::int64_t {
        if (BadArguments(s, a)) return 0;
        // The stems that disappear within the next five years: 1000 now and 900 then give 100. If
        // the later number is higher, the frame returns 0.
        if (HasVolumeEquation(sp))
            return static_cast<std::int64_t>(CalcN_ZP(sp, s, a, l)) -
                   CalcN_ZP(sp, s, FiveYearsOn(a), l);
        // Below age 10 the earlier main stand has an age under 5 and counts as 0, so the
        // difference cannot be positive and the result is 0.
        if (IsOneOf(sp, {5, 11, 12, 13}))
            return static_cast<std::int64_t>(CalcN_HP(sp, s, a - 5, l)) - CalcN_HP(sp, s, a, l);
        if (IsOneOf(sp, {7, 9, 10}))
            return static_cast<std::int64_t>(CalcN_ZP(sp, s, a, l)) - CalcN_HP(sp, s, a, l);
        return 0;
    });
}

double GrowthModel::CalcG_PP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kG_PP, sp, s, a, l), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const Ext S = s;
        if (HasCorrectedMeanTree(sp)) {
            const double d = CalcDS_PP(sp, s, a);
            // The correction is asked for only with a positive diameter, the same condition
            // CalcDS_HP keeps. It is added because the basal area needs the quadratic mean
            // diameter.
            const double w = d > 0 ? DiameterCorrection(sp, C(sp), d) : 0.0;
            const std::int32_t n = CalcN_PP(sp, s, a, l);
            return BasalArea(n, static_cast<Ext>(d) + w);
        }
        switch (sp) {
            case 4:
            case 7:
            case 9:
            case 10:
            case 13: {
                const std::int32_t n = CalcN_PP(sp, s, a, l);
                const double d = CalcDS_PP(sp, s, a);
                return BasalArea(n, d);
            }
            // Code 5 cannot use stem number times mean tree here, because CalcDS_PP derives its
            // diameter from this basal area.
            case 5: {
                // Age 5 passes BadArguments, but the earlier point of the curve would then lie at
                // age 0.
                if (a - 5 <= 0) return 0;
                const auto y = [&](Age t) {
                    return ConstantSiteCurve(
                        54.4538161L / S + 1.08842386L, 1719.70843L / S - 13.2843201L,
                        13.4505558L * S - 255.083329L - 0.124266829L * Squared(s), -1, t);
                };
                // The offset of -1 is in both terms and cancels, apart from rounding. From age 6
                // to 9 this can be positive while CalcN_PP is 0; CalcDS_PP then returns 0 through
                // its check on the stem number.
                return y(a) - y(a - 5);
            }
            case 11:
            case 12:
                // The main stand's basal area has a curve of its own for these codes, so CalcG_HP
                // does not call back.
                return static_cast<Ext>(CalcG_ZP(sp, s, a, l)) - CalcG_HP(sp, s, a, l);
            default:
                return 0;
        }
    });
}

double GrowthModel::CalcV_HBK_PP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kV_HBK_PP, sp, s, a, l), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        if (HasCorrectedMeanTree(sp)) {
            // Stem number times the corrected mean tree's HBK volume times the volume ratio.
            const std::int32_t n = CalcN_PP(sp, s, a, l);
            // Height and diameter are those of the whole stand, not of CalcDS_PP; the smaller size
            // of the departing trees enters only through the ratio x.
            const double h = CalcHS_ZP(sp, s, a);
            const double d = CalcDS_ZP(sp, s, a);
            const Ext x = VolumeRatio(sp, c, a);
            const Tree t = CorrectedMeanTree(sp, c, d, h);
            return static_cast<Ext>(TreeVolume(sp, kHBK, t.d, t.h)) * n * x;
        }
        // Increase of a site curve over the five years that end at age A.
        const auto fiveYearIncrease = [&](Ext b, Ext q, Ext m, Ext e) -> Ext {
            // As in CalcG_PP, age 5 has no earlier point to subtract. A curve that falls over the
            // five years gives a negative increase, which the frame returns as 0.
            if (a - 5 <= 0) return 0;
            const Ext now = ConstantSiteCurve(b, q, m, e, a);
            return now - ConstantSiteCurve(b, q, m, e, a - 5);
        };
        switch (sp) {
            case 4: {
                const std::int32_t n = CalcN_PP(sp, s, a, l);
                const double d = CalcDS_ZP(sp, s, a);
                const double h = CalcHS_ZP(sp, s, a);
                // Code 4 goes from the KSK volume of the whole stand's mean tree to an HBK volume.
                // The ratio is applied before the power is taken; moved behind it, the ratio would
                // have a different effect unless the exponent were 1.
                const Ext q = PineVolumeRatio(c, a);
                const double v = TreeVolume(sp, kKSK, d, h);
                const double u = Store(PineHbkTerm(c, s, v * q));
                // A term that is not positive means no HBK volume, and it must not reach the power
                // below.
                if (u <= 0) return 0;
                return c[45] * Pow(u, c[46]) * n;
            }
            case 5:
                // The offset, here -10, cancels between the two ages, so only shape, scale and
                // level affect the increase.
                return fiveYearIncrease(
                    4.28147508L / S + 2.21136827L, 1911.02151L / S - 6.16200083L,
                    52.099729L * S - 932.12812L - 0.19886883L * Squared(s), -10);
            case 11:
                return fiveYearIncrease(18.7754801L / S + 1.13667298L, 241.970731L / S + 31.28205L,
                                        0.00496554282L * Pow(S, 3.62466356L) - 5.89864142L, 0);
            case 12:
                return fiveYearIncrease(5.12969676L / S + 1.77114605L,
                                        281.875905L / S + 10.9833486L,
                                        0.394867022L * Pow(S, 2.16821636L) - 38.0742403L, 0);
            case 13:
                return fiveYearIncrease(0.376917685L / S + 1.71618763L,
                                        36.7228305L / S + 6.75836857L,
                                        0.0375699596L * Pow(S, 2.68814024L) - 5.8231417L, -5);
            case 7:
            case 9:
            case 10:
                // CalcV_HBK_HP reads these codes from a curve. For the other codes it subtracts
                // this function's result, so using the difference for them would make the two call
                // each other without end.
                return static_cast<Ext>(CalcV_HBK_ZP(sp, s, a, l)) - CalcV_HBK_HP(sp, s, a, l);
            default:
                return 0;
        }
    });
}

}  // namespace vovazed
