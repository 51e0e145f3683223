#pragma once
// The trend intensity index: the share of positive deviations of the close
// from its p0-bar average among the last p1 deviations, 0 to 100.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class Tii {
 public:
  // p1 is not bounded: its window grows only as deviations arrive.
  static std::expected<Tii, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);

  std::optional<double> update(double x) {
    const auto a = ring_.update(x);
    if (!a) return std::nullopt;
    const double d = x - *a;
    if (const auto e = deviations_.push(d)) {
      if (*e > 0.0) sd_plus_ = sd_plus_ - *e;
      if (*e < 0.0) sd_minus_ = *e + sd_minus_;
    }
    add_deviation(sd_plus_, sd_minus_, d);
    // Never re-summed while finite; a sum that is not finite is taken again
    // from the window (RecountDue).
    recount_recovering(deviations_, plus_due_, minus_due_, sd_plus_, sd_minus_, add_deviation);
    if (!deviations_.full()) return std::nullopt;
    const double total = sd_minus_ + sd_plus_;
    double v = total <= 0.0 ? 50.0 : (sd_plus_ * 100.0) / total;
    if (v < 0.0) v = 0.0;
    if (v > 100.0) v = 100.0;
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept;
  std::optional<double> last_value() const noexcept { return last_; }
  double positive_sum() const noexcept { return sd_plus_; }
  double negative_sum() const noexcept { return sd_minus_; }

 private:
  Tii(Sma ring, std::uint64_t p0, std::uint64_t p1);

  // A positive deviation adds to the one sum, a negative one's magnitude to
  // the other; 0 to neither.
  static void add_deviation(double& plus, double& minus, double d) {
    if (d > 0.0) plus = d + plus;
    if (d < 0.0) minus = minus - d;
  }

  std::optional<double> last_;
  RingWindow deviations_;
  Sma ring_;
  std::uint64_t p0_;
  std::uint64_t p1_;
  double sd_plus_ = 0.0;
  double sd_minus_ = 0.0;  // a sum of magnitudes
  RecountDue plus_due_;
  RecountDue minus_due_;
};

}  // namespace velmor::indicators
