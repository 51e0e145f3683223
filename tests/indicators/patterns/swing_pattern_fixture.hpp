#pragma once
// Swing paths for the chart and harmonic pattern tests: one flat candle per
// price, so with moves above 5 % each candle confirms the price before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators::testing {

inline Candles swing_path(const std::vector<double>& prices) { return flat_candles(prices); }

struct SwingCase {
  std::string what;
  Built built;
  std::vector<double> path;  // the last candle confirms the pattern's last point
  double want;
};

// The value on the confirming candle, and 0.0 (or None before enough
// points) on every candle before it that confirmed nothing.
inline void expect_swing_pattern(const SwingCase& c) {
  const Values got = values_through(c.built, swing_path(c.path));
  ASSERT_FALSE(got.empty()) << c.what;
  EXPECT_TRUE(same(got.back(), c.want)) << c.built.name << " " << c.what << " got " << got.back().value_or(-9.0);
}

}  // namespace velmor::indicators::testing
