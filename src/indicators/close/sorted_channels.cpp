/*
 * Checks parameters for the three sorted-window channels and steps them. Each update drops
 * non-finite closes and returns nothing until the window is full. It then writes upper, middle and
 * lower into out and returns the upper. MedianChannel and BomarBands fill a reused, sorted
 * deviations buffer for window_quantile; QuartileBands reads its quartiles straight from the
 * window.
 */
#include "indicators/close/sorted_channels.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/order_statistics.hpp"
#include "indicators/framework/sorted_deviation.hpp"

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

std::expected<MedianChannel, Error> MedianChannel::create(std::uint64_t n, double multiplier) {
  auto w = SortedWindow::create(n);
  if (!w) return std::unexpected(w.error());
  if (auto ok = check_multiplier(multiplier); !ok) return std::unexpected(ok.error());
  return MedianChannel(std::move(*w), multiplier);
}

std::optional<double> MedianChannel::update(double x, std::span<double, 3> out) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!window_.push(x)) return std::nullopt;
  const double median = window_.quantile(0.5);
  // The deviations come out in sorted order, taken from the window's sorted copy. For example, a
  // window of 1,2,4,7,9 about median 4 gives 0,2,3,3,5.
  sorted_abs_deviations(window_.sorted(), median, deviations_);
  const double w = window_quantile(deviations_, 0.5) * multiplier_;
  out[0] = median + w;
  out[1] = median;
  out[2] = median - w;
  return out[0];
}

std::expected<QuartileBands, Error> QuartileBands::create(std::uint64_t n) {
  auto iqr = RollingIqr::create(n);
  if (!iqr) return std::unexpected(iqr.error());
  // The window comes from a RollingIqr, so QuartileBands shares that type's period checks.
  return QuartileBands(iqr->window());
}

std::optional<double> QuartileBands::update(double x, std::span<double, 3> out) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!window_.push(x)) return std::nullopt;
  out[0] = window_.quantile(0.75);
  out[1] = window_.quantile(0.5);
  out[2] = window_.quantile(0.25);
  return out[0];
}

std::expected<BomarBands, Error> BomarBands::create(std::uint64_t n, double coverage) {
  auto w = SortedWindow::create(n);
  if (!w) return std::unexpected(w.error());
  if (!(std::isfinite(coverage) && coverage > 0.0 && coverage <= 1.0))
    return std::unexpected(Error::invalid_parameter("bomar bands coverage must be a finite value in (0.0, 1.0]"));
  return BomarBands(std::move(*w), coverage);
}

std::optional<double> BomarBands::update(double x, std::span<double, 3> out) {
  if (!std::isfinite(x)) return std::nullopt;
  // Windows of at least SORTED_COPY_FROM keep a sorted copy and merge deviations from it. Shorter
  // windows keep arrival order only and sort their deviations afresh below.
  const bool kept = window_.period() >= SORTED_COPY_FROM;
  const bool full = kept ? window_.push(x) : window_.push_arrival_only(x);
  if (!full) return std::nullopt;
  double sum = -0.0;
  window_.window().for_each([&sum](double v) { sum += v; });
  const double mean = sum / static_cast<double>(window_.period());
  const double scale = std::fabs(mean);
  // A zero mean would make the scale a zero divisor. All deviations become 0 instead, so the width
  // is 0 and the three outputs are equal.
  if (mean == 0.0) {
    deviations_.assign(static_cast<std::size_t>(window_.period()), 0.0);
  } else if (kept) {
    // Dividing by a positive scale keeps the merged order.
    sorted_abs_deviations(window_.sorted(), mean, deviations_);
    for (double& d : deviations_) d /= scale;
  } else {
    deviations_.clear();
    window_.window().for_each([&](double v) { deviations_.push_back(std::fabs((v - mean) / scale)); });
    std::sort(deviations_.begin(), deviations_.end(), core::TotalLess{});
  }
  // The deviations are relative to |mean|, so multiplying by scale turns them back into a price
  // distance. For example, mean 100 with a 0.03 quantile gives bands 103, 100 and 97.
  const double w = scale * window_quantile(deviations_, coverage_);
  out[0] = mean + w;
  out[1] = mean;
  out[2] = mean - w;
  return out[0];
}

}  // namespace velmor::indicators
