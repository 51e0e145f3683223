#include "indicators/candle_body_momentum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "candle_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;

Values values_for(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  return values_of(run(**a, cs));
}

TEST(CandleBodyMomentum, ChecksWarmUpsAndBadCandles) {
  for (Builder f : {&build<Qstick>, &build<HeikinAshiOscillator>}) {
    expect_refused({{"", f, {U(0)}}, core::IndicatorError::period_zero()});
    expect_refused({{"", f, {U(kMax + 1)}}, core::IndicatorError::max_period()});
    EXPECT_TRUE(make({"", f, {U(kMax)}}));
    expect_warm_up({{"", f, {U(14)}}, 14});
    for (std::uint64_t n : {1u, 3u, 14u}) {
      expect_first_candle_value_at_warm_up({"", f, {U(n)}});
      expect_bad_candles_skipped({"", f, {U(n)}});
    }
  }
}

TEST(CandleBodyMomentum, QstickAveragesTheBody) {
  const Candles cs = {{0, 10, 12, 9, 11, 1}, {0, 11, 12, 8, 9.5, 1}, {0, 9, 10, 8, 9.25, 1}};
  EXPECT_EQ(values_for({"Qstick", &build<Qstick>, {U(1)}}, cs), (Values{1.0, -1.5, 0.25}));
  EXPECT_EQ(values_for({"Qstick", &build<Qstick>, {U(2)}}, cs),
            (Values{std::nullopt, (-1.5 + 1.0) / 2.0, (0.25 + ((-1.5 + 1.0) - 1.0)) / 2.0}));
}

TEST(CandleBodyMomentum, HeikinAshiOscillatorSmoothsTheHeikinAshiBody) {
  const Candles cs = {
      {0, 10, 12, 9, 11, 1},   // ha open (10 + 11) / 2, ha close 42 / 4: body 0
      {0, 11, 14, 10, 13, 1},  // ha open 10.5, ha close 12: body 1.5
      {0, 13, 13, 11, 12, 1},  // ha open (10.5 + 12) / 2, ha close 12.25: body 1
  };
  const double alpha = 2.0 / (2.0 + 1.0);
  const double first = ((-0.0 + 0.0) + 1.5) / 2.0;
  EXPECT_EQ(values_for({"HeikinAshiOscillator", &build<HeikinAshiOscillator>, {U(2)}}, cs),
            (Values{std::nullopt, first, std::fma(alpha, 1.0, (1.0 - alpha) * first)}));
}

}  // namespace
}  // namespace velmor::indicators
