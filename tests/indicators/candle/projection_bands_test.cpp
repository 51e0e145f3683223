/*
 * Tests the projection bands core and its oscillator adapter, built by name. A core fed high and
 * low pairs returns upper, middle and lower bands once its period is full. The adapter built as
 * "ProjectionOscillator" turns the same bands into (close - lower) * 100 / (upper - lower). Each
 * worked example runs both and checks the core's bands and the adapter's last value.
 */
#include "indicators/candle/projection_bands.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/candle/price_rows.hpp"

namespace velmor::indicators {
namespace projection_bands_test {

using namespace testing;
using Error = core::IndicatorError;

// Periods 0 and 1 share this one refusal; neither is reported as a zero period.
const Error kShort = Error::invalid_period("projection bands need period >= 2");

TEST(ProjectionOscillator, ConstructionChecksAndWarmUp) {
  // Periods of 0 or 1 get the short-period error, and any period above kMax gets the
  // maximum-period error.
  for (const Refusal& r : std::vector<Refusal>{{{"ProjectionOscillator", {U(0)}}, kShort},
                                               {{"ProjectionOscillator", {U(1)}}, kShort},
                                               {{"ProjectionOscillator", {U(kMax + 1)}}, Error::max_period()},
                                               {{"ProjectionOscillator", {U(kHuge)}}, Error::max_period()}})
    expect_refused(r);
  EXPECT_EQ(kShort.display(), "invalid period: projection bands need period >= 2");
  // A core at the largest allowed period builds and warms up over exactly that many candles.
  auto big = ProjectionBands::create(kMax);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), kMax);
  // Nothing is allocated for the highs yet, so building at kMax does not reserve the whole window
  // up front.
  EXPECT_EQ(big->highs().allocated(), 0U);
  // For each period shown, the first value comes on the n-th candle.
  for (std::uint64_t n : {2U, 3U, 14U}) {
    const Built b{"ProjectionOscillator", {U(n)}};
    expect_warm_up({b, n});
  }
}

TEST(ProjectionBands, WorkedExamples) {
  struct Case {
    std::string what;
    std::uint64_t n;
    Candles candles;
    ProjectionValue want;
    double oscillator;
  };
  // Period 3: upper 15 is the largest projected high, lower 11 the smallest projected low, middle
  // (15 + 11) / 2 = 13, and the oscillator is (11.5 - 11) * 100 / 4 = 12.5. With constant candles
  // upper equals lower and the oscillator is expected to be 50.
  const std::vector<Case> cases = {
      // Slopes 1 and 2: projected highs 12, 15, 12; projected lows 11, 11, 11.
      {"period 3", 3, hlc({{10, 7, 8}, {14, 9, 10}, {12, 11, 11.5}}), {15.0, 13.0, 11.0}, ((11.5 - 11.0) * 100.0) / 4.0},
      // Each slope is the difference of the two values: the newer candle.
      {"period 2", 2, hlc({{10, 6, 8}, {12, 9, 10}}), {12.0, 10.5, 9.0}, ((10.0 - 9.0) * 100.0) / 3.0},
      {"constant candles", 4, hlc({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}), {5.0, 5.0, 5.0}, 50.0},
  };
  for (const auto& c : cases) {
    auto core = ProjectionBands::create(c.n);
    ASSERT_TRUE(core);
    // Only the last candle's return is kept; earlier ones are empty during warm-up.
    std::optional<ProjectionValue> v;
    for (const auto& k : c.candles) v = core->update(k.high, k.low);
    ASSERT_TRUE(v) << c.what;
    EXPECT_EQ(*v, c.want) << c.what;
    auto a = make({"ProjectionOscillator", {U(c.n)}});
    ASSERT_TRUE(a);
    // The adapter is checked only on its final value, computed from the same candles.
    EXPECT_TRUE(same(values_of(run(**a, c.candles)).back(), c.oscillator)) << c.what;
  }
}

// The newest candle projects onto itself, so the bands hold it and the
// oscillator needs no clamp.
TEST(ProjectionBands, BandsHoldTheNewestCandle) {
  const Candles cs = rough_candles(300);
  for (std::uint64_t n : {2U, 5U, 21U}) {
    auto core = ProjectionBands::create(n);
    auto a = make({"ProjectionOscillator", {U(n)}});
    ASSERT_TRUE(core && a);
    for (const auto& c : cs) {
      const auto v = core->update(c.high, c.low);
      const auto o = (*a)->update(context_of(c));
      // Warm-up candles give no bands, so there is nothing to check yet.
      if (!v) continue;
      EXPECT_GE(v->upper, c.high);
      EXPECT_LE(v->lower, c.low);
      // The oscillator must equal the formula applied to the core's own bands, candle by candle.
      EXPECT_TRUE(same(o, ((c.close - v->lower) * 100.0) / (v->upper - v->lower)));
      EXPECT_GE(*o, 0.0);
      EXPECT_LE(*o, 100.0);
    }
  }
}

// A straight line of highs has the line's slope, exactly.
TEST(ProjectionBands, SlopeOfALine) {
  auto core = ProjectionBands::create(5);
  ASSERT_TRUE(core);
  // Highs 3, 3.5, 4, 4.5, 5 lie on a line; every value is exact in binary, so the slope is
  // compared exactly.
  for (double i = 0; i < 5; ++i) core->update(3.0 + 0.5 * i, 1.0);
  EXPECT_EQ(core->ring_regression_slope(core->highs()), 0.5);
}

}  // namespace
}  // namespace velmor::indicators
