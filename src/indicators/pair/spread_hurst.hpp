#pragma once
// Whether the spread s = x - y (close minus reference close) reverts, from
// a window of spreads recomputed every bar: "SpreadAr1Coefficient" (the
// AR(1) coefficient), "OuHalfLife" (the Ornstein-Uhlenbeck half-life in
// bars) and "SpreadHurst" (a Hurst exponent from the growth of the mean
// squared lagged difference).
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// The slope of the regression of b_i on a_i = s_i over the consecutive
// pairs of a full window of spreads, two passes; b_i is s_(i+1) or, for
// `changes`, s_(i+1) - s_i. 0 for a flat window.
double spread_step_slope(const RingWindow& w, bool changes);

class SpreadAr1Coefficient {
 public:
  static std::expected<SpreadAr1Coefficient, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit SpreadAr1Coefficient(std::uint64_t n) : window_(n) {}
  RingWindow window_;
};

class OuHalfLife {
 public:
  static std::expected<OuHalfLife, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit OuHalfLife(std::uint64_t n) : window_(n) {}
  RingWindow window_;
};

class SpreadHurst {
 public:
  static std::expected<SpreadHurst, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit SpreadHurst(std::uint64_t n) : window_(n), max_lag_(n / 4) {}
  RingWindow window_;
  std::uint64_t max_lag_;
  // Reused every bar; they grow to their sizes on the first full window.
  std::vector<double> scratch_;
  std::vector<double> log_lags_;
  std::vector<double> log_msd_;
};

}  // namespace velmor::indicators
