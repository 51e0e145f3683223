#pragma once
// Volatility of closes: from log returns ("HistoricalVolatility",
// "RealizedVolatility", "EwmaVolatility", "Garch11", "BipowerVariation",
// "JumpIndicator", "VolatilityOfVolatility"), from the window deviation
// ("RviVolatility", "BollingerBandwidth", "PercentB") and from the squared
// n-bar change ("WavePm"). Only HistoricalVolatility annualises.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/close/bollinger.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/rolling_moments.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/wilder.hpp"

namespace velmor::indicators {

// The log-return types take only positive finite closes (positive
// subnormals included); anything else changes nothing.
inline bool positive_close(double x) { return std::isfinite(x) && x > 0.0; }

// ln(close / previous accepted close); the first close only primes.
class LogReturnStep {
 public:
  std::optional<double> next(double x) {
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double r = std::log(x / *prev_);
    prev_ = x;
    return r;
  }

 private:
  std::optional<double> prev_;
};

// The last p returns with a running sum that is rebuilt exactly every p
// updates. Also the state of the trade-fed illiquidity measure, which keeps
// its own values in it.
struct ReturnWindow {
  // Period 0, then above MAX_PERIOD.
  static std::expected<ReturnWindow, core::IndicatorError> create(std::uint64_t p);

  std::optional<double> prev;
  std::optional<double> last;
  RingWindow window;
  std::uint64_t period;
  double sum = 0.0;
  std::uint64_t updates = 0;

 private:
  explicit ReturnWindow(std::uint64_t p) : window(p), period(p) {}
};

// Square root of the sum of the last p squared log returns.
class RealizedVolatility {
 public:
  static std::expected<RealizedVolatility, core::IndicatorError> create(std::uint64_t p);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return state_.period + 1; }

 private:
  explicit RealizedVolatility(ReturnWindow s) : state_(std::move(s)) {}
  ReturnWindow state_;
  LogReturnStep returns_;
};

// (pi / 2) times the sum of |r_i r_(i+1)| over adjacent pairs of the last p
// log returns.
class BipowerVariation {
 public:
  // Period 0, then above MAX_PERIOD, then 1.
  static std::expected<BipowerVariation, core::IndicatorError> create(std::uint64_t p);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return state_.period + 1; }

 private:
  explicit BipowerVariation(ReturnWindow s) : state_(std::move(s)) {}
  void resum();
  ReturnWindow state_;
  LogReturnStep returns_;
};

// 100 sqrt(periods per year) times the sample deviation of the last p log
// returns.
class HistoricalVolatility {
 public:
  // Either count 0, then a window of 1, then a window above MAX_PERIOD; the
  // periods per year have no upper bound.
  static std::expected<HistoricalVolatility, core::IndicatorError> create(std::uint64_t p, std::uint64_t per_year);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return moments_.period() + 1; }

 private:
  HistoricalVolatility(std::uint64_t p, std::uint64_t per_year)
      : moments_(p), root_per_year_(std::sqrt(static_cast<double>(per_year))) {}
  TwoMoments moments_;
  double root_per_year_;
  LogReturnStep returns_;
};

// +1 or -1 when the new log return lies beyond k sample deviations of the
// previous p returns from their mean, else 0.
class JumpIndicator {
 public:
  // Window below 2, then above MAX_PERIOD, then a threshold that is not
  // positive and finite.
  static std::expected<JumpIndicator, core::IndicatorError> create(std::uint64_t p, double k);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return moments_.period() + 2; }

 private:
  JumpIndicator(std::uint64_t p, double k) : moments_(p), k_(k) {}
  TwoMoments moments_;
  double k_;
  LogReturnStep returns_;
};

// Square root of an exponentially weighted squared log return.
class EwmaVolatility {
 public:
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  friend std::expected<EwmaVolatility, core::IndicatorError> create_ewma_volatility(double);
  explicit EwmaVolatility(double lambda) : lambda_(lambda) {}
  double lambda_;
  std::optional<double> variance_;
  LogReturnStep returns_;
};

// The factory's construction: lambda must lie in (0, 1).
std::expected<EwmaVolatility, core::IndicatorError> create_ewma_volatility(double lambda);

// Square root of the GARCH(1,1) conditional variance; it starts at the
// long-run variance and takes each squared return one bar late.
class Garch11 {
 public:
  static std::expected<Garch11, core::IndicatorError> create(double omega, double alpha, double beta);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  Garch11(double omega, double alpha, double beta)
      : omega_(omega), alpha_(alpha), beta_(beta), long_run_(omega / ((1.0 - alpha) - beta)) {}
  double omega_, alpha_, beta_, long_run_;
  std::optional<double> variance_;
  double prev_q_ = 0.0;
  LogReturnStep returns_;
};

// Sample deviation of the last p1 sample deviations of p0 log returns.
// Neither window has an upper bound: storage grows with the closes.
class VolatilityOfVolatility {
 public:
  // Either window 0, then either window below 2.
  static std::expected<VolatilityOfVolatility, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return core::sat_add(returns_window_.period(), vols_.period()); }
  const TwoMoments& returns_window() const noexcept { return returns_window_; }

 private:
  VolatilityOfVolatility(std::uint64_t p0, std::uint64_t p1) : returns_window_(p0), vols_(p1) {}
  TwoMoments returns_window_;
  TwoMoments vols_;
  LogReturnStep returns_;
};

// The checked relative-volatility core: period 0, then above MAX_PERIOD,
// then 1.
std::expected<RviVolatility, core::IndicatorError> create_rvi_volatility(std::uint64_t n);

class RviVolatilityIndicator {
 public:
  static std::expected<RviVolatilityIndicator, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x) { return core_.update(x); }
  std::uint64_t warm_up() const noexcept { return 2 * core_.period() - 1; }

 private:
  explicit RviVolatilityIndicator(RviVolatility c) : core_(std::move(c)) {}
  RviVolatility core_;
};

// The checked Bollinger core: period 0, then above MAX_PERIOD, then a
// multiplier that is not positive and finite.
std::expected<BollingerBands, core::IndicatorError> create_bollinger_core(std::uint64_t n, double k);

// One reading of the Bollinger bands.
template <class Rule>
class BandReading {
 public:
  static std::expected<BandReading, core::IndicatorError> create(std::uint64_t n, double k) {
    auto c = create_bollinger_core(n, k);
    if (!c) return std::unexpected(c.error());
    return BandReading(std::move(*c));
  }
  std::optional<double> update(double x) {
    const auto b = core_.update(x);
    if (!b) return std::nullopt;
    return Rule::value(*b, x);
  }
  std::uint64_t warm_up() const noexcept { return core_.period(); }

 private:
  explicit BandReading(BollingerBands c) : core_(std::move(c)) {}
  BollingerBands core_;
};

namespace band_rules {
// Band width over the middle; 0 for a zero middle.
struct Bandwidth {
  static double value(const BollingerValue& b, double) {
    if (b.middle == 0.0) return 0.0;
    return (b.upper - b.lower) / b.middle;
  }
};
// Where the close lies in the bands, 0 at the lower, 1 at the upper; 0.5
// for bands of no width.
struct PercentB {
  static double value(const BollingerValue& b, double x) {
    const double w = b.upper - b.lower;
    if (w == 0.0) return 0.5;
    return (x - b.lower) / w;
  }
};
}  // namespace band_rules

using BollingerBandwidth = BandReading<band_rules::Bandwidth>;
using PercentB = BandReading<band_rules::PercentB>;

// 100 times the smoothed 1 - exp(-d^2 / (2 mean d^2)), d the p0-bar change.
class WavePm {
 public:
  // Each period: 0, then above MAX_PERIOD.
  static std::expected<WavePm, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 2 * mean_square_.period + smooth_.period - 1; }

 private:
  WavePm(std::uint64_t p0, std::uint64_t p1) : window_(p0 + 1), mean_square_(p0), smooth_(p1) {}
  RingWindow window_;
  SeededEma mean_square_;
  SeededEma smooth_;
};

}  // namespace velmor::indicators
