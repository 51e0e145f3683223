#pragma once
// Alternating swing highs and lows: follows the extreme of the current move
// and confirms it once price has reversed from it by a fixed fraction.
#include <cstdint>
#include <vector>

namespace velmor::indicators {

struct SwingPoint {
  double price = 0.0;  // the confirmed extreme
  double kind = 0.0;   // +1.0 swing high, -1.0 swing low
  std::uint64_t bar = 0;  // bar number of the extreme, counted from 0
  friend bool operator==(const SwingPoint&, const SwingPoint&) = default;
};

struct SwingTracker {
  bool started = false;
  double direction = 0.0;  // +1.0 rising, -1.0 falling
  double extreme = 0.0;
  std::uint64_t extreme_index = 0;
  std::vector<SwingPoint> swings;  // oldest first, at most max_points
  double deviation = 0.0;
  std::uint64_t max_points = 0;
  std::uint64_t bar_count = 0;

  SwingTracker(double dev, std::uint64_t capacity) : deviation(dev), max_points(capacity) {}

  // high and low of a candle that passed the candle check; true when this
  // bar confirmed a new swing point.
  bool update(double high, double low);
};

}  // namespace velmor::indicators
