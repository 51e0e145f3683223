#include "indicators/candle/ease_of_movement.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace ease_of_movement_test {

using namespace testing;

TEST(EaseOfMovement, ChecksAndWarmUp) {
  expect_period_type("EaseOfMovement", 15);
}

TEST(EaseOfMovement, MeanOfScaledMidpointMoves) {
  const Built b{"EaseOfMovement", {U(2)}};
  const Candles cs = {
      {0, 10, 12, 8, 10, 5},        // midpoint 10
      {0, 12, 14, 10, 12, 1e8},     // midpoint 12: ((2 * 4) * 1e8) / 1e8 = 8
      {0, 11, 13, 9, 11, 2e8},      // midpoint 11: ((-1 * 4) * 1e8) / 2e8 = -2
      {0, 11, 14, 10, 11, 0},       // no volume: 0
      {0, 0.3, 0.7, 0.1, 0.5, 3},   // a non-trivial rounding
  };
  const double last = (((0.7 + 0.1) * 0.5 - 12.0) * (0.7 - 0.1)) * 1e8 / 3.0;
  EXPECT_EQ(candle_values(b, cs), (Values{std::nullopt, std::nullopt, (8.0 + -2.0) / 2.0, ((8.0 + -2.0) - 8.0 + 0.0) / 2.0,
                                       (0.0 + last) / 2.0}));
  // Zero volume throughout: 0 once the window is full.
  EXPECT_EQ(candle_values(b, {{0, 10, 12, 8, 10, 0}, {0, 12, 14, 10, 12, 0}, {0, 11, 13, 9, 11, 0}}),
            (Values{std::nullopt, std::nullopt, 0.0}));
}

}  // namespace
}  // namespace velmor::indicators
