#pragma once
// "Adxr": the midpoint of the newest ADX and the ADX n - 1 values before it.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/candle/adx.hpp"

namespace velmor::indicators {

class Adxr {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<Adxr, core::IndicatorError> create(std::uint64_t n);

  // c must have passed the candle check. From the (3n - 1)-th candle on.
  std::optional<double> update(const core::Candle& c);

  // 3n - 1: the ADX core answers from the 2n-th candle, and n of its values
  // are needed.
  std::uint64_t warm_up() const noexcept;

  // The ADX values held, at most n; grows as they arrive.
  const RingWindow& window() const noexcept { return window_; }

 private:
  explicit Adxr(std::uint64_t n) : adx_(n), window_(n), period_(n) {}

  Adx adx_;
  RingWindow window_;
  std::uint64_t period_;
};

}  // namespace velmor::indicators
