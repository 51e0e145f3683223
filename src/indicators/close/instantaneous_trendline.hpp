#pragma once
// Ehlers' instantaneous trendline: a 1-2-1 average of the last three closes
// for six closes (the close standing in for missing ones), then a two-pole
// recurrence with alpha = 2 / (n + 1).
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"

namespace velmor::indicators {

class InstantaneousTrendline {
 public:
  static std::expected<InstantaneousTrendline, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    if (count_ < 7) ++count_;
    const double x1 = count_ >= 2 ? x1_ : x;
    const double x2 = count_ >= 3 ? x2_ : x;
    double it;
    if (count_ <= 6) {
      it = ((x + (x1 + x1)) + x2) * 0.25;
    } else {
      it = ((k_ + k_) * it1_ + ((x1 * c1_ + x * c0_) - x2 * c2_)) - (k_ * k_) * it2_;
    }
    x2_ = x1_;
    x1_ = x;
    it2_ = it1_;
    it1_ = it;
    return it;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit InstantaneousTrendline(double a)
      : k_(1.0 - a), c0_((a * a) * (-0.25) + a), c1_((0.5 * a) * a), c2_(((-0.75) * a) * a + a) {}

  double k_;
  double c0_;  // weight of the close
  double c1_;  // of the close before
  double c2_;  // of the close two bars back
  double x1_ = 0.0;
  double x2_ = 0.0;
  double it1_ = 0.0;
  double it2_ = 0.0;
  std::uint8_t count_ = 0;  // closes so far, up to 7
};

}  // namespace velmor::indicators
