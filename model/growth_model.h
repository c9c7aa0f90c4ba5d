// The growth model: the nineteen characteristic functions of the whole, main and secondary
// stand, the tree volume equation and the stocking factor.
//
// Every characteristic function takes a species code, a site index and an age (some also a
// stocking level) and never fails: bad arguments, a species it does not model, an arithmetic
// fault or a negative value all give 0, and callers compute on with that 0.
//
// Each function reads the coefficient block of its own species straight from the immutable
// table, so a model is reentrant; it only counts its evaluations and holds the cache of the
// computation under way (see ModelCacheScope), so give every thread its own GrowthModel.
#pragma once

#include <array>
#include <cstdint>

#include "model/coefficients.h"
#include "model/evaluation_cache.h"
#include "model/species.h"

namespace vovazed {

// Volume kinds of the tree volume equation.
enum VolumeKind : std::uint8_t { kKSK = 1, kHBK = 4, kSSK = 5 };

// Multiplier of the whole-stand KSK volume for a stocking level; 1 below a height of 0.01 m.
double StockingFactor(SpeciesCode species, StockingLevel level, double height);

// Fills the working block for a species: clears all 137 slots, then copies the species'
// block (code 2 takes code 1's); codes without a block leave zeros.
void LoadSpeciesCoefficients(CoefficientBlock& block, SpeciesCode species,
                             const CoefficientTable& table = CoefficientTable::BuiltIn());

class GrowthModel {
  public:
    explicit GrowthModel(const CoefficientTable& table = CoefficientTable::BuiltIn());
    // A copy has no cache attached: the scope that attached one restores only its own model.
    GrowthModel(const GrowthModel& other)
        : table_(other.table_), evaluations_(other.evaluations_) {}
    GrowthModel& operator=(const GrowthModel& other) {
        table_ = other.table_;
        evaluations_ = other.evaluations_;
        return *this;
    }

    const CoefficientTable& Table() const { return table_; }

    // Whole stand (ZP)
    double CalcHH_ZP(SpeciesCode sp, SiteIndex s, Age a) const;
    double CalcHS_ZP(SpeciesCode sp, SiteIndex s, Age a) const;
    double CalcDS_ZP(SpeciesCode sp, SiteIndex s, Age a) const;
    std::int32_t CalcN_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcG_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcV_KSK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcV_SSK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcV_HBK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcF_HBK_ZP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;

    // Main stand (HP)
    double CalcHS_HP(SpeciesCode sp, SiteIndex s, Age a) const;
    double CalcDS_HP(SpeciesCode sp, SiteIndex s, Age a) const;
    std::int32_t CalcN_HP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcG_HP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcV_HBK_HP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;

    // Secondary stand (PP)
    double CalcHS_PP(SpeciesCode sp, SiteIndex s, Age a) const;
    double CalcDS_PP(SpeciesCode sp, SiteIndex s, Age a) const;
    std::int32_t CalcN_PP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcG_PP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;
    double CalcV_HBK_PP(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;

    // Volume of one tree of diameter d (cm) and height h (m); unit Objem.
    double TreeVolume(SpeciesCode sp, std::uint8_t kind, double d, double h) const;

    // Characteristic-function and tree-volume evaluations computed since construction: a
    // value taken from an attached cache is not counted, so under a cache this is the number
    // of distinct evaluations.
    std::uint64_t Evaluations() const { return evaluations_; }

  private:
    friend class ModelCacheScope;
    const CoefficientBlock& C(SpeciesCode sp) const { return table_.BlockOf(sp); }

    // Stem number, mean diameter and mean height of the whole stand: the mean tree that the
    // SSK and HBK volumes scale up.
    struct StandMean {
        std::int32_t n;
        double d;
        double h;
    };
    StandMean WholeStandMean(SpeciesCode sp, SiteIndex s, Age a, StockingLevel l) const;

    // Frames shared by every characteristic function: the value under the key in the
    // attached cache, else the formula's, where a ModelFault, a non-finite or a negative
    // value gives 0.
    template <class Formula>
    double Real(const EvaluationKey& key, Formula&& formula) const;
    template <class Formula>
    std::int32_t Integer(const EvaluationKey& key, Formula&& formula) const;

    // The terms of a formula that depend on the species and site index alone: computed once
    // per computation under a cache (a fault in them is remembered and raised again),
    // every time without one.
    template <std::size_t N, class Compute>
    std::array<double, N> SiteTerms(ModelFunction f, SpeciesCode sp, SiteIndex s,
                                    Compute&& compute) const;

    CoefficientTable table_;
    mutable std::uint64_t evaluations_ = 0;
    mutable EvaluationCache* cache_ = nullptr;
};

// Attaches a cache to a model for the scope's lifetime: every evaluation of the model looks
// its value up there first and stores what it computes. Scopes nest; the end of one restores
// the cache attached before it. A cache that held the values of a different coefficient
// table is cleared first.
class ModelCacheScope {
  public:
    ModelCacheScope(const GrowthModel& model, EvaluationCache& cache)
        : model_(model), previous_(model.cache_) {
        cache.BindTo(model.Table());
        model.cache_ = &cache;
    }
    ~ModelCacheScope() { model_.cache_ = previous_; }
    ModelCacheScope(const ModelCacheScope&) = delete;
    ModelCacheScope& operator=(const ModelCacheScope&) = delete;

  private:
    const GrowthModel& model_;
    EvaluationCache* previous_;
};

}  // namespace vovazed
