#pragma once
// "AverageDailyRange": the mean high-low range of the last n completed local
// calendar days (fewer until n have completed); the current day never
// counts. Days are placed by a fixed UTC offset in minutes.
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class AverageDailyRange {
 public:
  // n zero, then above MAX_PERIOD; every offset is accepted.
  static std::expected<AverageDailyRange, core::IndicatorError> create(std::uint64_t n,
                                                                       std::int32_t utc_offset_minutes);
  std::optional<double> update(const core::Candle& c);
  // Declared as n; the first value really comes with the second local day.
  std::uint64_t warm_up() const noexcept { return ranges_.capacity(); }

 private:
  AverageDailyRange(std::uint64_t n, std::int32_t offset) : ranges_(n), offset_(offset) {}

  // The completed day enters before the oldest leaves: (range + sum) - oldest.
  void complete_day(double range);

  std::optional<std::int64_t> day_;  // local day number of the current day
  double high_ = -std::numeric_limits<double>::infinity();
  double low_ = std::numeric_limits<double>::infinity();
  RingWindow ranges_;  // completed days, oldest first
  double sum_ = 0.0;
  RecountDue sum_due_;
  std::int32_t offset_;
};

}  // namespace velmor::indicators
