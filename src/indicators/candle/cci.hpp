#pragma once
// The commodity channel index: how far the typical price stands from its
// n-bar mean, in units of 0.015 mean absolute deviations. "Cci" is the
// index itself, "StochasticCci" its place within its own n-value range.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

inline double typical_price(const core::Candle& c) { return ((c.high + c.low) + c.close) / 3.0; }

// Sum of |v - centre| over the window, oldest first, from 0.
inline double abs_deviation_sum(const RingWindow& w, double centre) {
  double s = 0.0;
  w.for_each([&](double v) { s += std::fabs(v - centre); });
  return s;
}

// How many of the latest typical prices in a row are equal once tp joins
// the window, up to its length: the window is flat when the count reaches
// it. Read before tp enters.
inline std::uint64_t equal_run(const RingWindow& w, std::uint64_t run, double tp) {
  if (w.empty() || tp != w.newest()) return 1;
  return run < w.capacity() ? run + 1 : run;
}

class Cci {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<Cci, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Cci(n);
  }

  std::optional<double> update(const core::Candle& c) {
    const double tp = typical_price(c);
    run_ = equal_run(window_.ring(), run_, tp);
    window_.push(tp);
    if (!window_.full()) return std::nullopt;
    // A flat window is 0 even when the running sum leaves its mean a
    // residue off the prices, which the deviation would divide by.
    if (run_ == window_.capacity()) return 0.0;
    const double mean = window_.sum() / n_;
    const double mean_dev = abs_deviation_sum(window_.ring(), mean) / n_;
    if (mean_dev == 0.0) return 0.0;
    return (tp - mean) / (mean_dev * kConstant);
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  std::uint64_t period() const noexcept { return window_.capacity(); }

 private:
  static constexpr double kConstant = 0.015;
  // The sum is taken again from the window every n updates, first when it
  // fills, from 0.
  explicit Cci(std::uint64_t n) : window_(n, n, 0.0), n_(static_cast<double>(n)) {}

  ValueSumWindow<> window_;  // typical prices
  double n_;
  std::uint64_t run_ = 0;  // equal typical prices in a row, at most n
};

class StochasticCci {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<StochasticCci, core::IndicatorError> create(std::uint64_t n) {
    auto core = Cci::create(n);
    if (!core) return std::unexpected(core.error());
    return StochasticCci(*core, n);
  }

  std::optional<double> update(const core::Candle& c) {
    const auto cci = cci_.update(c);
    if (!cci) return std::nullopt;
    window_.push(*cci);
    if (!window_.full()) return std::nullopt;
    double lo = kMaxFinite;
    double hi = -kMaxFinite;
    window_.for_each([&](double v) {
      lo = core::nan_min(lo, v);
      hi = core::nan_max(hi, v);
    });
    const double range = hi - lo;
    if (range == 0.0) return 50.0;
    return ((*cci - lo) / range) * 100.0;
  }

  // n index values, the first of which comes on candle n.
  std::uint64_t warm_up() const noexcept { return core::sat_sub(core::sat_mul(2, window_.capacity()), 1); }

 private:
  static constexpr double kMaxFinite = 1.7976931348623157e308;
  StochasticCci(Cci core, std::uint64_t n) : cci_(std::move(core)), window_(n) {}

  Cci cci_;
  RingWindow window_;  // the last n index values
};

}  // namespace velmor::indicators
