#pragma once
// Studies of the local calendar day (a fixed UTC offset in minutes places
// each candle): the overnight gap from the previous day's last close to the
// day's first open, that gap with the return since the day's open, the
// day's high and low so far, and the day's range so far in three fixed
// eight-hour blocks. Every offset is accepted; invalid candles never start
// or end a day.
#include <array>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/session_day.hpp"

namespace velmor::indicators {

class OvernightGap {
 public:
  static std::expected<OvernightGap, core::IndicatorError> create(std::int32_t utc_offset_minutes) {
    return OvernightGap(utc_offset_minutes);
  }
  // From the first day change after a close; repeated through the day.
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit OvernightGap(std::int32_t offset) : day_(offset) {}

  SessionDay day_;
  std::optional<double> prev_close_;
  std::optional<double> gap_;
};

inline constexpr std::array<std::string_view, 2> OVERNIGHT_INTRADAY_OUTPUTS = {"overnight", "intraday"};

class OvernightIntradayReturn {
 public:
  static constexpr const auto& output_names = OVERNIGHT_INTRADAY_OUTPUTS;
  static std::expected<OvernightIntradayReturn, core::IndicatorError> create(std::int32_t utc_offset_minutes) {
    return OvernightIntradayReturn(utc_offset_minutes);
  }
  // From the second day of the run; returns overnight.
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit OvernightIntradayReturn(std::int32_t offset) : day_(offset) {}

  SessionDay day_;
  std::optional<double> prev_close_;
  std::optional<double> overnight_;
  double day_open_ = 0.0;
};

inline constexpr std::array<std::string_view, 2> SESSION_HIGH_LOW_OUTPUTS = {"high", "low"};

class SessionHighLow {
 public:
  static constexpr const auto& output_names = SESSION_HIGH_LOW_OUTPUTS;
  static std::expected<SessionHighLow, core::IndicatorError> create(std::int32_t utc_offset_minutes) {
    return SessionHighLow(utc_offset_minutes);
  }
  // Returns the day's high.
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit SessionHighLow(std::int32_t offset) : day_(offset) {}

  SessionDay day_;
  double high_ = -std::numeric_limits<double>::infinity();
  double low_ = std::numeric_limits<double>::infinity();
};

inline constexpr std::array<std::string_view, 3> SESSION_RANGE_OUTPUTS = {"asia", "eu", "us"};

class SessionRange {
 public:
  static constexpr const auto& output_names = SESSION_RANGE_OUTPUTS;
  static std::expected<SessionRange, core::IndicatorError> create(std::int32_t utc_offset_minutes) {
    return SessionRange(utc_offset_minutes);
  }
  // Local hours 0-7, 8-15 and 16-23; a block without candles today is 0.
  // Returns the first block's range.
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit SessionRange(std::int32_t offset) : day_(offset) { reset_blocks(); }
  void reset_blocks() noexcept;

  SessionDay day_;
  std::array<double, 3> high_{};
  std::array<double, 3> low_{};
};

}  // namespace velmor::indicators
