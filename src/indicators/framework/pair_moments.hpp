#pragma once
// What every statistic of the close x against the reference close y shares:
// the rolling moments of (x, y) pairs about a movable anchor, the one-series
// moments (the two-moment rolling core), the previous guarded pair that
// change-fed types difference against, and the positive-prices guard.
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/rolling_moments.hpp"

namespace velmor::indicators {

struct XY {
  double x;
  double y;
};

// Sums of deviations from an anchor, so a large price level with a small
// spread keeps its precision. The anchor is the first pair until the
// period-th push, then the exact window mean, moved every period pushes.
class PairMoments {
 public:
  // period >= 2; the owner checks it.
  explicit PairMoments(std::uint64_t period) : window_(period), n_(period), nf_(static_cast<double>(period)) {}

  // Adds (x, y) and reports whether the window is full.
  bool push(double x, double y) {
    if (const auto old = window_.push(XY{x, y})) remove(*old);
    if (!anchor_set_) {
      ax_ = x;
      ay_ = y;
      anchor_set_ = true;
    }
    const double dx = x - ax_;
    const double dy = y - ay_;
    sx_ = sx_ + dx;
    sxx_ = sxx_ + dx * dx;
    sy_ = sy_ + dy;
    syy_ = syy_ + dy * dy;
    sxy_ = sxy_ + dx * dy;
    // The re-centring also rebuilds a sum that an overflowing deviation
    // left infinite or NaN, at most n pushes after that pair has left; the
    // other sums keep their running bits until then.
    if (++since_ >= n_) recentre();
    return full();
  }

  bool full() const noexcept { return window_.full(); }
  std::uint64_t period() const noexcept { return n_; }
  // The pairs held, oldest first.
  const BasicRing<XY>& window() const noexcept { return window_; }

  // The readings divide by the period: meaningful once full.
  double mean_x() const noexcept { return ax_ + sx_ / nf_; }
  double mean_y() const noexcept { return ay_ + sy_ / nf_; }
  double var_x() const noexcept { return clamped_variance(sxx_, sx_); }
  double var_y() const noexcept { return clamped_variance(syy_, sy_); }
  double cov() const noexcept { return sxy_ / nf_ - (sx_ / nf_) * (sy_ / nf_); }

  // Pearson's r of the window, 0 when either series is flat, clamped to
  // [-1, 1] against rounding.
  double correlation() const noexcept {
    const double p = var_y() * var_x();
    if (p == 0.0) return 0.0;
    const double r = (sxy_ / nf_ - (sy_ / nf_) * (sx_ / nf_)) / std::sqrt(p);
    return core::nan_min(1.0, core::nan_max(-1.0, r));
  }

  // The slope of x on y; 0 when y is flat.
  double beta() const noexcept {
    const double vy = var_y();
    if (vy == 0.0) return 0.0;
    return cov() / vy;
  }

 private:
  double clamped_variance(double s2, double s1) const noexcept {
    const double m = s1 / nf_;
    const double v = s2 / nf_ - m * m;
    return v > 0.0 ? v : 0.0;  // a NaN residue is 0 too
  }

  void remove(const XY& p) {
    const double dx = p.x - ax_;
    const double dy = p.y - ay_;
    sx_ = sx_ - dx;
    sy_ = sy_ - dy;
    sxx_ = sxx_ - dx * dx;
    syy_ = syy_ - dy * dy;
    sxy_ = sxy_ - dx * dy;
  }

  void recentre() {
    double tx = 0.0, ty = 0.0;
    window_.for_each([&](const XY& p) {
      tx = tx + p.x;
      ty = ty + p.y;
    });
    const double c = static_cast<double>(window_.size());
    ax_ = tx / c;
    ay_ = ty / c;
    resum();
    since_ = 0;
  }

  // The five sums from the window about the current anchor, oldest first.
  void resum() {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0;
    window_.for_each([&](const XY& p) {
      const double dx = p.x - ax_;
      const double dy = p.y - ay_;
      a = a + dx;
      b = b + dx * dx;
      c = c + dy;
      d = d + dy * dy;
      e = e + dx * dy;
    });
    sx_ = a;
    sxx_ = b;
    sy_ = c;
    syy_ = d;
    sxy_ = e;
  }

  BasicRing<XY> window_;
  std::uint64_t n_;
  double nf_;
  double ax_ = 0.0;
  double ay_ = 0.0;
  bool anchor_set_ = false;
  double sx_ = 0.0;
  double sy_ = 0.0;
  double sxx_ = 0.0;
  double syy_ = 0.0;
  double sxy_ = 0.0;
  std::uint64_t since_ = 0;
};

// The least-squares line x = y * hedge + intercept of a full window; a flat
// y explains nothing, leaving x about its mean.
struct HedgeLine {
  double hedge;
  double intercept;
};
inline HedgeLine hedge_line(const PairMoments& m) noexcept {
  const double vy = m.var_y();
  if (vy == 0.0) return {0.0, m.mean_x()};
  const double hedge = m.cov() / vy;
  return {hedge, m.mean_x() - m.mean_y() * hedge};
}

// One series: the same anchor, sums and re-centring schedule.
using SeriesMoments = TwoMoments;

// The last guarded pair of a change-fed type: a bar refused by the guard
// never reaches it, so the next change spans the refused bars.
class PreviousPair {
 public:
  // The pair stored before (x, y), if any; (x, y) is stored in its place.
  std::optional<XY> exchange(double x, double y) noexcept {
    const std::optional<XY> before = prev_;
    prev_ = XY{x, y};
    return before;
  }

 private:
  std::optional<XY> prev_;
};

// Both prices strictly positive (subnormals pass): the types that take
// logarithms or ratios of prices refuse anything else.
inline bool positive_pair(const PairBar& b) noexcept { return b.candle.close > 0.0 && b.reference > 0.0; }

}  // namespace velmor::indicators
