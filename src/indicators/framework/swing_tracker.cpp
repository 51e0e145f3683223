/*
 * Confirms swing points one bar at a time. The first bar opens a rising move at its high. Each
 * later bar either extends the current extreme or, after a pullback by the deviation fraction,
 * records the extreme and reverses direction.
 */
#include "indicators/framework/swing_tracker.hpp"

namespace velmor::indicators {

bool SwingTracker::update(double high, double low) {
  const std::uint64_t i = bar_count++;
  if (!started) {
    started = true;
    direction = 1.0;
    extreme = high;
    extreme_index = i;
    return false;
  }
  const bool rising = direction > 0.0;
  // A new extreme only moves the extreme; it never confirms in the same bar.
  if (rising ? high > extreme : low < extreme) {
    extreme = rising ? high : low;
    extreme_index = i;
    return false;
  }
  // With deviation 0.05 and a rising extreme of 100, a low of 95 or below confirms the high.
  const bool reversed = rising ? low <= (1.0 - deviation) * extreme : high >= (deviation + 1.0) * extreme;
  if (!reversed) return false;
  swings.push_back(SwingPoint{extreme, rising ? 1.0 : -1.0, extreme_index});
  // Drops the oldest points so only the newest max_points remain.
  if (swings.size() > max_points) swings.erase(swings.begin(), swings.end() - static_cast<std::ptrdiff_t>(max_points));
  direction = rising ? -1.0 : 1.0;
  extreme = rising ? low : high;
  extreme_index = i;
  return true;
}

}  // namespace velmor::indicators
