/*
 * Builds the order-statistic indicators on sorted windows and the disorder measures on a ring of
 * the last n closes. The sorted-window types only need factories here, because their rules read
 * the window's sorted view. SampleEntropy and HurstExponent copy the full ring, oldest first, into
 * a scratch vector on each bar and recompute from it, while ShannonEntropy bins the ring in place.
 * These three updates refuse non-finite closes and give nothing until the ring is full.
 */
#include "indicators/close/order_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {

// Pushes x; once the window is full, copies it oldest first into one
// contiguous list and says so.
bool push_and_copy(RingWindow& w, std::vector<double>& out, double x) {
  w.push(x);
  if (!w.full()) return false;
  out.clear();
  w.for_each([&out](double v) { out.push_back(v); });
  return true;
}

}  // namespace

std::expected<MedianAbsoluteDeviation, core::IndicatorError> MedianAbsoluteDeviation::create(std::uint64_t n) {
  auto w = SortedWindow::create(n);
  if (!w) return std::unexpected(w.error());
  return MedianAbsoluteDeviation(std::move(*w));
}

std::expected<RollingIqr, core::IndicatorError> RollingIqr::create(std::uint64_t n) {
  auto w = SortedWindow::create(n);
  if (!w) return std::unexpected(w.error());
  return RollingIqr(std::move(*w));
}

std::expected<RollingQuantile, core::IndicatorError> RollingQuantile::create(std::uint64_t n, double q) {
  auto w = SortedWindow::create(n);
  if (!w) return std::unexpected(w.error());
  // The window is checked first, so a bad period is reported before a bad quantile; the negated
  // test also rejects NaN.
  if (!(q >= 0.0 && q <= 1.0))
    return std::unexpected(core::IndicatorError::invalid_parameter("rolling quantile must be a finite value in [0.0, 1.0]"));
  return RollingQuantile(std::move(*w), QuantileRule{q});
}

std::expected<RollingMinMaxScaler, core::IndicatorError> RollingMinMaxScaler::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  // A one-value window always has max equal to min.
  if (n == 1) return std::unexpected(core::IndicatorError::invalid_period("min-max scaler needs period >= 2"));
  return RollingMinMaxScaler(n);
}

double PercentileRankRule::value(const RingWindow& w) const {
  const double x = w.newest();
  std::uint64_t below = 0;
  std::uint64_t equal = 0;
  w.for_each([&](double v) {
    if (v < x) ++below;
    else if (v == x) ++equal;
  });
  // The newest value counts itself as equal. For example, {1, 2, 2, 3} with newest 2 gives below 1
  // and equal 2, so (1 + 1) / 4 * 100 = 50.
  return ((static_cast<double>(equal) * 0.5) + static_cast<double>(below)) / static_cast<double>(w.size()) * 100.0;
}

std::expected<SampleEntropy, core::IndicatorError> SampleEntropy::create(std::uint64_t n, std::uint64_t m,
                                                                         double r_factor) {
  if (n == 0 || m == 0) return std::unexpected(core::IndicatorError::period_zero());
  // n < m + 2 without forming m + 2, which could wrap.
  if (n < m || n - m < 2)
    return std::unexpected(core::IndicatorError::invalid_period("sample entropy needs period >= m + 2"));
  if (!(r_factor > 0.0) || !std::isfinite(r_factor))
    return std::unexpected(core::IndicatorError::invalid_parameter("sample entropy r_factor must be finite and positive"));
  return SampleEntropy(n, m, r_factor);
}

std::optional<double> SampleEntropy::update(double x) {
  if (!std::isfinite(x) || !push_and_copy(window_, scratch_, x)) return std::nullopt;
  const std::vector<double>& v = scratch_;
  const std::size_t len = v.size();
  const double n = static_cast<double>(len);
  double sum = 0.0;
  for (double e : v) sum = sum + e;
  const double mean = sum / n;
  double squares = 0.0;
  for (double e : v) squares = squares + (e - mean) * (e - mean);
  double var = squares / n;
  // A NaN variance, for instance from overflowing squares, is treated as zero, so the bar gives 0.
  if (!(var > 0.0)) var = 0.0;
  if (var == 0.0) return 0.0;
  const double tol = std::sqrt(var) * r_factor_;

  // Pairs are visited by the first value of their templates in ascending
  // order: |a - b| rounds monotonically in b, so the partners of a start
  // within the tolerance follow it in one run, and the counts are those of
  // the comparison of every pair.
  const std::size_t m = m_;
  // With starts = len - m, the longest template from start i ends at i + m <= len - 1; for
  // example, len 10 and m 2 give starts 0 to 7.
  const std::size_t starts = len - m;  // the same starts for both lengths
  by_first_.clear();
  for (std::size_t i = 0; i < starts; ++i) by_first_.push_back({v[i], i});
  std::sort(by_first_.begin(), by_first_.end(),
            [](const Start& a, const Start& b) { return a.first < b.first; });
  std::uint64_t longer = 0;   // A
  std::uint64_t matches = 0;  // B
  for (std::size_t p = 0; p < starts; ++p) {
    const std::size_t i = by_first_[p].at;
    // The run for p ends at the first start whose first value lies more than tol above its own.
    for (std::size_t q = p + 1; q < starts && !(by_first_[q].first - by_first_[p].first > tol); ++q) {
      const std::size_t j = by_first_[q].at;
      // k starts at 1 because the first values already lie within tol.
      std::size_t k = 1;
      while (k < m && std::fabs(v[i + k] - v[j + k]) <= tol) ++k;
      if (k < m) continue;
      ++matches;
      // A is counted only among pairs already matched at length m, so A <= B.
      if (std::fabs(v[i + m] - v[j + m]) <= tol) ++longer;
    }
  }
  if (matches == 0) return 0.0;
  // For example, B = 4 and A = 2 give -ln 0.5, about 0.693; with no longer matches the result is
  // ln B instead of infinity.
  if (longer > 0) return -std::log(static_cast<double>(longer) / static_cast<double>(matches));
  return std::log(static_cast<double>(matches));
}

std::expected<ShannonEntropy, core::IndicatorError> ShannonEntropy::create(std::uint64_t n, std::uint64_t bins) {
  if (n == 0 || bins == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (bins == 1) return std::unexpected(core::IndicatorError::invalid_period("Shannon entropy needs bins >= 2"));
  if (bins > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return ShannonEntropy(n, bins);
}

std::optional<double> ShannonEntropy::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  double lo = window_.oldest();
  double hi = lo;
  window_.for_each([&](double v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  });
  // A flat window occupies a single bin, 0 bits.
  if (hi <= lo) return 0.0;
  const double width = (hi - lo) / static_cast<double>(bins_);
  // The maximum value lands exactly on position bins and is clamped into the last bin; for
  // example, lo 0, hi 10 and 5 bins give width 2, so 10 goes to bin 4 and 3 to bin 1.
  const std::uint64_t last = bins_ - 1;
  scratch_.clear();
  // A width that underflowed to 0 or overflowed gives NaN or infinite
  // positions; the saturating conversion keeps them in range.
  window_.for_each([&](double v) {
    scratch_.push_back(std::min(core::saturating_cast<std::uint64_t>((v - lo) / width), last));
  });
  std::sort(scratch_.begin(), scratch_.end());
  const double n = static_cast<double>(scratch_.size());
  double h = 0.0;
  // Equal bins sit in one run after sorting, so j - i counts the run; for example, bins {0, 0, 1,
  // 1} give p = 0.5 twice and 1 bit.
  for (std::size_t i = 0; i < scratch_.size();) {
    std::size_t j = i + 1;
    while (j < scratch_.size() && scratch_[j] == scratch_[i]) ++j;
    const double p = static_cast<double>(j - i) / n;
    h = h - std::log2(p) * p;
    i = j;
  }
  return h;
}

std::expected<HurstExponent, core::IndicatorError> HurstExponent::create(std::uint64_t n, std::uint64_t chunks) {
  if (chunks < 2) return std::unexpected(core::IndicatorError::invalid_period("Hurst chunks must be >= 2"));
  if (chunks > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  // This keeps the shortest chunk, w = n / chunks, at 2 or more values.
  if (n < 2 * chunks) return std::unexpected(core::IndicatorError::invalid_period("Hurst period must be >= 2 * chunks"));
  return HurstExponent(n, chunks);
}

std::optional<double> HurstExponent::update(double x) {
  if (!std::isfinite(x) || !push_and_copy(window_, scratch_, x)) return std::nullopt;
  const std::vector<double>& v = scratch_;
  const std::size_t len = v.size();
  double sx = 0.0;
  double sy = 0.0;
  double sxy = 0.0;
  double sxx = 0.0;
  std::uint64_t points = 0;
  for (std::size_t k = 1; k <= chunks_; ++k) {
    const std::size_t w = len / k;  // the newest len - k * w values sit out
    const double wf = static_cast<double>(w);
    double ratios = 0.0;
    std::uint64_t valid = 0;
    for (std::size_t c = 0; c < k; ++c) {
      const double* chunk = v.data() + c * w;
      double sum = 0.0;
      for (std::size_t t = 0; t < w; ++t) sum = sum + chunk[t];
      const double mean = sum / wf;
      double y = 0.0;
      double y_max = 0.0;
      double y_min = 0.0;
      double squares = 0.0;
      for (std::size_t t = 0; t < w; ++t) {
        const double d = chunk[t] - mean;
        y = y + d;
        // The extremes of the cumulative deviation are seeded from its first value, not from 0.
        if (t == 0 || y > y_max) y_max = y;
        if (t == 0 || y < y_min) y_min = y;
        squares = squares + d * d;
      }
      const double r = y_max - y_min;
      const double s2 = squares / wf;
      // Chunks with zero range or zero variance are left out of the mean ratio.
      if (s2 != 0.0 && r != 0.0) {
        ratios = ratios + r / std::sqrt(s2);
        ++valid;
      }
    }
    if (valid == 0) continue;
    const double xk = std::log(wf);
    const double yk = std::log(ratios / static_cast<double>(valid));
    sx = sx + xk;
    sy = sy + yk;
    sxy = sxy + yk * xk;
    sxx = sxx + xk * xk;
    ++points;
  }
  // Without two points there is no slope, and 0.5 is reported.
  if (points < 2) return 0.5;
  const double p = static_cast<double>(points);
  // Ordinary least-squares slope of yk on xk.
  const double slope = (sxy * p - sy * sx) / (sxx * p - sx * sx);
  if (slope < 0.0) return 0.0;
  if (slope > 1.0) return 1.0;
  return slope;
}

}  // namespace velmor::indicators
