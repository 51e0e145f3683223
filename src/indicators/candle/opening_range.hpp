#pragma once
// The high and low of the run's first n valid candles, held from then on:
// "InitialBalance" reports them, "OpeningRange" adds the close's distance
// from the middle of the range. No time is read: the range is the run's,
// not each day's.
#include <array>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// The running extremes of the first n candles; fixed from the n-th on.
class RangeOfFirst {
 public:
  explicit RangeOfFirst(std::uint64_t n) : n_(n) {}

  void add(const core::Candle& c) noexcept {
    if (seen_ >= n_) return;
    if (c.high > high_) high_ = c.high;
    if (c.low < low_) low_ = c.low;
    ++seen_;
  }
  double high() const noexcept { return high_; }
  double low() const noexcept { return low_; }
  std::uint64_t n() const noexcept { return n_; }

 private:
  std::uint64_t n_;
  std::uint64_t seen_ = 0;
  double high_ = -std::numeric_limits<double>::infinity();
  double low_ = std::numeric_limits<double>::infinity();
};

// What both types share: n zero, then above MAX_PERIOD, are refused; every
// valid candle yields.
template <class T>
class OpeningRangeType {
 public:
  static std::expected<T, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return T(n);
  }
  explicit OpeningRangeType(std::uint64_t n) : range_(n) {}
  std::uint64_t warm_up() const noexcept { return 1; }

 protected:
  RangeOfFirst range_;
};

inline constexpr std::array<std::string_view, 2> INITIAL_BALANCE_OUTPUTS = {"high", "low"};

class InitialBalance : public OpeningRangeType<InitialBalance> {
 public:
  static constexpr const auto& output_names = INITIAL_BALANCE_OUTPUTS;
  using OpeningRangeType::OpeningRangeType;
  // Returns the range's high.
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
};

inline constexpr std::array<std::string_view, 3> OPENING_RANGE_OUTPUTS = {"high", "low", "breakout_distance"};

class OpeningRange : public OpeningRangeType<OpeningRange> {
 public:
  static constexpr const auto& output_names = OPENING_RANGE_OUTPUTS;
  using OpeningRangeType::OpeningRangeType;
  // Returns the range's high; breakout_distance is close - mid-range.
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
};

}  // namespace velmor::indicators
