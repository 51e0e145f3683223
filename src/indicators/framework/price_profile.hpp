#pragma once
// The price-bin profile shared by the value-area and volume-node studies:
// a window of the last `period` candles (high, low and volume only), its
// price range cut into `bins` equal bins, a histogram rebuilt from the whole
// window on every full bar, its point of control and the value-area rule.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// The window x bins work each full bar does is bounded here.
inline constexpr std::uint64_t MAX_PROFILE_WORK = std::uint64_t{1} << 28;

// Period and bins above MAX_PERIOD, or their product above MAX_PROFILE_WORK,
// are refused with the MAX_PERIOD error.
Check check_profile_size(std::uint64_t period, std::uint64_t bins);

// floor((price - ll) / width) as an index: NaN and negatives give 0, and
// anything at or above `bins` lands in the last bin.
std::size_t profile_bin_index(double price, double ll, double width, std::size_t bins);

// One candle's volume shared evenly over the bins from its low's to its
// high's, added in index order (nothing added in a run that is to stop).
void spread_volume(std::span<double> histogram, double low, double high, double volume, double ll, double width);

// Lowest index of the greatest value (0 for an all-zero histogram).
std::size_t point_of_control(std::span<const double> histogram);

// Grows from `poc` one bin at a time, the upper side on ties, until the
// area holds at least pct of the total (or every bin): returns (lo, hi).
std::pair<std::size_t, std::size_t> grow_value_area(std::span<const double> histogram, std::size_t poc, double pct);

// Bin prices, each one rounded product and one addition.
inline double bin_lower(std::size_t i, double width, double ll) { return static_cast<double>(i) * width + ll; }
inline double bin_centre(std::size_t i, double width, double ll) {
  return (static_cast<double>(i) + 0.5) * width + ll;
}
inline double bin_upper(std::size_t i, double width, double ll) {
  return (static_cast<double>(i) + 1.0) * width + ll;
}

class PriceProfile {
 public:
  PriceProfile(std::uint64_t period, std::uint64_t bins) : window_(period), bins_(static_cast<std::size_t>(bins)) {}

  // Takes a checked candle; true once the window holds `period` candles
  // (false in a run that is to stop, see core/stop_hook.hpp).
  bool step(const core::Candle& c);

  // The window's lowest low and highest high.
  std::pair<double, double> price_range() const;

  // Volume at price: zero-volume candles skipped, each candle's volume
  // shared evenly over the bins from its low's to its high's. The buffer is
  // kept and zeroed per use.
  std::span<const double> volume_histogram(double ll, double width);
  // Candles per bin, whatever their volume.
  std::span<const std::uint32_t> tpo_histogram(double ll, double width);
  // All bins zero, for a flat window.
  std::span<const double> zero_histogram();

  std::size_t bins() const noexcept { return bins_; }
  std::uint64_t period() const noexcept { return window_.capacity(); }
  double width(double range) const noexcept { return range / static_cast<double>(bins_); }
  const auto& window() const noexcept { return window_; }
  std::size_t histogram_allocated() const noexcept { return volume_.capacity() + counts_.capacity(); }

 private:
  struct Bar {
    double high;
    double low;
    double volume;
  };
  BasicRing<Bar> window_;
  std::size_t bins_;
  std::vector<double> volume_;
  std::vector<std::uint32_t> counts_;
};

}  // namespace velmor::indicators
