#include "indicators/sorted_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numeric.hpp"
#include "indicators/adapter.hpp"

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
