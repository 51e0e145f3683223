#include "indicators/candle/wave_trend.hpp"

#include <gtest/gtest.h>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace wave_trend_test {

using namespace testing;

Built wave(std::uint64_t c, std::uint64_t a, std::uint64_t s) {
  return {"WaveTrend", {U(c), U(a), U(s)}};
}
Built elder(std::uint64_t n) { return {"ElderRay", {U(n)}}; }

TEST(WaveTrend, ConstantPriceHasNoChannelIndex) {
  auto a = make(wave(3, 4, 2));
  ASSERT_TRUE(a);
  const auto steps = run(**a, Candles(12, core::Candle{0, 7.0, 9.0, 5.0, 7.0, 1.0}));
  EXPECT_FALSE(steps[7].value);
  for (std::size_t i = 8; i < 12; ++i) EXPECT_EQ(steps[i].outputs, (Outputs{{"wt1", 0.0}, {"wt2", 0.0}})) << i;
}

TEST(ElderRay, HighAndLowAgainstTheSeedMean) {
  auto a = make(elder(3));
  ASSERT_TRUE(a);
  const auto steps = run(**a, {{0, 10, 12, 9, 11, 1}, {0, 11, 13, 10, 12, 1}, {0, 12, 12.5, 8, 9, 1}});
  const double ema = (((-0.0 + 11.0) + 12.0) + 9.0) / 3.0;
  EXPECT_EQ(steps[2].outputs, (Outputs{{"bull_power", 12.5 - ema}, {"bear_power", 8.0 - ema}}));
  for (const auto& s : run(**a, rough_candles(100)))
    if (s.value) {
      EXPECT_LE(s.outputs[1].second, s.outputs[0].second);
    }
}

TEST(WaveTrendElderRay, WarmUpsAndRefusals) {
  for (const WarmUpCase& c : std::vector<WarmUpCase>{
           {wave(10, 21, 4), 42}, {wave(1, 1, 1), 1}, {elder(13), 13}, {elder(1), 1}}) {
    expect_warm_up(c);
  }
  for (const Refusal& r : std::vector<Refusal>{{wave(10, 0, 4), core::IndicatorError::period_zero()},
                                               {wave(kMax + 1, 21, 0), core::IndicatorError::period_zero()},
                                               {wave(10, 21, kMax + 1), core::IndicatorError::max_period()},
                                               {elder(0), core::IndicatorError::period_zero()},
                                               {elder(kMax + 1), core::IndicatorError::max_period()}})
    expect_refused(r);
}

}  // namespace
}  // namespace velmor::indicators
