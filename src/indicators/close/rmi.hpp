#pragma once
// "Rmi": the relative-strength ratio of changes over m bars, seeded with
// simple means of n changes and smoothed in Wilder's manner after.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/close/adaptive_rsi.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class Rmi {
 public:
  // Neither period is bounded: the closes window grows as closes arrive and
  // the seed is a running sum, so a huge period allocates nothing up front.
  static std::expected<Rmi, core::IndicatorError> create(std::uint64_t n, std::uint64_t m) {
    if (auto ok = check_nonzero({n, m}); !ok) return std::unexpected(ok.error());
    return Rmi(n, m);
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const auto o = closes_.push(x);
    if (!o) return std::nullopt;
    const double c = x - *o;
    const double gain = change_gain(c);
    const double loss = change_loss(c);
    if (avg_gain_ && avg_loss_) {
      avg_gain_ = (gain + n_less_one_ * *avg_gain_) / nf_;
      avg_loss_ = (loss + n_less_one_ * *avg_loss_) / nf_;
    } else {
      // Oldest first from -0.0, as the sum over the seed list would be.
      seed_gain_ = seed_gain_ + gain;
      seed_loss_ = seed_loss_ + loss;
      if (++seeded_ < n_) return std::nullopt;
      avg_gain_ = seed_gain_ / nf_;
      avg_loss_ = seed_loss_ / nf_;
    }
    last_ = gain_share(*avg_gain_, *avg_loss_);
    return last_;
  }

  std::uint64_t warm_up() const noexcept { return core::sat_add(n_, m_); }

 private:
  Rmi(std::uint64_t n, std::uint64_t m)
      : closes_(m), n_(n), m_(m), nf_(static_cast<double>(n)), n_less_one_(static_cast<double>(n) + (-1.0)) {}

  std::optional<double> avg_gain_;
  std::optional<double> avg_loss_;
  std::optional<double> last_;
  RingWindow closes_;  // the last m closes
  std::uint64_t n_;
  std::uint64_t m_;
  double nf_;
  double n_less_one_;
  double seed_gain_ = -0.0;
  double seed_loss_ = -0.0;
  std::uint64_t seeded_ = 0;
};

}  // namespace velmor::indicators
