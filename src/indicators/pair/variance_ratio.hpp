#pragma once
// "VarianceRatio": the variance of the spread's q-bar changes against q
// times the variance of its one-bar changes, over a window of spreads
// s = x - y recomputed every bar. 1 for a random walk, below 1 for a
// reverting spread.
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class VarianceRatio {
 public:
  static std::expected<VarianceRatio, core::IndicatorError> create(std::uint64_t n, std::uint64_t q);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  VarianceRatio(std::uint64_t n, std::uint64_t q) : window_(n), q_(q) {}
  RingWindow window_;
  std::uint64_t q_;
  std::vector<double> changes_;  // reused; grows on the first full window
};

}  // namespace velmor::indicators
