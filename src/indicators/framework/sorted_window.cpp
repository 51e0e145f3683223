#include "indicators/framework/sorted_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

double window_quantile(std::span<const double> s, double q) {
  const std::size_t last = s.size() - 1;
  const double pos = q * static_cast<double>(last);
  const double f = std::floor(pos);
  const auto i = core::saturating_cast<std::uint64_t>(f);
  if (i < last) return (s[i + 1] - s[i]) * (pos - f) + s[i];
  return s[last];
}

double window_median(std::span<const double> s) {
  const std::size_t half = s.size() / 2;
  if (s.size() % 2 == 1) return s[half];
  return core::overflow_safe_midpoint(s[half - 1], s[half]);
}

double nth_abs_deviation(std::span<const double> s, double centre, std::size_t k) {
  // Left run: values below the centre, nearest first; right run: the rest.
  const auto split = static_cast<std::size_t>(
      std::lower_bound(s.begin(), s.end(), centre, [](double v, double c) { return v < c; }) - s.begin());
  const std::size_t left = split;
  const std::size_t right = s.size() - split;
  const auto l = [&](std::size_t i) { return std::fabs(s[split - 1 - i] - centre); };
  const auto r = [&](std::size_t j) { return std::fabs(s[split + j] - centre); };
  // Take i from the left run and k + 1 - i from the right so that every
  // taken value is at most every value left over.
  std::size_t lo = k + 1 > right ? k + 1 - right : 0;
  std::size_t hi = std::min(k + 1, left);
  while (lo < hi) {
    const std::size_t i = lo + (hi - lo) / 2;  // i < hi <= left, and j >= 1
    const std::size_t j = k + 1 - i;
    if (l(i) < r(j - 1)) lo = i + 1;  // the left run's next value belongs in
    else hi = i;
  }
  const std::size_t i = lo;
  const std::size_t j = k + 1 - i;
  if (i == 0) return r(j - 1);
  if (j == 0) return l(i - 1);
  const double a = l(i - 1);
  const double b = r(j - 1);
  return a > b ? a : b;
}

double median_abs_deviation(std::span<const double> s, double centre) {
  const std::size_t half = s.size() / 2;
  if (s.size() % 2 == 1) return nth_abs_deviation(s, centre, half);
  return core::overflow_safe_midpoint(nth_abs_deviation(s, centre, half - 1), nth_abs_deviation(s, centre, half));
}

std::expected<SortedWindow, core::IndicatorError> SortedWindow::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return SortedWindow(n);
}

bool SortedWindow::push(double x) {
  const auto first = sorted_.begin();
  const auto at_x = std::lower_bound(first, sorted_.end(), x, core::TotalLess{});
  const auto old = window_.push(x);
  if (!old) {
    sorted_.insert(at_x, x);
    return window_.full();
  }
  // The leaving entry (v itself or a bit-identical copy) goes and x comes
  // in one move of the entries between them.
  const auto at_old = std::lower_bound(first, sorted_.end(), *old, core::TotalLess{});
  if (at_old < at_x) {
    // x lands just before at_x once the old entry is gone.
    std::move(at_old + 1, at_x, at_old);
    *(at_x - 1) = x;
  } else {
    std::move_backward(at_x, at_old, at_old + 1);
    *at_x = x;
  }
  return window_.full();
}

void SortedWindow::rebuild_order() {
  sorted_.clear();
  window_.for_each([this](double v) { sorted_.push_back(v); });
  std::stable_sort(sorted_.begin(), sorted_.end(), core::TotalLess{});
}

}  // namespace velmor::indicators
