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

// Values over candles with an overflow match the twin's where those
// candles are ordinary, from one window after the last bad candle has left
// and the recount that held it has been redone.
TEST(Vortex, RecoversTheWindowsValuesAfterAnOverflow) {
  const double b = 1.7e308;
  // A candle spanning -b..b: its true range is inf and the next candle's
  // movements are b each, so all three sums overflow. The recount that
  // makes the movement sums finite holds b + 2 = b, which the twin of
  // identical candles shows to be 2 short.
  Candles spanning;
  Candles plain;
  for (std::int64_t t = 0; t < 12; ++t) {
    plain.push_back({t * 60'000, 1, 2, 0, 1, 1});
    spanning.push_back(t == 1 ? core::Candle{t * 60'000, 1, b, -b, 0, 1} : plain.back());
  }
  const Candles walk = rough_candles(300);
  const std::vector<Twin> cases = {
      {vortex(2), spanning, plain, settled(1, 2)},
      {vortex(14), with_swing(walk, 50), walk, settled(52, 14)},
  };
  for (const auto& c : cases) expect_twin(c);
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

}  // namespace vortex_test
}  // namespace velmor::indicators
