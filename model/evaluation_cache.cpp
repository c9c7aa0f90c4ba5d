/*
 * An open-addressing hash table with linear probing maps exact function arguments to results.
 * Callers build a key, try Find, and on a miss compute the value and Insert it. BindTo belongs
 * before the lookups, since the keys carry no trace of the coefficients. Nothing is removed
 * singly, so a probe may stop at the first empty slot.
 */
#include "model/evaluation_cache.h"

#include <algorithm>
#include <cmath>

#include "model/compat.h"

namespace vovazed {

namespace {

constexpr std::uint64_t kUsed = std::uint64_t{1} << 63;
// One series meets up to about 1,200 distinct evaluations; the table doubles past three
// quarters full. 64 KiB stay below the size from which the allocator maps fresh pages for
// every new cache.
constexpr std::size_t kInitialSlots = 2048;

// Species codes must fit in 8 bits, or they would run into the kind. Function 20, species 3, kind
// 1 give 0x010314 plus the top bit.
std::uint64_t Head(ModelFunction f, SpeciesCode sp, std::uint8_t kind) {
    return kUsed | static_cast<std::uint64_t>(f) | static_cast<std::uint64_t>(sp) << 8 |
           static_cast<std::uint64_t>(kind) << 16;
}

}  // namespace

EvaluationKey EvaluationKey::Characteristic(ModelFunction f, SpeciesCode sp, SiteIndex s, Age a,
                                            StockingLevel level) {
    EvaluationKey key;
    if (std::isnan(level)) return key;
    key.words_[0] = Head(f, sp, 0);
    key.words_[1] = static_cast<std::uint64_t>(static_cast<std::uint32_t>(s)) << 32 |
                    static_cast<std::uint32_t>(a);
    key.words_[2] = BitCast<std::uint64_t>(level);
    return key;
}

EvaluationKey EvaluationKey::TreeVolume(SpeciesCode sp, std::uint8_t kind, double d, double h) {
    EvaluationKey key;
    if (std::isnan(d) || std::isnan(h)) return key;
    key.words_[0] = Head(ModelFunction::kTreeVolume, sp, kind);
    key.words_[1] = BitCast<std::uint64_t>(d);
    key.words_[2] = BitCast<std::uint64_t>(h);
    return key;
}

// The table index takes only the low bits, while round doubles differ only in their high ones; the
// shifts bring those down.
std::uint64_t EvaluationKey::Hash() const {
    std::uint64_t h = (words_[0] ^ words_[1]) * 0x9E3779B97F4A7C15u;
    h ^= h >> 29;
    h = (h ^ words_[2]) * 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 32);
}

bool EvaluationKey::IsEvaluation() const {
    const auto f = static_cast<std::uint8_t>(words_[0] & 0xFF);
    // Relies on the enum's order: site terms must stay after kTreeVolume.
    return Cacheable() && f <= static_cast<std::uint8_t>(ModelFunction::kTreeVolume);
}

EvaluationCache::EvaluationCache() : slots_(kInitialSlots) {}

EvaluationCache::~EvaluationCache() = default;

// The pointer goes stale once an Insert grows the table.
const double* EvaluationCache::Find(const EvaluationKey& key) const {
    if (!key.Cacheable()) return nullptr;
    // Works as a modulo because the slot count stays a power of two.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.Hash() & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.key == key) return &slot.value;
        if (slot.key.words_[0] == 0) return nullptr;
    }
}

void EvaluationCache::Insert(const EvaluationKey& key, double value) {
    if (!key.Cacheable()) return;
    // With 2048 slots, 1536 entries fit and the next Insert doubles the table. The empty quarter
    // guarantees that probing ends.
    if (4 * (size_ + 1) > 3 * slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.Hash() & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.key == key) return;
        if (slot.key.words_[0] == 0) {
            slot = {key, value};
            ++size_;
            if (key.IsEvaluation()) ++evaluations_;
            return;
        }
    }
}

void EvaluationCache::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    // Insert counts every entry again.
    size_ = 0;
    evaluations_ = 0;
    for (const Slot& slot : old)
        if (slot.key.Cacheable()) Insert(slot.key, slot.value);
}

void EvaluationCache::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
    evaluations_ = 0;
}

// Holds its own copy, so the comparison doesn't depend on the caller's table living on.
void EvaluationCache::BindTo(const CoefficientTable& table) {
    if (table_ && table_->IdenticalTo(table)) return;
    Clear();
    if (table_)
        *table_ = table;
    else
        table_ = std::make_unique<CoefficientTable>(table);
}

}  // namespace vovazed
