#pragma once
// DeMark window studies that reduce a fixed window of per-bar terms to one
// number: "TdDeMarker", "TdPressure" and "TdRei" re-sum their windows on
// every bar (no running sum to drift); "TdMovingAverage" averages the bar
// midpoint over two lengths.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/sma.hpp"
#include "core/numeric.hpp"

namespace velmor::indicators {

// Two per-bar terms kept over the same window.
struct TdTerms {
  double a;
  double b;
};

// The window of term pairs and their plain sums from the oldest, started
// at -0.0.
class TdTermWindow {
 public:
  explicit TdTermWindow(std::uint64_t period) : ring_(period) {}
  void push(TdTerms t) { ring_.push(t); }
  bool full() const noexcept { return ring_.full(); }
  TdTerms sums() const {
    TdTerms s{-0.0, -0.0};
    ring_.for_each([&s](const TdTerms& t) {
      s.a = s.a + t.a;
      s.b = s.b + t.b;
    });
    return s;
  }
  double period() const noexcept { return static_cast<double>(ring_.capacity()); }
  std::uint64_t capacity() const noexcept { return ring_.capacity(); }

 private:
  BasicRing<TdTerms> ring_;
};

class TdDeMarker {
 public:
  static std::expected<TdDeMarker, core::IndicatorError> create(std::uint64_t period);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return terms_.capacity() + 1; }

 private:
  explicit TdDeMarker(std::uint64_t period) : terms_(period) {}
  std::optional<core::Candle> previous_;
  TdTermWindow terms_;  // a: upward high extensions, b: downward low extensions
};

class TdPressure {
 public:
  static std::expected<TdPressure, core::IndicatorError> create(std::uint64_t period);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return terms_.capacity(); }

 private:
  explicit TdPressure(std::uint64_t period) : terms_(period) {}
  TdTermWindow terms_;  // a: pressures, b: volumes
};

class TdRei {
 public:
  static std::expected<TdRei, core::IndicatorError> create(std::uint64_t period);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return core::sat_add(terms_.capacity(), 8); }

 private:
  explicit TdRei(std::uint64_t period) : recent_(8), terms_(period) {}
  // The candle k bars back, 1 <= k <= 8, once eight are held.
  const core::Candle& back(std::size_t k) const { return recent_.before_newest(k - 1); }
  BasicRing<core::Candle> recent_;  // the eight candles before the current one
  TdTermWindow terms_;              // a: scores, b: ranges
};

inline constexpr std::array<std::string_view, 2> TD_MOVING_AVERAGE_OUTPUTS = {"st1", "st2"};

class TdMovingAverage {
 public:
  static constexpr const auto& output_names = TD_MOVING_AVERAGE_OUTPUTS;
  static std::expected<TdMovingAverage, core::IndicatorError> create(std::uint64_t st1_period,
                                                                     std::uint64_t st2_period);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return st2_.warm_up(); }

 private:
  TdMovingAverage(std::uint64_t st1_period, std::uint64_t st2_period) : st1_(st1_period), st2_(st2_period) {}
  Sma st1_;
  Sma st2_;
};

}  // namespace velmor::indicators
