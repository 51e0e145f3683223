/*
 * Tests EaseOfMovement over candles. A zero or oversize period is refused, the warm-up is period +
 * 1, the first value comes at the warm-up, and bad candles are skipped. A worked series checks
 * that each value is the windowed mean of midpoint move times range times 1e8, divided by volume,
 * with zero volume giving 0.
 */
#include "indicators/ease_of_movement.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "candle_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;

// A failed build returns an empty list, so the test records the failure and goes on.
Values values_for(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  return values_of(run(**a, cs));
}

TEST(EaseOfMovement, ChecksWarmUpAndBadCandles) {
  const Builder f = &build<EaseOfMovement>;
  expect_refused({{"EaseOfMovement", f, {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused({{"EaseOfMovement", f, {U(kMax + 1)}}, core::IndicatorError::max_period()});
  EXPECT_TRUE(make({"EaseOfMovement", f, {U(kMax)}}));
  expect_warm_up({{"EaseOfMovement", f, {U(14)}}, 15});
  for (std::uint64_t n : {1u, 3u, 14u}) {
    expect_first_candle_value_at_warm_up({"EaseOfMovement", f, {U(n)}});
    expect_bad_candles_skipped({"EaseOfMovement", f, {U(n)}});
  }
}

TEST(EaseOfMovement, MeanOfScaledMidpointMoves) {
  const Built b{"EaseOfMovement", &build<EaseOfMovement>, {U(2)}};
  const Candles cs = {
      {0, 10, 12, 8, 10, 5},        // midpoint 10
      {0, 12, 14, 10, 12, 1e8},     // midpoint 12: ((2 * 4) * 1e8) / 1e8 = 8
      {0, 11, 13, 9, 11, 2e8},      // midpoint 11: ((-1 * 4) * 1e8) / 2e8 = -2
      {0, 11, 14, 10, 11, 0},       // no volume: 0
      {0, 0.3, 0.7, 0.1, 0.5, 3},   // a non-trivial rounding
  };
  // The midpoint 0.4 less the previous midpoint 12, times the range 0.6, times 1e8, divided by
  // volume 3.
  const double last = (((0.7 + 0.1) * 0.5 - 12.0) * (0.7 - 0.1)) * 1e8 / 3.0;
  // The window of 2 is kept as a running sum. The fourth value drops 8 and adds 0, giving (6 - 8 +
  // 0) / 2 = -1.
  EXPECT_EQ(values_for(b, cs), (Values{std::nullopt, std::nullopt, (8.0 + -2.0) / 2.0, ((8.0 + -2.0) - 8.0 + 0.0) / 2.0,
                                       (0.0 + last) / 2.0}));
  // Zero volume throughout: 0 once the window is full.
  EXPECT_EQ(values_for(b, {{0, 10, 12, 8, 10, 0}, {0, 12, 14, 10, 12, 0}, {0, 11, 13, 9, 11, 0}}),
            (Values{std::nullopt, std::nullopt, 0.0}));
}

}  // namespace
}  // namespace velmor::indicators
