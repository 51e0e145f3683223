/*
 * Puts the Bollinger pieces into effect. It has the window constructor that stops the process on a
 * bad period, the exact re-centring of the running sums, and the checked factories for the single
 * and double bands. The factories validate their arguments and only then build a BollingerBands
 * for their private constructors.
 */
#include "indicators/close/bollinger.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/indicator.hpp"

namespace velmor::indicators {

ShiftedWindow::ShiftedWindow(std::uint64_t n) : period_(n), divisor_(static_cast<double>(n)) {
  // A constructor cannot return an error, so a period outside the range ends the process after one
  // line on stderr; the factories check the period first.
  if (n == 0 || n > core::MAX_PERIOD) {
    std::fputs("ShiftedWindow: period outside [1, MAX_PERIOD]\n", stderr);
    std::abort();
  }
}

// Runs only with a full window (n pushes since the last one); oldest first.
void ShiftedWindow::recentre() {
  // Runs only after n pushes since the last reset, so count_ equals period_ here and head_ marks
  // the oldest slot. Summing from head_ to the end and then the wrapped part goes oldest first.
  // Example: n = 3, ring {4, 1, 7}, head_ = 1 sums 1, 7, 4 to 12, so the shift is 4.
  double sum = 0.0;
  for (std::uint64_t i = head_; i < period_; ++i) sum = sum + ring_[i];
  for (std::uint64_t i = 0; i < head_; ++i) sum = sum + ring_[i];
  shift_ = sum / static_cast<double>(count_);
  // S1 and S2 are rebuilt about the new shift, which leaves S1 near zero. Continuing the example:
  // deviations -3, 3, 0 give S1 = 0 and S2 = 18, so the variance is 18 / 3 = 6.
  double a = 0.0;
  double b = 0.0;
  auto add = [&](double v) {
    const double d = v - shift_;
    a = a + d;
    b = b + d * d;
  };
  for (std::uint64_t i = head_; i < period_; ++i) add(ring_[i]);
  for (std::uint64_t i = 0; i < head_; ++i) add(ring_[i]);
  s1_ = a;
  s2_ = b;
  // The next re-centring then comes after n more pushes.
  since_recentre_ = 0;
}

// n and k are not checked here; a bad n stops the process in the window constructor.
BollingerBands::BollingerBands(std::uint64_t n, double k) : window_(n), multiplier_(k) {}

namespace {

using Error = core::IndicatorError;

// Positive subnormals pass; zero, negatives, NaN and infinities do not.
bool positive_finite(double k) { return k > 0.0 && std::isfinite(k); }

}  // namespace

std::expected<BollingerBandsIndicator, Error> BollingerBandsIndicator::create(std::uint64_t period, double k) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  // This check runs after both period checks.
  if (!positive_finite(k)) return std::unexpected(Error::multiplier_not_positive());
  return BollingerBandsIndicator(BollingerBands(period, k));
}

std::expected<DoubleBollinger, Error> DoubleBollinger::create(std::uint64_t period, double k_inner, double k_outer) {
  // Both multipliers are checked before the period, and equal multipliers are refused as well.
  if (!positive_finite(k_inner) || !positive_finite(k_outer)) return std::unexpected(Error::multiplier_not_positive());
  if (k_inner >= k_outer) return std::unexpected(Error::invalid_period("double bollinger requires k_outer > k_inner"));
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  // The core runs with k_outer, so its upper and lower bands are the outer pair; update derives
  // the inner pair from the deviation.
  return DoubleBollinger(k_inner, k_outer, BollingerBands(period, k_outer));
}

}  // namespace velmor::indicators
