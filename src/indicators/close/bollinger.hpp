#pragma once
// The Bollinger core: mean and population deviation of the last n inputs,
// kept as sums of deviations from a shift that is reset to the exact window
// mean every n inputs, so the running sums cannot drift far.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// The last n values with S1 = sum of (v - K) and S2 = sum of (v - K)^2 about
// a shift K: K is the first value pushed, then the exact window mean at each
// re-centring, which comes with every n-th push.
class ShiftedWindow {
 public:
  explicit ShiftedWindow(std::uint64_t n);  // n in [1, MAX_PERIOD]

  // x must be finite.
  void push(double x) {
    if (count_ == period_) {
      double& slot = ring_[head_];
      const double d_old = slot - shift_;
      s1_ = s1_ - d_old;
      s2_ = s2_ - d_old * d_old;
      slot = x;
    } else {
      ring_.push_back(x);  // head_ == count_ == ring_.size() while filling
      ++count_;
    }
    if (!shift_set_) {
      shift_ = x;
      shift_set_ = true;
    }
    const double d = x - shift_;
    s1_ = d + s1_;
    s2_ = d * d + s2_;
    if (++head_ == period_) head_ = 0;
    if (++since_recentre_ == period_) recentre();
  }

  bool full() const noexcept { return count_ == period_; }
  std::uint64_t period() const noexcept { return period_; }
  double shift() const noexcept { return shift_; }
  double s1() const noexcept { return s1_; }
  double s2() const noexcept { return s2_; }
  // K + S1 / n; meaningful once full.
  double mean() const noexcept { return shift_ + s1_ / divisor_; }
  // S2 / n - (S1 / n)^2, or 0 when that is not positive (NaN included).
  double variance() const noexcept {
    const double m1 = s1_ / divisor_;
    const double m2 = s2_ / divisor_;
    const double v = m2 - m1 * m1;
    return v > 0.0 ? v : 0.0;
  }
  std::size_t allocated() const noexcept { return ring_.capacity(); }

 private:
  [[gnu::noinline]] void recentre();

  std::vector<double> ring_;  // grows to n values, then used as a ring
  std::uint64_t period_;
  std::uint64_t head_ = 0;  // next slot; the oldest one once full
  std::uint64_t count_ = 0;
  bool shift_set_ = false;
  double shift_ = 0.0;
  double s1_ = 0.0;
  double s2_ = 0.0;
  std::uint64_t since_recentre_ = 0;
  double divisor_;
};

struct BollingerValue {
  double upper = 0.0;
  double middle = 0.0;
  double lower = 0.0;
  double sd = 0.0;
  friend bool operator==(const BollingerValue&, const BollingerValue&) = default;
};

class BollingerBands {
 public:
  // n in [1, MAX_PERIOD] and k > 0, checked by the owner.
  BollingerBands(std::uint64_t n, double k);

  // Bands k population deviations around the mean of the last n finite
  // inputs; a non-finite input gives nothing and changes nothing.
  std::optional<BollingerValue> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    const double middle = window_.mean();
    const double sd = std::sqrt(window_.variance());
    const double w = multiplier_ * sd;
    return BollingerValue{middle + w, middle, middle - w, sd};
  }

  std::uint64_t period() const noexcept { return window_.period(); }
  double multiplier() const noexcept { return multiplier_; }
  const ShiftedWindow& window() const noexcept { return window_; }

 private:
  ShiftedWindow window_;
  double multiplier_;
};

// "BollingerBands" and "DoubleBollinger": bands a fixed number of
// population deviations around the mean of the last n closes.
inline constexpr std::array<std::string_view, 4> BOLLINGER_OUTPUTS = {"upper", "middle", "lower", "stddev"};
inline constexpr std::array<std::string_view, 5> DOUBLE_BOLLINGER_OUTPUTS = {"upper_outer", "upper_inner", "middle",
                                                                             "lower_inner", "lower_outer"};

// One pair of bands and the deviation; answers with the upper band.
class BollingerBandsIndicator {
 public:
  static constexpr const auto& output_names = BOLLINGER_OUTPUTS;
  // Period 0, then a period above MAX_PERIOD, then a multiplier that is not
  // positive and finite.
  static std::expected<BollingerBandsIndicator, core::IndicatorError> create(std::uint64_t period, double k);

  std::optional<double> update(double x, std::span<double, 4> out) {
    const auto v = core_.update(x);
    if (!v) return std::nullopt;
    out[0] = v->upper;
    out[1] = v->middle;
    out[2] = v->lower;
    out[3] = v->sd;
    return v->upper;
  }

  std::uint64_t warm_up() const noexcept { return core_.period(); }
  const BollingerBands& state() const noexcept { return core_; }

 private:
  explicit BollingerBandsIndicator(BollingerBands c) : core_(std::move(c)) {}
  BollingerBands core_;
};

// An inner and an outer pair around one mean; answers with the upper outer
// band. The core runs with the outer multiplier.
class DoubleBollinger {
 public:
  static constexpr const auto& output_names = DOUBLE_BOLLINGER_OUTPUTS;
  // Multipliers before the period: each not positive and finite, then
  // k_inner >= k_outer, then period 0, then a period above MAX_PERIOD.
  static std::expected<DoubleBollinger, core::IndicatorError> create(std::uint64_t period, double k_inner,
                                                                     double k_outer);

  std::optional<double> update(double x, std::span<double, 5> out) {
    const auto v = core_.update(x);
    if (!v) return std::nullopt;
    const double w = v->sd * k_inner_;
    out[0] = v->upper;
    out[1] = w + v->middle;
    out[2] = v->middle;
    out[3] = v->middle - w;
    out[4] = v->lower;
    return v->upper;
  }

  std::uint64_t warm_up() const noexcept { return core_.period(); }

 private:
  DoubleBollinger(double k_inner, double k_outer, BollingerBands c)
      : k_inner_(k_inner), k_outer_(k_outer), core_(std::move(c)) {}

  double k_inner_;
  double k_outer_;
  BollingerBands core_;
};

}  // namespace velmor::indicators
