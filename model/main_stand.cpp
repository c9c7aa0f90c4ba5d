// Main stand: mean diameter, stem number, basal area, HBK volume.
//
// Species with a volume equation take the main stand as whole minus secondary stand; coppice
// oak, coppice hornbeam and alder have curves on their block; the species without a block
// have curves with constants of their own.
#include "model/stand.h"

namespace vovazed {

namespace {

// Age shift of the main-stand curves of coppice oak (7) and coppice hornbeam (9).
double MainStandShift(SpeciesCode sp, SiteIndex s) {
    // Both shifts fall as the site index rises and change sign a little above 20: code 7 gets
    // 13.28 - 13.2 = 0.08 at site index 20 and 13.28 - 19.8 = -6.52 at 30. Other codes get 0,
    // which lets CalcN_HP send code 10 through the same call as 7 and 9.
    const Ext S = s;
    if (sp == 7) return Store(13.28L - 0.66L * S);
    if (sp == 9) return Store(23.228L - 1.1488L * S);
    return 0;
}

}  // namespace

// The codes in the switch read their diameter from a curve and must not derive it from basal area
// and stem number: for 5, 11, 12 and 13 CalcN_HP is computed from this diameter, for 7, 9 and 10
// CalcG_HP is, and a call back would never end. The result has no stocking level in its key, so it
// may not depend on one.
double GrowthModel::CalcDS_HP(SpeciesCode sp, SiteIndex s, Age a) const {
    return Real(KeyOf(ModelFunction::kDS_HP, sp, s, a), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        if (HasVolumeEquation(sp)) {
            // Quadratic mean diameter at stocking level 2, less the correction w.
            const double g = CalcG_HP(sp, s, a, 2.0);
            const std::int32_t n = CalcN_HP(sp, s, a, 2.0);
            // A fault or bad value in either call arrives here as 0, and the mean diameter divides
            // by the stem number.
            if (g <= 0 || n <= 0) return 0;
            const double d = Store(QuadraticMeanDiameter(g, n));
            if (d <= 0) return 0;
            // CalcG_PP works the other way round and adds the correction to a diameter before it
            // forms a basal area, so both must keep the same sign convention.
            return static_cast<Ext>(d) - DiameterCorrection(sp, c, d);
        }
        switch (sp) {
            case 7:
            case 9:
            case 10:
                // The number selects the curve within the species' block: 25 for the diameter, 31
                // for the HBK volume, 37 for the volume of the mean tree.
                return CoefficientCurve(c, 25, Anchor::kLinear, s, a);
            case 5:
                // The arguments are shape, scale, level, offset and age. At site index 20 the
                // scale is 50.05 - 3.46 = 46.59 and the level 681.69 - 23.59 + 22.04 = 680.14.
                return ConstantSiteCurve(1.3143L, 1001.09087L / S - 3.46200531L,
                                         681.68501L - 1.179415L * S + 0.0550963L * Squared(s), -1,
                                         a);
            case 11:
                return ConstantSiteCurve(6.71841215L / S + 1.01711068L,
                                         60.7150167L / S + 8.4598445L,
                                         0.000215828303L * Pow(S, 4.5517683L) + 18.491286L, 0, a);
            case 12:
                return ConstantSiteCurve(
                    2.19237771L / S + 0.973777691L, 116.285776L / S - 3.64985997L,
                    47.6385778L * Exp(0.105238051L * Pow(S, 1.5027863L)) - 219.08455L, 0, a);
            case 13:
                return ConstantSiteCurve(
                    80.8866925L * Pow(S, -1.68176705L) + 1.15204465L,
                    60.6885287L * Pow(S, -0.624951145L) - 5.2917831L,
                    42.51845L - 6.168703L * S + 0.4177563L * Squared(s) - 0.00428651L * Cube(S), 0,
                    a);
            default:
                return 0;
        }
    });
}

std::int32_t GrowthModel::CalcN_HP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Integer(KeyOf(ModelFunction::kN_HP, sp, s, a, l), [&]() -> std::int64_t {
        if (BadArguments(s, a)) return 0;
        // CalcN_PP is the whole stand's number now less its number five years on, so this
        // difference comes to the later number: 1000 now and 900 then give 100 secondary and 900
        // main stems. Had the number grown, the secondary stand would be held at 0 and the main
        // stand would equal the whole.
        if (HasVolumeEquation(sp))
            return static_cast<std::int64_t>(CalcN_ZP(sp, s, a, l)) - CalcN_PP(sp, s, a, l);
        switch (sp) {
            case 5:
            case 11:
            case 12:
            case 13: {
                const double g = CalcG_HP(sp, s, a, l);
                const double d = CalcDS_HP(sp, s, a);
                if (g <= 0 || d <= 0) return 0;
                // Solves g = n * pi * (d / 200)² for n, with d in cm and g in m². For g = 30 and d
                // = 20 that is 1200000 / (3.1416 * 400) = 954.9, rounded to 955.
                return Round(Div(40000 * static_cast<Ext>(g), kPi * (static_cast<Ext>(d) * d)));
            }
            case 7:
            case 9:
            case 10: {
                // HBK volume over the volume of the mean tree.
                const double v = CalcV_HBK_HP(sp, s, a, l);
                // The age shift has to match the one CalcV_HBK_HP applies for the same species, or
                // the total and the single tree would belong to different ages.
                const Ext y =
                    CoefficientCurve(C(sp), 37, Anchor::kLogLinear, s, a, MainStandShift(sp, s));
                return Round(Div(v, y));
            }
            default:
                return 0;
        }
    });
}

double GrowthModel::CalcG_HP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kG_HP, sp, s, a, l), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const Ext S = s;
        if (HasVolumeEquation(sp))
            return static_cast<Ext>(CalcG_ZP(sp, s, a, l)) - CalcG_PP(sp, s, a, l);
        switch (sp) {
            case 5:
                // The stocking level plays no part. Site index 20 at age 100 gives 39.92 + 12.49 -
                // 24.58 + 11.77 = 39.6; site index 10 at age 5 gives about -4.1, which the frame
                // turns into 0, and CalcN_HP then returns 0 as well.
                return 8.66928715L * Ln(a) + 0.124879432L * a - 24.5817202L + 0.588503146L * S;
            case 7:
            case 9:
            case 10: {
                // The stem number of these codes comes from volumes, not from basal area, so this
                // call does not lead back here.
                const std::int32_t n = CalcN_HP(sp, s, a, l);
                const double d = CalcDS_HP(sp, s, a);
                return BasalArea(n, d);
            }
            case 11:
                return ConstantSiteCurve(11.7719724L / S + 0.812012665L,
                                         138.552992L / S - 4.98195153L,
                                         0.014945464L * Pow(S, 2.717029L) + 16.2132269L, 0, a);
            case 12:
                return ConstantSiteCurve(0.0164403419L * S + 1.45581164L,
                                         58.5661677L / S + 1.57708448L,
                                         290.361161L * Pow(S, 0.0383852079L) - 295.098816L, 0, a);
            case 13:
                return ConstantSiteCurve(12533.9903L * Pow(S, -3.69814205L) + 1.42103374L,
                                         5471.65892L * Pow(S, -2.52472508L) + 0.445920241L,
                                         8.17340094L * S - 68.5897185L - 0.111649635L * Squared(s),
                                         0, a);
            default:
                return 0;
        }
    });
}

double GrowthModel::CalcV_HBK_HP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const {
    return Real(KeyOf(ModelFunction::kV_HBK_HP, sp, s, a, l), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        switch (sp) {
            case 7:
            case 9:
                return CoefficientCurve(C(sp), 31, Anchor::kLogLinear, s, a, MainStandShift(sp, s));
            case 10:
                return CoefficientCurve(C(sp), 31, Anchor::kLinear, s, a);
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 8:
            case 11:
            case 12:
            case 13:
                // For 7, 9 and 10 the subtraction runs in CalcV_HBK_PP instead, which calls this
                // function; a code moved between the two groups must be moved in both places.
                return static_cast<Ext>(CalcV_HBK_ZP(sp, s, a, l)) - CalcV_HBK_PP(sp, s, a, l);
            default:
                return 0;
        }
    });
}

}  // namespace vovazed
