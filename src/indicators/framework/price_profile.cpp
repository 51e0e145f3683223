#include "indicators/framework/price_profile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numeric.hpp"
#include "core/stop_hook.hpp"

namespace velmor::indicators {
namespace {

// Per-bar work at least this long (a wide spread, the passes of a bar over
// a long window or many bins) is charged to the run, which may then say
// stop; an ordinary profile's bar never asks.
constexpr std::uint64_t LONG_WORK = std::uint64_t{1} << 14;
bool long_work_stops(std::uint64_t units) { return units >= LONG_WORK && core::stop_point(units); }

}  // namespace

Check check_profile_size(std::uint64_t period, std::uint64_t bins) {
  if (auto ok = check_max({period, bins}); !ok) return ok;
  if (core::sat_mul(period, bins) > MAX_PROFILE_WORK) return std::unexpected(core::IndicatorError::max_period());
  return {};
}

std::size_t profile_bin_index(double price, double ll, double width, std::size_t bins) {
  const double f = std::floor((price - ll) / width);
  const auto i = core::saturating_cast<std::uint64_t>(f);
  return i >= bins ? bins - 1 : static_cast<std::size_t>(i);
}

void spread_volume(std::span<double> histogram, double low, double high, double volume, double ll, double width) {
  const std::size_t first = profile_bin_index(low, ll, width, histogram.size());
  const std::size_t last = profile_bin_index(high, ll, width, histogram.size());
  const std::size_t n = last - first + 1;
  if (long_work_stops(n)) return;  // the run is dropped
  const double share = volume / static_cast<double>(n);
  for (std::size_t i = first; i <= last; ++i) histogram[i] += share;
}

std::size_t point_of_control(std::span<const double> histogram) {
  std::size_t best_i = 0;
  double best = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < histogram.size(); ++i) {
    if (histogram[i] > best) {
      best = histogram[i];
      best_i = i;
    }
  }
  return best_i;
}

std::pair<std::size_t, std::size_t> grow_value_area(std::span<const double> histogram, std::size_t poc, double pct) {
  double total = -0.0;
  for (double v : histogram) total += v;
  const double target = total * pct;
  std::size_t lo = poc;
  std::size_t hi = poc;
  double acc = histogram[poc];
  while (target > acc) {
    const bool up = hi + 1 < histogram.size();
    const bool down = lo > 0;
    if (!up && !down) break;
    if (up && (!down || histogram[hi + 1] >= histogram[lo - 1])) {
      ++hi;
      acc += histogram[hi];
    } else {
      --lo;
      acc += histogram[lo];
    }
  }
  return {lo, hi};
}

bool PriceProfile::step(const core::Candle& c) {
  window_.push(Bar{c.high, c.low, c.volume});
  // A full window's bar passes over the window and the bins a few times; in
  // a run that is to stop it ends here, with no value.
  return window_.full() && !long_work_stops(window_.capacity() + bins_);
}

std::pair<double, double> PriceProfile::price_range() const {
  double ll = std::numeric_limits<double>::infinity();
  double hh = -std::numeric_limits<double>::infinity();
  window_.for_each([&](const Bar& b) {
    ll = std::min(ll, b.low);
    hh = std::max(hh, b.high);
  });
  return {ll, hh};
}

std::span<const double> PriceProfile::volume_histogram(double ll, double width) {
  volume_.assign(bins_, 0.0);
  window_.for_each([&](const Bar& b) {
    if (b.volume != 0.0) spread_volume(volume_, b.low, b.high, b.volume, ll, width);
  });
  return volume_;
}

std::span<const std::uint32_t> PriceProfile::tpo_histogram(double ll, double width) {
  counts_.assign(bins_, 0);
  window_.for_each([&](const Bar& b) {
    const std::size_t first = profile_bin_index(b.low, ll, width, bins_);
    const std::size_t last = profile_bin_index(b.high, ll, width, bins_);
    if (long_work_stops(last - first + 1)) return;  // the run is dropped
    for (std::size_t i = first; i <= last; ++i) ++counts_[i];
  });
  return counts_;
}

std::span<const double> PriceProfile::zero_histogram() {
  volume_.assign(bins_, 0.0);
  return volume_;
}

}  // namespace velmor::indicators
