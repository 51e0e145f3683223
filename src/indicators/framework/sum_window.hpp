#pragma once
// A window of the last n records with running sums of per-record terms:
// a leaving record's terms come off before the new one's go on, each sum as
// (sum - old) + new. Every `resum_every` pushes (0: never) the sums are
// recomputed from the window, oldest first from `zero` (-0.0 unless the
// owner's results were defined from 0.0), so they cannot drift. Storage
// grows as records arrive.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

template <class Rec, std::size_t K, auto Terms>
class SumWindow {
 public:
  explicit SumWindow(std::uint64_t n, std::uint64_t resum_every = 0, double zero = -0.0)
      : ring_(n), every_(resum_every), zero_(zero) {}

  void push(const Rec& r) {
    const std::array<double, K> t = Terms(r);
    if (const auto old = ring_.push(r)) {
      const std::array<double, K> o = Terms(*old);
      for (std::size_t k = 0; k < K; ++k) sums_[k] = (sums_[k] - o[k]) + t[k];
    } else {
      for (std::size_t k = 0; k < K; ++k) sums_[k] = sums_[k] + t[k];
    }
    if (every_ != 0 && ++since_resum_ == every_) resum();
  }

  // push, then a recount of each sum that is due one (RecountDue), off the
  // schedule: a sum that is only ever added to and subtracted from stays
  // infinite or NaN for good after one overflowing term; this way it
  // recovers the window's value once the term has left.
  void push_recovering(const Rec& r) {
    push(r);
    for (std::size_t k = 0; k < K; ++k)
      if (due_[k](sums_[k], ring_.capacity())) sums_[k] = total(k);
  }

  double sum(std::size_t k = 0) const noexcept { return sums_[k]; }
  bool full() const noexcept { return ring_.full(); }
  std::uint64_t size() const noexcept { return ring_.size(); }
  std::uint64_t capacity() const noexcept { return ring_.capacity(); }
  const BasicRing<Rec>& ring() const noexcept { return ring_; }
  std::size_t allocated() const noexcept { return ring_.allocated(); }

 private:
  [[gnu::noinline]] void resum() {
    for (std::size_t k = 0; k < K; ++k) sums_[k] = total(k);
    since_resum_ = 0;
  }

  [[gnu::noinline]] double total(std::size_t k) const {
    double s = zero_;
    ring_.for_each([&](const Rec& r) { s += Terms(r)[k]; });
    return s;
  }

  BasicRing<Rec> ring_;
  std::array<double, K> sums_{};
  std::array<RecountDue, K> due_{};
  std::uint64_t every_;
  double zero_;
  std::uint64_t since_resum_ = 0;
};

// The plain running sum of a window of numbers.
inline constexpr auto kValueTerm = [](double x) { return std::array<double, 1>{x}; };
template <auto Terms = kValueTerm>
using ValueSumWindow = SumWindow<double, 1, Terms>;

// Two values that enter and leave a window together, with running sums of
// both.
struct SumPair {
  double first;
  double second;
};
struct First {
  double operator()(const SumPair& p) const { return p.first; }
};
struct Second {
  double operator()(const SumPair& p) const { return p.second; }
};
inline constexpr auto kPairTerms = [](const SumPair& p) { return std::array<double, 2>{p.first, p.second}; };
using PairSumWindow = SumWindow<SumPair, 2, kPairTerms>;

}  // namespace velmor::indicators
