// Mean heights of the main and the secondary stand.
//
// Species with a volume equation work backwards from volumes: the mean tree's volume and
// diameter of the stand part give its height through the KSK tree volume equation. Every
// value taken from another function is the one at stocking level 2, so these heights do not
// depend on the stocking level.
#include "model/stand.h"

namespace vovazed {

namespace {

constexpr StockingLevel kLevel2 = 2.0;

}  // namespace

// Height of a tree of KSK volume v and diameter d: the volume equation solved for the
// height (codes 1 to 4), or the secant through two trial heights (oak, beech).
static Ext HeightOfTree(const GrowthModel& m, SpeciesCode sp, const CoefficientBlock& c, Ext v,
                        double d) {
    const Ext d1 = static_cast<Ext>(d) + 1;
    switch (sp) {
        case 1:
        case 2:
        case 3: {
            const int k = sp == 3 ? 78 : 76;
            const Ext u = Div(v, c[k] * Pow(d1, c[k + 1]));
            if (u <= 0) return 0;
            return Pow(u, Div(1, c[k + 2]));
        }
        case 4: {
            const Ext e = c[12] + c[13] * Log10(d1);
            const Ext u = Div(v, c[11] * Pow(d1, e));
            if (u <= 0) return 0;
            return Pow(u, Div(1, c[14]));
        }
        case 6:
        case 8: {
            const double h1 = Store(static_cast<Ext>(d) / 2 + 1);
            const double h0 = Store(static_cast<Ext>(h1) - 1);
            const double v1 = m.TreeVolume(sp, kKSK, d, h1);
            const double v0 = m.TreeVolume(sp, kKSK, d, h0);
            return Div((v - v0) * (static_cast<Ext>(h1) - h0), static_cast<Ext>(v1) - v0) + h0;
        }
        default:
            return 0;
    }
}

double GrowthModel::CalcHS_HP(SpeciesCode sp, SiteIndex s, Age a) const {
    return Real(KeyOf(ModelFunction::kHS_HP, sp, s, a), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        const Ext A = a;
        if (HasVolumeEquation(sp)) {
            // Volume of the main stand's mean tree: KSK volume of the stand less that of the
            // secondary stand, over the stem number of the main stand (the whole stand five
            // years on).
            const double v = CalcV_KSK_ZP(sp, s, a, kLevel2);
            const std::int32_t np = CalcN_PP(sp, s, a, kLevel2);
            const double vz = TreeVolume(sp, kKSK, CalcDS_ZP(sp, s, a), CalcHS_ZP(sp, s, a));
            std::int64_t nh;
            Ext vm;
            if (sp == 4) {
                const Ext vp = np * static_cast<Ext>(vz) * PineVolumeRatio(c, a);
                nh = CalcN_ZP(sp, s, FiveYearsOn(a), kLevel2);
                if (nh <= 0) return 0;
                vm = (v - vp) / nh;
            } else {
                const std::int32_t vp =
                    ToInt32(Round(np * static_cast<Ext>(vz) * VolumeRatio(sp, c, a)));
                nh = CalcN_ZP(sp, s, FiveYearsOn(a), kLevel2);
                if (nh <= 0) return 0;
                vm = static_cast<Ext>(Round(v - static_cast<Ext>(vp))) / nh;
            }
            const double d = CalcDS_HP(sp, s, a);
            // Without a mean diameter there is no tree to invert: the height would be absurd.
            if (d <= 0) return 0;
            return HeightOfTree(*this, sp, C(sp), vm, d);
        }
        switch (sp) {
            case 5: {
                const double p1 = Store(Pow(A, -0.924709146L));
                const double p2 = Store(Pow(A, -1.06686668L));
                const double p3 = Store(Pow(S, -0.235293034L));
                return CalcHS_ZP(sp, s, a) *
                       (0.894841343L - 19.8324776L * p1 + 32.9272303L * p2 + 0.350418474L * p3);
            }
            case 7:
            case 9:
            case 10:
                return CoefficientCurve(c, 19, Anchor::kLinear, s, a);
            case 11:
                return CalcHS_ZP(sp, s, a) * (88.8921735L * Pow(A, -2.19648185L) + 1.00422983L);
            case 12:
                return CalcHS_ZP(sp, s, a) * (55.5134123L * Pow(A, -2.8813767L) + 1.02886101L);
            case 13:
                return CalcHS_ZP(sp, s, a) *
                       (1.44762568e11L * Pow(A, -4.73357604L) * Pow(S, -6.25594872L) +
                        0.974861896L + 1.26956737L / A + 0.950710698L / Squared(a));
            default:
                return 0;
        }
    });
}

double GrowthModel::CalcHS_PP(SpeciesCode sp, SiteIndex s, Age a) const {
    return Real(KeyOf(ModelFunction::kHS_PP, sp, s, a), [&]() -> Ext {
        if (BadArguments(s, a)) return 0;
        const CoefficientBlock& c = C(sp);
        const Ext S = s;
        const Ext A = a;
        if (HasVolumeEquation(sp)) {
            const double vz = TreeVolume(sp, kKSK, CalcDS_ZP(sp, s, a), CalcHS_ZP(sp, s, a));
            if (sp == 4) {
                const Ext q = PineVolumeRatio(c, a);
                const double d = CalcDS_PP(sp, s, a);
                if (vz <= 0 || q <= 0 || d <= 0) return 0;
                return HeightOfTree(*this, sp, c, vz * q, d);
            }
            const Ext v = vz * VolumeRatio(sp, c, a);
            const double d = CalcDS_PP(sp, s, a);
            if (v <= 0 || d <= 0) return 0;
            return HeightOfTree(*this, sp, c, v, d);
        }
        switch (sp) {
            case 5:
                return ConstantSiteCurve(
                    12.3785813L / S + 1.80421161L, 706.984076L / S + 6.88343962L,
                    31.342785L - 0.4549854L * S + 0.024619218L * Squared(s), 0, a);
            case 7:
            case 9:
            case 10:
                return CoefficientCurve(c, 43, Anchor::kLinear, s, a);
            case 11: {
                // Height sum of the whole stand less that of the main stand, per secondary tree.
                const std::int32_t np = CalcN_PP(sp, s, a, kLevel2);
                if (np <= 0) return 0;
                const Ext whole =
                    CalcN_ZP(sp, s, a, kLevel2) * static_cast<Ext>(CalcHS_ZP(sp, s, a));
                const Ext main =
                    CalcN_HP(sp, s, a, kLevel2) * static_cast<Ext>(CalcHS_HP(sp, s, a));
                return (whole - main) / np;
            }
            case 12:
                return CalcHS_ZP(sp, s, a) * (0.85640569L + 8.8218058e-5L * A);
            case 13:
                return CalcHS_ZP(sp, s, a) *
                       (0.974572221L - 0.0151018009L * A + 0.00051148485L * Squared(a) -
                        4.8915823e-6L * Cube(A));
            default:
                return 0;
        }
    });
}

}  // namespace vovazed
