/*
 * Two rolling rank correlations of close against reference. SpearmanCorrelation re-ranks the whole
 * window on each full bar through reused scratch buffers, then takes Pearson's r of the two rank
 * vectors. KendallTau never re-scans all pairs: on each bar it subtracts the leaving pair's
 * comparisons and adds the new pair's comparisons with the rest. This keeps the concordant,
 * discordant and tie counts exact for the current window.
 */
#include "indicators/pair/rank_correlations.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<SpearmanCorrelation, core::IndicatorError> SpearmanCorrelation::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "spearman correlation needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  return SpearmanCorrelation(n);
}

// Average one-based ranks by window position. Sorting on (total-order key,
// position) is the stable sort by value without a per-bar buffer.
template <class Get>
void SpearmanCorrelation::rank(Get get, std::vector<double>& ranks) {
  // scratch_ and ranks are sized to the window by update before either call.
  const std::size_t n = scratch_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const double v = get(window_.at(k));
    // The position breaks ties between equal keys, so equal values keep their window order.
    scratch_[k] = {core::total_order_key(v), k, v};
  }
  std::sort(scratch_.begin(), scratch_.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.pos < b.pos;
  });
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i + 1;
    while (j < n && scratch_[j].value == scratch_[i].value) ++j;  // -0 and +0 tie
    // This is the mean of one-based ranks i+1..j. A run at sorted places 2..4 (i = 2, j = 5) gives
    // (3 + 5) / 2 = 4 to each.
    const double r = ((static_cast<double>(i) + 1.0) + static_cast<double>(j)) * 0.5;
    for (std::size_t k = i; k < j; ++k) ranks[scratch_[k].pos] = r;
    i = j;
  }
}

std::optional<double> SpearmanCorrelation::update(const PairBar& b) {
  window_.push(XY{b.candle.close, b.reference});
  if (!window_.full()) return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(window_.size());
  // This is true only on the first full bar, since the window size stays fixed after that.
  if (scratch_.size() != n) {
    scratch_.resize(n);
    rank_x_.resize(n);
    rank_y_.resize(n);
  }
  rank([](const XY& p) { return p.x; }, rank_x_);
  rank([](const XY& p) { return p.y; }, rank_y_);
  double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double rx = rank_x_[k];
    const double ry = rank_y_[k];
    sx = sx + rx;
    sy = sy + ry;
    sxx = sxx + rx * rx;
    syy = syy + ry * ry;
    sxy = sxy + rx * ry;
  }
  const double nf = static_cast<double>(n);
  const double mx = sx / nf;
  const double my = sy / nf;
  // One-pass variances are floored at 0 against rounding. A window where every rank ties (all
  // values equal) has zero variance and returns 0.
  const double vx0 = sxx / nf - mx * mx;
  const double vy0 = syy / nf - my * my;
  const double vx = vx0 > 0.0 ? vx0 : 0.0;
  const double vy = vy0 > 0.0 ? vy0 : 0.0;
  const double p = vx * vy;
  if (p == 0.0) return 0.0;
  const double rho = (sxy / nf - mx * my) / std::sqrt(p);
  return core::nan_min(1.0, core::nan_max(-1.0, rho));
}

std::expected<KendallTau, core::IndicatorError> KendallTau::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "Kendall tau needs period >= 2"); !ok) return std::unexpected(ok.error());
  return KendallTau(n);
}

namespace {
// NaN fails both comparisons, so a NaN coordinate counts as a tie.
int sign_of(double a, double b) noexcept { return a > b ? 1 : (b > a ? -1 : 0); }
}  // namespace

void KendallTau::count(const XY& a, const XY& b, std::int64_t step) noexcept {
  const int sx = sign_of(a.x, b.x);
  const int sy = sign_of(a.y, b.y);
  // A pair tied in x goes to ties_x_, and also to ties_y_ when y ties too. Only untied pairs count
  // as concordant or discordant.
  if (sx == 0) {
    ties_x_ += step;
    if (sy == 0) ties_y_ += step;
  } else if (sy == 0) {
    ties_y_ += step;
  } else if (sx * sy > 0) {
    concordant_ += step;
  } else {
    discordant_ += step;
  }
}

std::optional<double> KendallTau::update(const PairBar& b) {
  const XY in{b.candle.close, b.reference};
  const std::size_t held = static_cast<std::size_t>(window_.size());
  // The oldest pair leaves first when full; it is only overwritten by the push.
  const std::size_t first = window_.full() ? 1 : 0;
  if (first == 1) {
    const XY old = window_.oldest();
    // This takes out the leaving pair's comparisons with positions 1..held-1, the pairs that stay.
    for (std::size_t k = 1; k < held; ++k) count(window_.at(k), old, -1);
  }
  // When the window is full, the new pair is compared with every pair that stays, so the counts
  // cover exactly n(n-1)/2 comparisons.
  for (std::size_t k = first; k < held; ++k) count(in, window_.at(k), 1);
  window_.push(in);
  if (!window_.full()) return std::nullopt;
  const auto n = static_cast<std::int64_t>(window_.size());
  // For example, n = 5 gives 10 comparisons. d is zero when every comparison ties in x or in y,
  // which gives 0.
  const std::int64_t total = n * (n - 1) / 2;
  const double d = static_cast<double>(total - ties_y_) * static_cast<double>(total - ties_x_);
  if (d == 0.0) return 0.0;
  const double tau = static_cast<double>(concordant_ - discordant_) / std::sqrt(d);
  return core::nan_min(1.0, core::nan_max(-1.0, tau));
}

}  // namespace velmor::indicators
