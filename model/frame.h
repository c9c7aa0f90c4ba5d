// Internal to the model: the frame around every species formula and the growth-curve forms
// the stand formulas share.
#pragma once

#include <array>
#include <cmath>
#include <limits>

#include "model/arith.h"
#include "model/growth_model.h"

namespace vovazed {

template <class Formula>
double GrowthModel::Real(const EvaluationKey& key, Formula&& formula) const {
    // The cache of this evaluation's caller: a nested scope cannot open within a formula.
    EvaluationCache* const cache = key.Cacheable() ? cache_ : nullptr;
    if (cache != nullptr)
        if (const double* value = cache->Find(key)) return *value;
    ++evaluations_;
    double result = 0.0;
    try {
        const double r = Store(formula());
        result = r > 0 ? r : 0.0;
    } catch (const ModelFault&) {
    }
    if (cache != nullptr) cache->Insert(key, result);
    return result;
}

template <class Formula>
std::int32_t GrowthModel::Integer(const EvaluationKey& key, Formula&& formula) const {
    EvaluationCache* const cache = key.Cacheable() ? cache_ : nullptr;
    if (cache != nullptr)
        if (const double* value = cache->Find(key)) return static_cast<std::int32_t>(*value);
    ++evaluations_;
    std::int32_t result = 0;
    try {
        const std::int64_t n = formula();
        result = n > 0 ? ToInt32(n) : 0;
    } catch (const ModelFault&) {
    }
    if (cache != nullptr) cache->Insert(key, result);
    return result;
}

template <std::size_t N, class Compute>
std::array<double, N> GrowthModel::SiteTerms(ModelFunction f, SpeciesCode sp, SiteIndex s,
                                             Compute&& compute) const {
    if (cache_ == nullptr) return compute();
    EvaluationCache& cache = *cache_;
    // Term i under age i; a NaN as term 0 marks a fault (terms are finite, they are stored).
    const auto key = [&](std::size_t i) {
        return EvaluationKey::Characteristic(f, sp, s, static_cast<Age>(i));
    };
    std::array<double, N> terms;
    if (const double* first = cache.Find(key(0))) {
        if (std::isnan(*first)) Fault();
        terms[0] = *first;
        for (std::size_t i = 1; i < N; ++i) terms[i] = *cache.Find(key(i));
        return terms;
    }
    try {
        terms = compute();
    } catch (const ModelFault&) {
        cache.Insert(key(0), std::numeric_limits<double>::quiet_NaN());
        throw;
    }
    // The others first: whoever finds term 0 finds them all.
    for (std::size_t i = N; i-- > 0;) cache.Insert(key(i), terms[i]);
    return terms;
}

// The keys of the characteristic functions.
inline EvaluationKey KeyOf(ModelFunction f, SpeciesCode sp, SiteIndex s, Age a) {
    return EvaluationKey::Characteristic(f, sp, s, a);
}
inline EvaluationKey KeyOf(ModelFunction f, SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) {
    return EvaluationKey::Characteristic(f, sp, s, a, l);
}

inline bool BadArguments(SiteIndex s, Age a) {
    return s <= 0 || a < 5;
}

// S² and the like are integer products; 64 bits keep them exact for any site index.
inline Ext Squared(SiteIndex s) {
    return static_cast<Ext>(static_cast<std::int64_t>(s) * s);
}

// exp(t^(1-b) * K / (1-b)): the growth factor common to every curve of the model.
inline Ext GrowthFactor(Ext t, double b, double k) {
    const Ext e = 1 - static_cast<Ext>(b);
    return Exp(Div(Pow(t, e) * k, e));
}

// Curve with rate K passing through Y at age R, evaluated at t: its growth factor at t times
// its value at the start.
inline double CurveStart(Ext r, Ext y, double b, double k) {
    return Store(Div(y, GrowthFactor(r, b, k)));
}
inline Ext CurveThrough(Ext r, Ext y, double b, double k, Ext t) {
    const double t0 = CurveStart(r, y, b, k);
    return GrowthFactor(t, b, k) * t0;
}

// Anchored curve: value Y and increment I at the reference age R, shape b.
inline double AnchoredRate(Ext r, Ext y, Ext i, double b) {
    return Store(Div(Pow(r, b) * i, y));
}

inline Ext AnchoredCurve(Ext r, Ext y, Ext i, double b, Ext t) {
    return CurveThrough(r, y, b, AnchoredRate(r, y, i, b), t);
}

// Site curve: shape b, scale Q, level M, offset e; rate K = b / Q^(1-b). The branches on a
// coefficient block form the same rate as b * Q^(b-1).
inline double SiteRate(double b, Ext q) {
    return Store(Div(b, Pow(q, 1 - static_cast<Ext>(b))));
}
inline double SiteRateOfBlock(double b, Ext q) {
    return Store(b * Pow(q, static_cast<Ext>(b) - 1));
}

inline Ext SiteCurve(double b, double k, double m, Ext e, Ext t) {
    return GrowthFactor(t, b, k) * m + e;
}

// A power of ten whose exponent is linear in log10 S: 10^(p * log10 S + q).
inline double LogLinear(double p, double q, SiteIndex s) {
    return Store(Pow10(p * Log10(s) + q));
}

}  // namespace vovazed
