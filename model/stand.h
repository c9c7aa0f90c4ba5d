// Internal to the model: pieces the stand formulas of several stand parts share.
#pragma once

#include <limits>

#include "model/frame.h"

namespace vovazed {

inline bool IsOneOf(SpeciesCode sp, std::initializer_list<int> codes) {
    for (int code : codes)
        if (sp == code) return true;
    return false;
}

// The species with a tree volume equation of their own and a growth curve for the diameter.
inline bool HasVolumeEquation(SpeciesCode sp) {
    return IsOneOf(sp, {1, 2, 3, 4, 6, 8});
}
// The same without pine, whose mean tree needs no correction.
inline bool HasCorrectedMeanTree(SpeciesCode sp) {
    return IsOneOf(sp, {1, 2, 3, 6, 8});
}

// The age five years on; an age past the integer range is a fault, not a wrap.
inline Age FiveYearsOn(Age a) {
    if (a > std::numeric_limits<Age>::max() - 5) Fault();
    return a + 5;
}

// x^3 and x^4 go through exp and ln; x^2 is a product.
inline Ext Cube(Ext x) {
    return Pow(x, 3);
}
inline Ext Fourth(Ext x) {
    return Pow(x, 4);
}

// Basal area (m²) of n trees of diameter d (cm).
inline Ext BasalArea(Ext n, Ext d) {
    return n * kPi * (d * d) / 40000;
}
// Diameter of the tree of mean basal area of g m² over n trees.
inline Ext QuadraticMeanDiameter(Ext g, Ext n) {
    return Sqrt(Div(40000 * g, kPi * n));
}

// Diameter correction w(D): the quadratic mean diameter of a stand is its mean diameter D
// plus w(D). Needs D > 0.
double DiameterCorrection(SpeciesCode sp, const CoefficientBlock& c, double d);

// Mean tree of the whole stand corrected for the HBK volume (and the secondary stand's
// volume): both 0 when D <= 0.
struct Tree {
    double d = 0;
    double h = 0;
};
Tree CorrectedMeanTree(SpeciesCode sp, const CoefficientBlock& c, double d, double h);

// Ratio of the secondary stand's mean-tree volume to the whole stand's (codes 1, 2, 3, 6, 8).
Ext VolumeRatio(SpeciesCode sp, const CoefficientBlock& c, Age a);
// Pine's ratio of the same volumes: (c[49] * A + c[50]) / 100.
Ext PineVolumeRatio(const CoefficientBlock& c, Age a);

// Pine's HBK conversion of a KSK mean-tree volume v: c[41] S^c[42] + (c[43] S^c[44] + 1) v.
Ext PineHbkTerm(const CoefficientBlock& c, SiteIndex s, Ext v);

// Curve on six consecutive coefficients c[k] .. c[k+5], anchored at age 50 + shift: value Y
// and increment I either linear in S (c[k] S + c[k+1], c[k+2] S + c[k+3]) or powers of ten
// linear in log10 S, shape b = 10^(c[k+4] log10 S + c[k+5]); evaluated at A + shift.
// No value where Y <= 0.
enum class Anchor { kLinear, kLogLinear };
Ext CoefficientCurve(const CoefficientBlock& c, int k, Anchor anchor, SiteIndex s, Age a,
                     double shift = 0);

// Site curve whose shape, scale and level are closed formulas in S (species without a
// block): K = b / Q^(1-b), value exp(A^(1-b) K / (1-b)) M + e.
Ext ConstantSiteCurve(Ext b, Ext q, Ext m, Ext e, Ext age);

}  // namespace vovazed
