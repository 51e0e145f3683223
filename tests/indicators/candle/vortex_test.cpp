#include "indicators/candle/vortex.hpp"

#include <gtest/gtest.h>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace vortex_test {

using namespace testing;

Built vortex(std::uint64_t n) { return {"Vortex", {U(n)}}; }

TEST(Vortex, SumsOfMovementsOverSumsOfTrueRange) {
  const Candles candles = {{0, 10, 12, 9, 11, 1}, {0, 11, 13, 10, 12, 1}, {0, 12, 12.5, 8, 9, 1},
                           {0, 9, 11, 8.5, 10, 1}, {0, 10, 14, 9.5, 13, 1}};
  auto a = make(vortex(3));
  ASSERT_TRUE(a);
  const auto steps = run(**a, candles);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(steps[i].value) << i;
  // Movements of candles 2..5 against the one before: (|h - pl|, |l - ph|, tr).
  const double p2 = 4.0, m2 = 2.0, t2 = 3.0;
  const double p3 = 2.5, m3 = 5.0, t3 = 4.5;
  const double p4 = 3.0, m4 = 4.0, t4 = 2.5;
  const double p5 = 5.5, m5 = 1.5, t5 = 4.5;
  const double sp = ((0.0 + p2) + p3) + p4, sm = ((0.0 + m2) + m3) + m4, st = ((0.0 + t2) + t3) + t4;
  EXPECT_EQ(steps[3].outputs, (Outputs{{"plus", sp / st}, {"minus", sm / st}}));
  const double sp5 = (sp - p2) + p5, sm5 = (sm - m2) + m5, st5 = (st - t2) + t5;
  EXPECT_EQ(steps[4].outputs, (Outputs{{"plus", sp5 / st5}, {"minus", sm5 / st5}}));
}

TEST(Vortex, RecoversOnceAnOverflowingCandleHasLeft) {
  // A candle spanning -b..b: its true range is inf and the next candle's
  // movements are b each, so all three sums overflow. A sum that is not
  // finite is taken again from the ring, oldest first; the movement sums
  // then hold b + 2 = b, so once b has left they stay 2 short.
  const double b = 1.7e308;
  Candles candles = {{0, 1, 2, 0, 1, 1}, {60'000, 1, b, -b, 0, 1}};
  for (std::int64_t t = 2; t < 8; ++t) candles.push_back({t * 60'000, 1, 2, 0, 1, 1});
  auto a = make(vortex(2));
  ASSERT_TRUE(a);
  const auto steps = run(**a, candles);
  const double moves3 = (-0.0 + b) + 2.0;
  const double ranges3 = (-0.0 + 2.0) + 2.0;
  const double moves4 = (moves3 - b) + 2.0;
  const double ranges4 = (ranges3 - 2.0) + 2.0;
  std::vector<Opt> want = {{}, {}, kNan, moves3 / ranges3, moves4 / ranges4};
  double moves = moves4;
  double ranges = ranges4;
  for (std::size_t i = 5; i < candles.size(); ++i) {
    moves = (moves - 2.0) + 2.0;
    ranges = (ranges - 2.0) + 2.0;
    want.push_back(moves / ranges);
  }
  ASSERT_EQ(steps.size(), want.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_TRUE(same(steps[i].value, want[i])) << "candle " << i;
    if (!want[i]) continue;
    ASSERT_EQ(steps[i].outputs.size(), 2u) << "candle " << i;
    for (const auto& [name, v] : steps[i].outputs) EXPECT_TRUE(same(v, want[i])) << name << " at candle " << i;
  }
  EXPECT_EQ(want.back(), 0.5);
}

TEST(Vortex, IdenticalCandlesGiveZero) {
  auto a = make(vortex(2));
  ASSERT_TRUE(a);
  const auto steps = run(**a, Candles(4, core::Candle{0, 5, 5, 5, 5, 1}));
  EXPECT_EQ(steps[3].outputs, (Outputs{{"plus", 0.0}, {"minus", 0.0}}));
}

TEST(Vortex, WarmUpsAndRefusals) {
  for (const WarmUpCase& c : std::vector<WarmUpCase>{{vortex(3), 4}, {vortex(1), 2}, {vortex(14), 15}}) {
    expect_warm_up(c);
  }
  expect_refused({vortex(0), core::IndicatorError::period_zero()});
  expect_refused({vortex(kMax + 1), core::IndicatorError::max_period()});
}

}  // namespace
}  // namespace velmor::indicators
