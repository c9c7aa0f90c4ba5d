// The values of the characteristic functions and the tree volume equation met during one
// computation (one series, one assessment grid), keyed by the function and its exact
// arguments, so that each distinct evaluation is computed once.
//
// Every function of the model is pure in its arguments and the immutable coefficient table,
// so a value found here is bit for bit the value a new evaluation would give. A cache belongs
// to the caller of one computation and is attached to a model only while a ModelCacheScope
// lives; nothing is shared between threads or computations unless the caller passes the same
// cache on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/coefficients.h"

namespace vovazed {

// The cached functions of the model.
enum class ModelFunction : std::uint8_t {
    kHH_ZP = 1,
    kHS_ZP,
    kDS_ZP,
    kN_ZP,
    kG_ZP,
    kV_KSK_ZP,
    kV_SSK_ZP,
    kV_HBK_ZP,
    kF_HBK_ZP,
    kHS_HP,
    kDS_HP,
    kN_HP,
    kG_HP,
    kV_HBK_HP,
    kHS_PP,
    kDS_PP,
    kN_PP,
    kG_PP,
    kV_HBK_PP,
    kTreeVolume,
    // Terms of a formula that depend on the species and site index alone.
    kSiteTermsHS_ZP,
    kSiteTermsDS_ZP,
    kSiteTermsV_KSK_ZP,
};

// The function and its arguments, reals by their bit patterns (so -0 and 0 are different
// keys). A key with a NaN argument is not cacheable: a NaN has many bit patterns and no
// caller passes one on purpose.
class EvaluationKey {
  public:
    static EvaluationKey Characteristic(ModelFunction f, SpeciesCode sp, SiteIndex s, Age a,
                                        StockingLevel level = 0);
    static EvaluationKey TreeVolume(SpeciesCode sp, std::uint8_t kind, double d, double h);

    bool Cacheable() const { return words_[0] != 0; }
    // A characteristic function's or the tree volume's value, not a site term.
    bool IsEvaluation() const;
    bool operator==(const EvaluationKey&) const = default;
    std::uint64_t Hash() const;

  private:
    friend class EvaluationCache;
    // [0]: function, species, kind and a mark that the slot is used (0 = empty or not
    // cacheable); [1]: site index and age, or the diameter's bits; [2]: the stocking level's
    // or the height's bits.
    std::uint64_t words_[3] = {0, 0, 0};
};

class EvaluationCache {
  public:
    EvaluationCache();
    ~EvaluationCache();
    EvaluationCache(const EvaluationCache&) = delete;
    EvaluationCache& operator=(const EvaluationCache&) = delete;

    // The value stored under a key, or null.
    const double* Find(const EvaluationKey& key) const;
    // Stores a value under a cacheable key that holds none yet.
    void Insert(const EvaluationKey& key, double value);

    // Values held: the distinct evaluations and the site terms.
    std::size_t Size() const { return size_; }
    // Distinct characteristic-function and tree-volume evaluations held.
    std::size_t Evaluations() const { return evaluations_; }
    void Clear();

    // Keeps the cache to the values of one coefficient table: a table that differs from the
    // one its values came from in any bit clears it.
    void BindTo(const CoefficientTable& table);

  private:
    struct Slot {
        EvaluationKey key;
        double value;
    };
    void Grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::size_t evaluations_ = 0;
    std::unique_ptr<CoefficientTable> table_;
};

}  // namespace vovazed
