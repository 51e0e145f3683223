#pragma once
// Running statistics keyed by the local calendar (a fixed UTC offset in
// minutes): "SeasonalZScore" scores each close-to-close return against the
// earlier returns of the same local hour; "TurnOfMonth" is the mean daily
// close-to-close return over the days within the first or the last days of
// their month. Both accumulate over the whole run.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/session_day.hpp"

namespace velmor::indicators {

class SeasonalZScore {
 public:
  // Every offset is accepted.
  static std::expected<SeasonalZScore, core::IndicatorError> create(std::int32_t utc_offset_minutes) {
    return SeasonalZScore(utc_offset_minutes);
  }
  // From an hour's third return on, for that hour.
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit SeasonalZScore(std::int32_t offset) : offset_(offset) {}

  std::optional<double> prev_close_;
  std::array<std::uint64_t, 24> count_{};
  std::array<double, 24> mean_{};
  std::array<double, 24> m2_{};  // sums of squared deviations (Welford)
  std::int32_t offset_;
};

class TurnOfMonth {
 public:
  // first_days and last_days both zero is refused.
  static std::expected<TurnOfMonth, core::IndicatorError> create(std::uint32_t first_days, std::uint32_t last_days,
                                                                 std::int32_t utc_offset_minutes);
  // Once a day has been counted; days are counted as they end.
  std::optional<double> update(const core::Candle& c);
  // Declared 2; the first value really comes with the third local day.
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  TurnOfMonth(std::uint32_t first_days, std::uint32_t last_days, std::int32_t offset)
      : day_(offset), first_days_(first_days), last_days_(last_days) {}

  // Whether the day of day_number lies in its month's first or last days.
  bool counts(std::int64_t day_number) const noexcept;

  SessionDay day_;
  std::optional<double> day_ref_close_;  // last close of the day before the current one
  double last_close_ = 0.0;
  double return_sum_ = 0.0;
  std::uint64_t return_count_ = 0;
  std::uint32_t first_days_;
  std::uint32_t last_days_;
};

}  // namespace velmor::indicators
