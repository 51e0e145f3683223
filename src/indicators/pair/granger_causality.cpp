/*
 * Each bar with a full window, builds two designs with x at position t + lag as the target. The
 * restricted design holds an intercept and lag earlier x values, and the unrestricted one adds lag
 * earlier y values. regression_rss fits each through normal-equation buffers sized once for the
 * larger design and returns the residual sum of squares. The two sums give the F statistic, and a
 * singular fit gives 0.
 */
#include "indicators/pair/granger_causality.hpp"

#include <algorithm>
#include <limits>

#include "core/numeric.hpp"
#include "indicators/framework/normal_equations.hpp"

namespace velmor::indicators {

std::expected<GrangerCausality, core::IndicatorError> GrangerCausality::create(std::uint64_t n, std::uint64_t lag) {
  if (lag == 0) return std::unexpected(core::IndicatorError::invalid_period("granger causality needs lag >= 1"));
  if (lag > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  // Lag 2 needs a period of 8, which gives 6 rows, 5 unrestricted coefficients and 1 degree of
  // freedom.
  if (auto ok = check_min_period(n, 3 * lag + 2, "granger causality needs period >= 3*lag + 2"); !ok)
    return std::unexpected(ok.error());
  // The largest working list, the unrestricted design.
  if (core::sat_mul(2 * lag + 1, n) == std::numeric_limits<std::uint64_t>::max())
    return std::unexpected(core::IndicatorError::max_period());
  return GrangerCausality(n, lag);
}

std::optional<double> GrangerCausality::regression_rss(std::span<const double> design, std::size_t c) {
  // Views over the first c entries, so the restricted fit reuses the buffers sized for the
  // unrestricted one.
  const std::span<double> a(normal_.data(), c * c);
  const std::span<double> b(rhs_.data(), c);
  const std::span<double> coef(coef_.data(), c);
  std::fill(a.begin(), a.end(), 0.0);
  std::fill(b.begin(), b.end(), 0.0);
  const std::size_t rows = std::min(targets_.size(), design.size() / c);
  for (std::size_t i = 0; i < rows; ++i) add_observation(a, b, design.subspan(i * c, c), targets_[i]);
  fill_lower(a, c);
  if (!solve_without_exchanges(a, b, coef)) return std::nullopt;
  double rss = 0.0;
  for (std::size_t i = 0; i < rows; ++i) {
    const double u = targets_[i] - fitted(design.subspan(i * c, c), coef);
    rss = rss + u * u;
  }
  return rss;
}

std::optional<double> GrangerCausality::update(const PairBar& b) {
  window_.push(XY{b.candle.close, b.reference});
  if (!window_.full()) return std::nullopt;
  const std::size_t n = window_.size();
  const std::size_t lag = lag_;
  const std::size_t cu = 2 * lag + 1;
  if (normal_.empty()) {
    normal_.resize(cu * cu);
    rhs_.resize(cu);
    coef_.resize(cu);
  }
  targets_.clear();
  restricted_.clear();
  unrestricted_.clear();
  for (std::size_t t = 0; t + lag < n; ++t) {
    targets_.push_back(window_.at(t + lag).x);
    restricted_.push_back(1.0);
    unrestricted_.push_back(1.0);
    for (std::size_t l = 1; l <= lag; ++l) {
      const double x = window_.at(t + lag - l).x;
      restricted_.push_back(x);
      unrestricted_.push_back(x);
    }
    for (std::size_t l = 1; l <= lag; ++l) unrestricted_.push_back(window_.at(t + lag - l).y);
  }
  const auto rss_r = regression_rss(restricted_, lag + 1);
  // A singular fit reads 0 rather than none, so a full window always gives a value.
  if (!rss_r) return 0.0;
  const auto rss_u = regression_rss(unrestricted_, cu);
  if (!rss_u) return 0.0;
  const double dof = static_cast<double>(n - 3 * lag - 1);
  // rss_r 10, rss_u 6, lag 2 and dof 4 give (4 / 2) / (6 / 4) = 1.33.
  const double f = ((*rss_r - *rss_u) / static_cast<double>(lag)) / (*rss_u / dof);
  // Rounding can make it negative; 0 / 0 is no evidence either.
  return f > 0.0 ? f : 0.0;
}

}  // namespace velmor::indicators
