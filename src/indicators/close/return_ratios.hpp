#pragma once
// Performance ratios of the last n closes read as per-period returns or
// per-trade profits: the moment ratios (Sharpe, M2, Sortino, upside
// potential) and the gain-and-loss ratios (omega, profit factor, gain/loss,
// Kelly, gain to pain, win rate, expectancy). Nothing is annualised.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/rolling_moments.hpp"
#include "indicators/close/value_window.hpp"

namespace velmor::indicators {

// Excess mean return over the sample standard deviation.
class SharpeRatio {
 public:
  static std::expected<SharpeRatio, core::IndicatorError> create(std::uint64_t n, double risk_free);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return moments_.window().capacity(); }

 private:
  SharpeRatio(std::uint64_t n, double rf) : moments_(n), risk_free_(rf) {}
  TwoMoments moments_;
  double risk_free_;
};

// The Sharpe ratio scaled to a benchmark's standard deviation, plus the
// risk-free rate.
class M2Measure {
 public:
  static std::expected<M2Measure, core::IndicatorError> create(std::uint64_t n, double risk_free,
                                                               double benchmark_stddev);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return moments_.window().capacity(); }

 private:
  M2Measure(std::uint64_t n, double rf, double sd) : moments_(n), risk_free_(rf), benchmark_stddev_(sd) {}
  TwoMoments moments_;
  double risk_free_;
  double benchmark_stddev_;
};

// Excess mean over the downside deviation below a target.
class SortinoRatio {
 public:
  static std::expected<SortinoRatio, core::IndicatorError> create(std::uint64_t n, double target);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return returns_.window().capacity(); }

 private:
  SortinoRatio(RingWindow w, double target) : returns_(std::move(w)), target_(target) {}
  SummedWindow returns_;
  double target_;
};

// Mean upside above the minimum acceptable return over the downside
// deviation below it, both from running sums.
class UpsidePotentialRatio {
 public:
  static std::expected<UpsidePotentialRatio, core::IndicatorError> create(std::uint64_t n, double mar);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  UpsidePotentialRatio(std::uint64_t n, double mar) : window_(n), mar_(mar), divisor_(static_cast<double>(n)) {}
  RingWindow window_;
  double mar_;
  double up_ = 0.0;    // U
  double down_ = 0.0;  // D
  RecountDue up_due_;
  RecountDue down_due_;
  double divisor_;
};

// Gains over losses around a threshold.
struct OmegaRule {
  double threshold = 0.0;
  double value(const RingWindow& w) const;
};
class OmegaRatio : public WindowScan<OmegaRule> {
 public:
  using WindowScan::WindowScan;
  static std::expected<OmegaRatio, core::IndicatorError> create(std::uint64_t n, double threshold);
};

// Gross profit over gross loss.
struct ProfitFactorRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
// Average win over average loss.
struct GainLossRatioRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
// The Kelly fraction from the win share and the win/loss size ratio.
struct KellyCriterionRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
using ProfitFactor = WindowScan<ProfitFactorRule>;
using GainLossRatio = WindowScan<GainLossRatioRule>;
using KellyCriterion = WindowScan<KellyCriterionRule>;

// Sum of the window over the sum of its losses' magnitudes, both running.
class GainToPainRatio {
 public:
  static std::expected<GainToPainRatio, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit GainToPainRatio(RingWindow w) : window_(std::move(w)) {}
  RingWindow window_;
  double sum_ = 0.0;
  double pain_ = 0.0;
  RecountDue due_[2];  // sum_, pain_
};

// Share of positive values in the window.
class WinRate {
 public:
  static std::expected<WinRate, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit WinRate(RingWindow w) : window_(std::move(w)), divisor_(static_cast<double>(window_.capacity())) {}
  RingWindow window_;
  std::uint64_t wins_ = 0;
  double divisor_;
};

// Mean result in units of the average loss.
class Expectancy {
 public:
  static std::expected<Expectancy, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit Expectancy(RingWindow w) : window_(std::move(w)), divisor_(static_cast<double>(window_.capacity())) {}
  RingWindow window_;
  double sum_ = 0.0;
  double loss_sum_ = 0.0;
  RecountDue due_[2];  // sum_, loss_sum_
  std::uint64_t losses_ = 0;
  double divisor_;
};

}  // namespace velmor::indicators
