#pragma once
// Relative-strength oscillators that average gains and losses their own
// way: "AdaptiveRsi" (efficiency-ratio smoothing), "AnchoredRsi" (since the
// first close), "Rsx" (cascaded double-exponential filters) and
// "DynamicMomentumIndex" (a look-back that follows the volatility ratio).
// "Rmi" lives in rmi.hpp. All give 0 to 100, 50 where nothing moved.
#include <array>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/moment_statistics.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

// Gain and loss of one change; both 0 for no change.
inline double change_gain(double c) { return c > 0.0 ? c : 0.0; }
inline double change_loss(double c) { return c < 0.0 ? -c : 0.0; }

// Gains over gains plus losses, as a percentage; 50 when both vanish.
inline double gain_share(double gain, double loss) {
  const double s = loss + gain;
  return s == 0.0 ? 50.0 : gain / s * 100.0;
}

// Seeded with simple means over n changes, then smoothed with the squared
// efficiency-ratio constant between 2/31 and 2/3.
class AdaptiveRsi {
 public:
  static std::expected<AdaptiveRsi, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return AdaptiveRsi(n);
  }

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept { return n_ + 1; }
  double abs_change_sum() const noexcept { return abs_sum_; }
  std::optional<double> last_value() const noexcept { return last_; }

 private:
  explicit AdaptiveRsi(std::uint64_t n) : closes_(n + 1), changes_(n), n_(n) {}

  std::optional<double> prev_;
  std::optional<double> avg_gain_;
  std::optional<double> avg_loss_;
  std::optional<double> last_;
  RingWindow closes_;   // the last n + 1 closes
  RingWindow changes_;  // the last n absolute changes
  std::uint64_t n_;
  double abs_sum_ = 0.0;
  RecountDue abs_due_;
  double seed_gain_ = 0.0;
  double seed_loss_ = 0.0;
  std::uint64_t seed_count_ = 0;
};

// Every gain and loss since the first close; never reset.
class AnchoredRsi {
 public:
  static std::expected<AnchoredRsi, core::IndicatorError> create() { return AnchoredRsi(); }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double c = x - *prev_;
    prev_ = x;
    if (c > 0.0) gains_ = c + gains_;
    else if (c < 0.0) losses_ = losses_ - c;
    double v;
    if (losses_ == 0.0) v = gains_ == 0.0 ? 50.0 : 100.0;
    else v = 100.0 - 100.0 / (gains_ / losses_ + 1.0);
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  std::optional<double> prev_;
  std::optional<double> last_;
  double gains_ = 0.0;
  double losses_ = 0.0;
};

// The change and its magnitude each through three stages of two
// exponential filters; the ratio of the two outputs, rescaled to 0..100.
class Rsx {
 public:
  static std::expected<Rsx, core::IndicatorError> create(std::uint64_t p0) {
    if (auto ok = check_period(p0); !ok) return std::unexpected(ok.error());
    return Rsx(p0);
  }

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept { return p0_ + 1; }

 private:
  explicit Rsx(std::uint64_t p0)
      : p0_(p0), alpha_(3.0 / (static_cast<double>(p0) + 2.0)), beta_(1.0 - alpha_) {}

  // Three stages of two filters on u; returns the last stage's output.
  double cascade(std::array<double, 6>& f, double u) const;

  double prev_ = 0.0;
  bool has_prev_ = false;
  std::uint64_t p0_;
  double alpha_;
  double beta_;
  std::uint64_t changes_ = 0;  // stops counting at p0
  std::array<double, 6> f_{};   // on the change
  std::array<double, 6> g_{};   // on its magnitude
};

// Gains over gains plus losses across a look-back of 5 to 30 changes: the
// base period divided by the ratio of the 5-close deviation to its 10-value
// average.
class DynamicMomentumIndex {
 public:
  static std::expected<DynamicMomentumIndex, core::IndicatorError> create(std::uint64_t p0);

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept { return kChanges + 1; }
  // The look-back the last value used.
  std::uint64_t look_back() const noexcept { return look_back_; }

  // The look-back for a deviation and its average.
  static std::uint64_t look_back_for(double base, double sd, double average);

 private:
  static constexpr std::uint64_t kChanges = 30;

  DynamicMomentumIndex(StdDev sd, double base)
      : sd_(std::move(sd)), changes_(kChanges), average_ring_(10), base_(base) {}

  StdDev sd_;  // period 5
  std::optional<double> latest_sd_;
  std::optional<double> prev_;
  std::optional<double> latest_average_;
  std::optional<double> last_;
  RingWindow changes_;
  Sma average_ring_;
  double base_;  // p0 as a float
  std::uint64_t look_back_ = 0;
};

}  // namespace velmor::indicators
