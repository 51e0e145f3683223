#pragma once
// What the session and calendar types share: the local day a run of
// candles is in, and the simple return a / b - 1 with its zero guard.
#include <cstdint>
#include <optional>

#include "indicators/framework/local_time.hpp"

namespace velmor::indicators {

// The local day of the candles seen so far, by day number (equal day
// numbers are equal dates). A candle on any other day, earlier ones
// included, starts a new day.
class SessionDay {
 public:
  explicit SessionDay(std::int32_t utc_offset_minutes) : offset_(utc_offset_minutes) {}

  // Moves to day_number; true when that starts a new day (also the first).
  bool enter(std::int64_t day_number) noexcept {
    if (day_ && *day_ == day_number) return false;
    day_ = day_number;
    return true;
  }
  bool enter_time(std::int64_t time_ms) noexcept { return enter(local_day_number(time_ms, offset_)); }

  std::optional<std::int64_t> day() const noexcept { return day_; }
  std::int32_t offset() const noexcept { return offset_; }

 private:
  std::optional<std::int64_t> day_;
  std::int32_t offset_;
};

// a / b - 1 (the division, then the addition of -1.0), or 0 when b is 0.
inline double ratio_return(double a, double b) noexcept { return b != 0.0 ? a / b - 1.0 : 0.0; }

}  // namespace velmor::indicators
