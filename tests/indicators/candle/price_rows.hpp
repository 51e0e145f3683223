#pragma once
// Candles written as (high, low, close) rows, and irregular candles on a
// whole-number grid so that equal highs and lows recur inside windows.
#include <array>
#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators::testing {

// Open at the close: a valid candle whenever low <= close <= high.
inline Candles hlc(const std::vector<std::array<double, 3>>& rows) {
  Candles cs;
  for (auto [h, l, c] : rows) cs.push_back({0, c, h, l, c, 1.0});
  return cs;
}

inline Candles coarse(std::size_t len) {
  Candles cs = rough_candles(len);
  for (auto& c : cs) {
    c.high = std::ceil(c.high);
    c.low = std::floor(c.low);
  }
  return cs;
}

}  // namespace velmor::indicators::testing
