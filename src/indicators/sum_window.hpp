#pragma once
// A window of the last n records with running sums of per-record terms:
// a leaving record's terms come off before the new one's go on, each sum as
// (sum - old) + new. Every `resum_every` pushes (0: never) the sums are
// recomputed from the window, oldest first from -0.0, so they cannot drift.
// Storage grows as records arrive.
#include <array>
#include <cstddef>
#include <cstdint>

#include "indicators/ring_window.hpp"

namespace velmor::indicators {

template <class Rec, std::size_t K, auto Terms>
class SumWindow {
 public:
  explicit SumWindow(std::uint64_t n, std::uint64_t resum_every = 0) : ring_(n), every_(resum_every) {}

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

  double sum(std::size_t k = 0) const noexcept { return sums_[k]; }
  bool full() const noexcept { return ring_.full(); }
  std::uint64_t size() const noexcept { return ring_.size(); }
  std::uint64_t capacity() const noexcept { return ring_.capacity(); }
  const BasicRing<Rec>& ring() const noexcept { return ring_; }
  std::size_t allocated() const noexcept { return ring_.allocated(); }

 private:
  [[gnu::noinline]] void resum() {
    for (std::size_t k = 0; k < K; ++k) {
      double s = -0.0;
      ring_.for_each([&](const Rec& r) { s += Terms(r)[k]; });
      sums_[k] = s;
    }
    since_resum_ = 0;
  }

  BasicRing<Rec> ring_;
  std::array<double, K> sums_{};
  std::uint64_t every_;
  std::uint64_t since_resum_ = 0;
};

// The plain running sum of a window of numbers.
inline constexpr auto kValueTerm = [](double x) { return std::array<double, 1>{x}; };
template <auto Terms = kValueTerm>
using ValueSumWindow = SumWindow<double, 1, Terms>;

}  // namespace velmor::indicators
