/*
 * Compares the variance of q-bar sums of spread changes with q times the one-bar change variance,
 * both taken about the mean change, over a full window of spreads rebuilt each bar. The q-bar sums
 * overlap, so each starting change gives one sum.
 */
#include "indicators/pair/variance_ratio.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<VarianceRatio, core::IndicatorError> VarianceRatio::create(std::uint64_t n, std::uint64_t q) {
  if (auto ok = check_min_period(q, 2, "variance ratio needs q >= 2"); !ok) return std::unexpected(ok.error());
  // A period of at least q + 2 gives m = n - 1 ≥ q + 1 changes, so at least two q-bar sums.
  if (auto ok = check_min_period(n, q + 2, "variance ratio needs period >= q + 2"); !ok)
    return std::unexpected(ok.error());
  return VarianceRatio(n, q);
}

std::optional<double> VarianceRatio::update(const PairBar& b) {
  window_.push(b.candle.close - b.reference);
  if (!window_.full()) return std::nullopt;
  changes_.clear();
  double prev = window_.oldest();
  bool first = true;
  window_.for_each([&](double s) {
    // The first visit only sets prev, so n spreads give n - 1 changes.
    if (!first) changes_.push_back(s - prev);
    first = false;
    prev = s;
  });
  const std::size_t m = changes_.size();
  const double mf = static_cast<double>(m);
  double sum = 0.0;
  for (double d : changes_) sum = sum + d;
  const double mu = sum / mf;
  double ss = 0.0;
  for (double d : changes_) ss = ss + (d - mu) * (d - mu);
  const double var1 = ss / mf;
  // Equal steps every bar: nothing to compare.
  if (!(var1 > 0.0)) return 1.0;
  const double qf = static_cast<double>(q_);
  const double qmu = mu * qf;
  double acc = 0.0;
  double count = 0.0;
  // There are m - q + 1 overlapping sums. For example, m = 9 and q = 3 give 7 sums.
  for (std::size_t j = 0; j + q_ <= m; ++j) {
    double s = 0.0;
    for (std::size_t t = j; t < j + q_; ++t) s = s + changes_[t];
    acc = acc + (s - qmu) * (s - qmu);
    count = count + 1.0;
  }
  return (acc / count) / (var1 * qf);
}

}  // namespace velmor::indicators
