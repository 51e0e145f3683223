/*
 * Computes quantile-based risk measures over the last n values: tail ratio, common sense ratio,
 * value at risk and conditional value at risk. Every factory needs at least two values, and the
 * value-at-risk factories also need a confidence strictly inside (0, 1). The rules read the
 * window's sorted view. CommonSenseRatio keeps its window sorted only while it has losses.
 */
#include "indicators/close/quantile_risk.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "core/numeric.hpp"
#include "indicators/close/value_window.hpp"

namespace velmor::indicators {

namespace {

// The window length, then the confidence (reported as a period error).
Check check_confidence_window(std::uint64_t n, double c, std::string_view short_text) {
  // The period is checked before the confidence, so its error is reported first.
  if (auto ok = check_min_period(n, 2, short_text); !ok) return ok;
  // The negated test also rejects NaN.
  if (!(c > 0.0 && c < 1.0))
    return std::unexpected(core::IndicatorError::invalid_period("confidence must lie strictly between 0 and 1"));
  return {};
}

}  // namespace

double TailRatioRule::value(const SortedWindow& w) const {
  const double q95 = w.quantile(0.95);
  const double q05 = w.quantile(0.05);
  // For example, q95 3 and q05 -1.5 give 2; a zero lower quantile gives 0 instead of a division by
  // zero.
  return q05 == 0.0 ? 0.0 : q95 / std::fabs(q05);
}

std::expected<TailRatio, core::IndicatorError> TailRatio::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "tail ratio needs period >= 2"); !ok) return std::unexpected(ok.error());
  return TailRatio(SortedWindow(n));
}

std::expected<CommonSenseRatio, core::IndicatorError> CommonSenseRatio::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "common sense ratio needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  return CommonSenseRatio(n);
}

std::optional<double> CommonSenseRatio::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // While unordered, only arrival order is kept, which spares the sorting while there are no
  // losses.
  const bool full = ordered_ ? window_.push(x) : window_.push_arrival_only(x);
  if (!full) return std::nullopt;
  double gains = 0.0;
  double losses = 0.0;
  window_.window().for_each([&](double v) {
    gains = gains + (v > 0.0 ? v : 0.0);
    losses = losses + (-v > 0.0 ? -v : 0.0);
  });
  // Without losses the gain-to-loss ratio is undefined: the bar gives 0 and sorting stops.
  if (losses <= 0.0) {
    ordered_ = false;
    return 0.0;
  }
  if (!ordered_) {
    // The sorted order is rebuilt before any quantile is read.
    window_.rebuild_order();
    ordered_ = true;
  }
  const double q05 = window_.quantile(0.05);
  if (q05 == 0.0) return 0.0;
  const double q95 = window_.quantile(0.95);
  // The tail ratio scaled by total gains over total losses.
  return (q95 / std::fabs(q05)) * (gains / losses);
}

double ValueAtRiskRule::value(const SortedWindow& w) const {
  const std::span<const double> s = w.sorted();
  const std::size_t last = s.size() - 1;
  // Linear interpolation between neighbouring sorted values; for example, 6 values at confidence
  // 0.75 give pos 1.25, so q = s[1] + 0.25 (s[2] - s[1]).
  const double pos = static_cast<double>(last) * (1.0 - confidence);
  const double f = std::floor(pos);
  const std::size_t lo = std::min<std::size_t>(core::saturating_cast<std::uint64_t>(f), last);
  const std::size_t hi = std::min<std::size_t>(core::saturating_cast<std::uint64_t>(std::ceil(pos)), last);
  const double q = lo == hi ? s[lo] : (s[hi] - s[lo]) * (pos - f) + s[lo];
  return -q > 0.0 ? -q : 0.0;  // a quantile at or above zero is no loss
}

std::expected<ValueAtRisk, core::IndicatorError> ValueAtRisk::create(std::uint64_t n, double confidence) {
  if (auto ok = check_confidence_window(n, confidence, "value-at-risk needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  return ValueAtRisk(SortedWindow(n), ValueAtRiskRule{confidence});
}

double ConditionalValueAtRiskRule::value(const SortedWindow& w) const {
  const std::span<const double> s = w.sorted();
  // The clamp keeps at least the worst value; for example, 10 values at confidence 0.5 average the
  // 5 smallest.
  const double k = std::floor(static_cast<double>(s.size()) * (1.0 - confidence));
  const std::size_t f = std::clamp<std::size_t>(core::saturating_cast<std::uint64_t>(k), 1, s.size());
  double sum = s[0];
  for (std::size_t i = 1; i < f; ++i) sum = sum + s[i];
  // A mean tail at or above zero reports 0.
  const double v = (-sum) / static_cast<double>(f);
  return v > 0.0 ? v : 0.0;
}

std::expected<ConditionalValueAtRisk, core::IndicatorError> ConditionalValueAtRisk::create(std::uint64_t n,
                                                                                           double confidence) {
  if (auto ok = check_confidence_window(n, confidence, "conditional value-at-risk needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  return ConditionalValueAtRisk(SortedWindow(n), ConditionalValueAtRiskRule{confidence});
}

}  // namespace velmor::indicators
