/*
 * Computes rolling performance ratios over a fixed window of returns, rejecting non-finite input
 * first. Some types recompute from the whole window on every close; others keep running sums
 * adjusted by the departing and arriving values and refilled through recount_recovering when a sum
 * overflows. The running-sum types return nothing until the window is full. Helpers here supply
 * the sample variance, the gains-over-losses ratio and win and loss tallies.
 */
#include "indicators/close/return_ratios.hpp"

#include <cmath>
#include <limits>

namespace velmor::indicators {

namespace {

// Returned when there are gains but no loss to divide them by.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The sample variance from the moment sums, with one fused step; 0 unless
// positive.
double sample_variance(const TwoMoments& m, double n, double& mean_offset) {
  // The mean of the values as held in the moment sums, handed back through mean_offset for the
  // caller to rebuild the full mean.
  const double o = m.s1() / n;
  mean_offset = o;
  // The fused step computes s2 - n o squared with one rounding, then divides by n - 1; with s1 =
  // 4, s2 = 10 and n = 2 (values 1 and 3) this gives (10 - 8) / 1 = 2. A small negative from
  // rounding becomes 0.
  const double var = std::fma(n, -(o * o), m.s2()) / (n + (-1.0));
  return var > 0.0 ? var : 0.0;
}

// Gains over losses; with no loss, 1 when there is no gain either.
double gains_over_losses(double gains, double losses) {
  if (losses != 0.0) return gains / losses;
  // With no losses: gains 0 gives 1, gains 3 gives infinity.
  return gains == 0.0 ? 1.0 : kUnbounded;
}

// Wins and losses of a window: counts and summed magnitudes.
struct WinsLosses {
  std::uint64_t wins = 0;
  std::uint64_t losses = 0;
  double gain = 0.0;
  double loss = 0.0;
};
WinsLosses wins_losses(const RingWindow& w) {
  // A value of exactly 0 counts as neither a win nor a loss.
  WinsLosses t;
  w.for_each([&t](double v) {
    if (v > 0.0) {
      ++t.wins;
      t.gain = t.gain + v;
    } else if (v < 0.0) {
      ++t.losses;
      // Losses are kept as a positive magnitude.
      t.loss = t.loss - v;
    }
  });
  return t;
}

// The window's sum and the sum of its losses' magnitudes, whichever is due.
void recount_with_losses(const RingWindow& w, RecountDue (&due)[2], double& sum, double& losses) {
  // The accumulator applies the same rule as the incremental updates, adding each value to the sum
  // and each loss's magnitude to the losses.
  recount_recovering(w, due[0], due[1], sum, losses, [](double& s, double& l, double v) {
    s = s + v;
    if (v < 0.0) l = l - v;
  });
}

double up_part(double e) { return e > 0.0 ? e : 0.0; }
// Upside is taken linearly and downside squared; e = -0.02 adds 0.0004 to the downside.
double down_part(double e) { return e < 0.0 ? e * e : 0.0; }

}  // namespace

std::expected<SharpeRatio, core::IndicatorError> SharpeRatio::create(std::uint64_t n, double risk_free) {
  // Requiring n >= 2 keeps the n - 1 divisor in sample_variance non-zero.
  if (auto ok = check_min_period(n, 2, "sharpe ratio needs period >= 2"); !ok) return std::unexpected(ok.error());
  return SharpeRatio(n, risk_free);
}

std::optional<double> SharpeRatio::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // No value until the moment window reports itself ready.
  if (!moments_.push(x)) return std::nullopt;
  double o = 0.0;
  const double var = sample_variance(moments_, static_cast<double>(moments_.window().size()), o);
  // A flat window yields 0 instead of dividing by zero.
  if (var == 0.0) return 0.0;
  // The mean is rebuilt as shift() plus the offset from sample_variance.
  return ((moments_.shift() + o) - risk_free_) / std::sqrt(var);
}

std::expected<M2Measure, core::IndicatorError> M2Measure::create(std::uint64_t n, double risk_free,
                                                                 double benchmark_stddev) {
  if (auto ok = check_min_period(n, 2, "m2 measure needs period >= 2"); !ok) return std::unexpected(ok.error());
  // A benchmark_stddev of 0 is allowed; the scaled Sharpe term then vanishes and, when variance is
  // positive, the result is the risk-free rate.
  if (!std::isfinite(risk_free) || !std::isfinite(benchmark_stddev) || benchmark_stddev < 0.0)
    return std::unexpected(core::IndicatorError::invalid_parameter(
        "risk_free must be finite and benchmark_stddev finite and non-negative"));
  return M2Measure(n, risk_free, benchmark_stddev);
}

std::optional<double> M2Measure::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!moments_.push(x)) return std::nullopt;
  double o = 0.0;
  const double var = sample_variance(moments_, static_cast<double>(moments_.window().size()), o);
  if (var == 0.0) return 0.0;  // not the risk-free rate
  // Mean 0.02, risk_free 0.01, standard deviation 0.05 and benchmark 0.1 give 0.2 times 0.1 plus
  // 0.01, that is 0.03.
  return ((((moments_.shift() + o) - risk_free_) / std::sqrt(var)) * benchmark_stddev_) + risk_free_;
}

std::expected<SortinoRatio, core::IndicatorError> SortinoRatio::create(std::uint64_t n, double target) {
  if (auto ok = check_min_period(n, 2, "sortino ratio needs period >= 2"); !ok) return std::unexpected(ok.error());
  return SortinoRatio(RingWindow(n), target);
}

std::optional<double> SortinoRatio::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!returns_.push(x)) return std::nullopt;
  const RingWindow& w = returns_.window();
  const double n = static_cast<double>(w.size());
  // The mean comes from the window's running sum, while the downside below is summed afresh from
  // the window, O(n) per close.
  const double mean = returns_.sum() / n;
  double downside = 0.0;
  w.for_each([&](double v) {
    const double e = v - target_;
    // With target 0, a value of -0.02 adds 0.0004 and values at or above the target add nothing.
    if (e < 0.0) downside = downside + e * e;
  });
  const double dv = downside / n;  // every value counts in the divisor
  // No value below the target means no downside deviation, reported as 0.
  if (dv == 0.0) return 0.0;
  return (mean - target_) / std::sqrt(dv);
}

std::expected<UpsidePotentialRatio, core::IndicatorError> UpsidePotentialRatio::create(std::uint64_t n, double mar) {
  if (auto ok = check_min_period(n, 2, "upside potential ratio needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  if (!std::isfinite(mar)) return std::unexpected(core::IndicatorError::invalid_parameter("mar must be finite"));
  return UpsidePotentialRatio(n, mar);
}

std::optional<double> UpsidePotentialRatio::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // When a value leaves the window its share of both sums is taken back out before the new value
  // is added.
  if (const auto old = window_.push(x)) {
    const double e = *old - mar_;
    up_ = up_ - up_part(e);
    down_ = down_ - down_part(e);
  }
  const double e = x - mar_;
  up_ = up_part(e) + up_;
  down_ = down_part(e) + down_;
  // The sums are never re-summed while finite (a leftover residue is used
  // as it is), but an overflow is recomputed until it has left (RecountDue).
  recount_recovering(window_, up_due_, down_due_, up_, down_, [this](double& u, double& d, double v) {
    u = up_part(v - mar_) + u;
    d = down_part(v - mar_) + d;
  });
  // The sums are maintained through the warm-up so they are complete on the first full window.
  if (!window_.full()) return std::nullopt;
  const double dv = down_ / divisor_;
  // The negated test also returns 0 for a NaN or a small negative residue left by rounding.
  if (!(dv > 0.0)) return 0.0;
  return (up_ / divisor_) / std::sqrt(dv);
}

double OmegaRule::value(const RingWindow& w) const {
  double gains = 0.0;
  double losses = 0.0;
  w.for_each([&](double v) {
    const double e = v - threshold;
    // A value exactly at the threshold adds 0 to the gains; threshold 0 with 0.03, -0.01 and 0.02
    // gives 0.05 over 0.01, that is 5.
    if (e >= 0.0) gains = gains + e;
    else if (e < 0.0) losses = losses - e;
  });
  return gains_over_losses(gains, losses);
}

std::expected<OmegaRatio, core::IndicatorError> OmegaRatio::create(std::uint64_t n, double threshold) {
  // value_window checks n and builds the window, so the period rules live in one place.
  auto w = value_window(n);
  if (!w) return std::unexpected(w.error());
  return OmegaRatio(std::move(*w), OmegaRule{threshold});
}

double ProfitFactorRule::value(const RingWindow& w) const {
  const WinsLosses t = wins_losses(w);
  return gains_over_losses(t.gain, t.loss);
}

double GainLossRatioRule::value(const RingWindow& w) const {
  const WinsLosses t = wins_losses(w);
  // With no losses: 1 when there are no wins either, otherwise infinity.
  if (t.losses == 0) return t.wins == 0 ? 1.0 : kUnbounded;
  // Losses but no wins give an average win of 0 and so a ratio of 0.
  const double avg_win = t.wins == 0 ? 0.0 : t.gain / static_cast<double>(t.wins);
  return avg_win / (t.loss / static_cast<double>(t.losses));
}

double KellyCriterionRule::value(const RingWindow& w) const {
  const WinsLosses t = wins_losses(w);
  // Zeros count in the window size but not as wins; 3 wins, 1 loss and 1 zero in 5 give p = 0.6.
  const double p = static_cast<double>(t.wins) / static_cast<double>(w.size());
  if (t.losses == 0) return p;
  // Only losses gives -1.
  if (t.wins == 0) return -1.0;
  const double r = (t.gain / static_cast<double>(t.wins)) / (t.loss / static_cast<double>(t.losses));
  // p = 0.6 with average win 2 and average loss 1 gives r = 2 and 0.6 - 0.4 / 2 = 0.4.
  return p - (1.0 - p) / r;
}

std::expected<GainToPainRatio, core::IndicatorError> GainToPainRatio::create(std::uint64_t n) {
  auto w = value_window(n);
  if (!w) return std::unexpected(w.error());
  return GainToPainRatio(std::move(*w));
}

std::optional<double> GainToPainRatio::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (const auto old = window_.push(x)) {
    sum_ = sum_ - *old;
    // Adding the negative departing value shrinks the pain magnitude by that loss.
    if (*old < 0.0) pain_ = *old + pain_;
  }
  sum_ = sum_ + x;
  if (x < 0.0) pain_ = pain_ - x;
  // Never re-summed while finite; an overflow is recomputed (RecountDue).
  recount_with_losses(window_, due_, sum_, pain_);
  if (!window_.full()) return std::nullopt;
  // A positive rounding residue left by departed losses is a divisor too.
  return pain_ > 0.0 ? sum_ / pain_ : 0.0;
}

std::expected<WinRate, core::IndicatorError> WinRate::create(std::uint64_t n) {
  auto w = value_window(n);
  if (!w) return std::unexpected(w.error());
  return WinRate(std::move(*w));
}

std::optional<double> WinRate::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // Only a departing win lowers the count, so the count tracks the positives currently in the
  // window.
  if (const auto old = window_.push(x); old && *old > 0.0) --wins_;
  if (x > 0.0) ++wins_;
  if (!window_.full()) return std::nullopt;
  // divisor_ is the capacity; 3 wins in 5 give 0.6.
  return static_cast<double>(wins_) / divisor_;
}

std::expected<Expectancy, core::IndicatorError> Expectancy::create(std::uint64_t n) {
  auto w = value_window(n);
  if (!w) return std::unexpected(w.error());
  return Expectancy(std::move(*w));
}

std::optional<double> Expectancy::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (const auto old = window_.push(x)) {
    sum_ = sum_ - *old;
    if (*old < 0.0) {
      // A departing loss is removed from both the magnitude sum and the loss count, keeping them
      // paired.
      loss_sum_ = *old + loss_sum_;
      --losses_;
    }
  }
  sum_ = sum_ + x;
  if (x < 0.0) {
    loss_sum_ = loss_sum_ - x;
    ++losses_;
  }
  // Never re-summed while finite; an overflow is recomputed (RecountDue).
  recount_with_losses(window_, due_, sum_, loss_sum_);
  if (!window_.full()) return std::nullopt;
  // With no loss there is no average loss to scale by, so the result is 0.
  if (losses_ == 0) return 0.0;
  // Window 2, -1, 3, -1: the mean 0.75 over the average loss 2 / 2 = 1 gives 0.75.
  return (sum_ / divisor_) / (loss_sum_ / static_cast<double>(losses_));
}

}  // namespace velmor::indicators
