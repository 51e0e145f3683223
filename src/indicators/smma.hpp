/*
 * Wilder smoothing over a SeedState: the state produces the seed, after which each finite input is
 * blended into the last value.
 */
#pragma once
// The smoothed (Wilder) average: the mean of the first n closes, then
// (x + (n - 1) * last) / n.
#include <cmath>
#include <expected>
#include <optional>
#include <utility>

#include "indicators/seed_state.hpp"

namespace velmor::indicators {

class Smma {
 public:
  explicit Smma(SeedState s)
      : s_(std::move(s)), nf_(static_cast<double>(s_.period)), n_minus_one_(nf_ + (-1.0)) {}

  std::optional<double> update(double x) {
    // Non-finite inputs change nothing.
    if (!std::isfinite(x)) return std::nullopt;
    // Once seeded: n = 14, last 10 and x = 24 give (24 + 13 * 10) / 14 = 11.
    if (s_.last) {
      const double v = (x + n_minus_one_ * *s_.last) / nf_;
      s_.last = v;
      return v;
    }
    return s_.seed(x, nf_);
  }

  // SeedState::create's error is passed on unchanged.
  static std::expected<Smma, core::IndicatorError> create(std::uint64_t n) {
    auto s = SeedState::create(n);
    if (!s) return std::unexpected(s.error());
    return Smma(std::move(*s));
  }
  std::uint64_t warm_up() const { return s_.period; }
  const SeedState& state() const { return s_; }

 private:
  SeedState s_;
  double nf_;
  double n_minus_one_;
};

}  // namespace velmor::indicators
