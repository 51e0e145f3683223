#include "indicators/close/rsi_family.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/close/cmo.hpp"
#include "indicators/close/connors_rsi.hpp"

namespace velmor::indicators {
namespace rsi_family_test {

using namespace testing;
using core::IndicatorError;

TEST(RsiFamily, DeclaredWarmUps) {
  const std::vector<WarmUpCase> cases = {
      {{"Rsi", {U(14)}}, 15},
      {{"FisherRsi", {U(9)}}, 10},
      {{"StochRsi", {U(14), U(10)}}, 24},
      {{"StochRsi", {U(14), U(kHuge)}}, kHuge},  // saturates
      {{"ConnorsRsi", {U(3), U(2), U(100)}}, 101},
      {{"ConnorsRsi", {U(3), U(7), U(5)}}, 9},
      {{"ConnorsRsi", {U(8), U(2), U(5)}}, 9},
      {{"DerivativeOscillator", {U(14), U(5), U(3), U(9)}}, 29},
      {{"DerivativeOscillator", {U(kMax), U(kMax), U(kMax), U(kMax)}}, 4 * kMax - 2},
      {{"Cmo", {U(kMax)}}, kMax + 1},
  };
  for (const auto& c : cases) expect_warm_up(c);
}

TEST(RsiFamily, ConstructorChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const std::vector<Refusal> cases = {
      {{"Rsi", {U(0)}}, zero},
      {{"Rsi", {U(kMax + 1)}}, max},
      {{"FisherRsi", {U(0)}}, zero},
      {{"FisherRsi", {U(kHuge)}}, max},
      {{"StochRsi", {U(kMax + 1), U(0)}}, zero},
      {{"StochRsi", {U(0), U(3)}}, zero},
      {{"StochRsi", {U(kMax + 1), U(3)}}, max},
      {{"ConnorsRsi", {U(kMax + 1), U(kMax + 1), U(0)}}, zero},
      {{"ConnorsRsi", {U(kMax + 1), U(3), U(3)}}, max},
      {{"ConnorsRsi", {U(3), U(kMax + 1), U(3)}}, max},
      {{"DerivativeOscillator", {U(kMax + 1), U(1), U(1), U(0)}}, zero},
      {{"DerivativeOscillator", {U(kMax + 1), U(1), U(1), U(1)}}, max},
      {{"DerivativeOscillator", {U(1), U(kMax + 1), U(1), U(1)}}, max},
      {{"DerivativeOscillator", {U(1), U(1), U(kMax + 1), U(1)}}, max},
      {{"DerivativeOscillator", {U(1), U(1), U(1), U(kMax + 1)}}, max},
      {{"Cmo", {U(0)}}, zero},
      {{"Cmo", {U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
}

TEST(RsiFamily, LimitsThatAreAccepted) {
  // MAX_PERIOD itself passes, and the windows that no check bounds take any
  // length without allocating it up front.
  const std::vector<Built> ok = {
      {"Rsi", {U(kMax)}},
      {"StochRsi", {U(kMax), U(kHuge)}},
      {"ConnorsRsi", {U(kMax), U(kMax), U(kHuge)}},
      {"DerivativeOscillator", {U(kMax), U(kMax), U(kMax), U(kMax)}},
      {"Cmo", {U(kMax)}},
  };
  for (const auto& b : ok) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.name;
    EXPECT_EQ(feed(**a, {1.0, 2.0, 3.0}), (Values(3, std::nullopt))) << b.name;
  }
}

TEST(RsiFamily, WorkedExamples) {
  const double fisher_top = std::log((0.999 + 1.0) / (1.0 - 0.999)) * 0.5;
  // Cmo(2) over 0, b, -b, 0, 1, ...: the change -inf makes the loss sum
  // inf; once that change has left, the loss sum is taken again from the
  // window (0) and the gain sum, holding b, absorbs the gain of 1.
  const double b = 1.7e308;
  const double g3 = (b - b) + b;
  const double g4 = (g3 - 0.0) + 1.0;
  const double g5 = (g4 - b) + 1.0;
  const std::vector<Example> cases = {
      {{"Rsi", {U(3)}}, {1, 2, 3, 4}, {{}, {}, {}, 100.0}},
      {{"Rsi", {U(3)}}, {7, 7, 7, 7, 7}, {{}, {}, {}, 50.0, 50.0}},
      {{"Rsi", {U(2)}}, {1, 2, 3, 2}, {{}, {}, 100.0, 50.0}},
      {{"Rsi", {U(3)}}, {1, kNan, 2, 3, kInf, 4}, {{}, {}, {}, {}, {}, 100.0}},
      // An RSI of 50 is the centre; 100 and 0 are clamped to +-0.999.
      {{"FisherRsi", {U(2)}}, {5, 5, 5, 5}, {{}, {}, 0.0, 0.0}},
      {{"FisherRsi", {U(2)}}, {1, 2, 3}, {{}, {}, fisher_top}},
      {{"FisherRsi", {U(2)}}, {3, 2, 1}, {{}, {}, -fisher_top}},
      {{"Cmo", {U(3)}}, {4, 4, 4, 4, 4}, {{}, {}, {}, 0.0, 0.0}},
      {{"Cmo", {U(3)}}, {1, 2, 3, 4, 5}, {{}, {}, {}, 100.0, 100.0}},
      {{"Cmo", {U(3)}}, {5, 4, 3, 2, 1}, {{}, {}, {}, -100.0, -100.0}},
      {{"Cmo", {U(2)}},
       {1, 3, 2, 2.5},
       {{}, {}, (1.0 * 100.0) / 3.0, ((0.5 - 1.0) * 100.0) / 1.5}},
      {{"Cmo", {U(2)}},
       {0, b, -b, 0, 1, 2, 3, 4, 5},
       {{}, {}, kNan, kNan, ((g4 - 0.0) * 100.0) / (g4 + 0.0), ((g5 - 0.0) * 100.0) / (g5 + 0.0), 100.0, 100.0, 100.0}},
      {{"DerivativeOscillator", {U(1), U(1), U(1), U(1)}},
       {3, 4, 2, 2, 9},
       {{}, 0.0, 0.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);
  EXPECT_NEAR(fisher_top, 3.8002011672502, 1e-12);
}

using testing::kNan;
using testing::Opt;
using testing::Values;

TEST(StochRsi, PositionOfTheRsiInItsRange) {
  // RSI(2) over 1, 2, 3, 2, 4 is 100, 50, then 1.25 * 100 / 1.5.
  const double r5 = (1.25 * 100.0) / (0.25 + 1.25);
  const auto stoch_rsi = [](std::uint64_t p0, std::uint64_t p1) -> Built { return {"StochRsi", {U(p0), U(p1)}}; };
  const std::vector<Example> cases = {
      // A one-value window has no range.
      {stoch_rsi(2, 1), {1, 2, 3, 2, 4}, {{}, {}, 50.0, 50.0, 50.0}},
      // Equal RSI values have no range either.
      {stoch_rsi(2, 3), {1, 2, 3, 4, 5, 6}, {{}, {}, {}, {}, 50.0, 50.0}},
      {stoch_rsi(2, 3), {1, 2, 3, 2, 4}, {{}, {}, {}, {}, ((r5 - 50.0) * 100.0) / 50.0}},
      {stoch_rsi(2, 2), {1, 2, 3, 2, 4}, {{}, {}, {}, 0.0, 100.0}},
      // A NaN close is no bar at all.
      {stoch_rsi(2, 2), {1, kNan, 2, 3, kNan, 2, 4}, {{}, {}, {}, {}, {}, 0.0, 100.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(StochRsi, UnboundedWindowGrowsOnlyWithValues) {
  auto s = StochRsi::create(1, std::numeric_limits<std::uint64_t>::max());
  ASSERT_TRUE(s);
  for (double x : {1.0, 2.0, 1.5, 3.0}) EXPECT_FALSE(s->update(x));
  EXPECT_EQ(s->rsi_count(), 3u);
}

using testing::Values;

TEST(DerivativeOscillator, SmoothedRsiLessItsAverage) {
  // RSI(2) over 1, 2, 3, 2, 4: 100, 50, r5; averages of period 1 pass their
  // input through, so the value is the RSI less the mean of the last two.
  const double r5 = (1.25 * 100.0) / (0.25 + 1.25);
  const auto dosc = [](std::uint64_t p0, std::uint64_t p1, std::uint64_t p2, std::uint64_t p3) -> Built {
    return {"DerivativeOscillator", {U(p0), U(p1), U(p2), U(p3)}};
  };
  const std::vector<Example> cases = {
      {dosc(2, 1, 1, 2), {1, 2, 3, 2, 4}, {{}, {}, {}, 50.0 - 150.0 / 2.0, r5 - (r5 + 50.0) / 2.0}},
      {dosc(1, 1, 1, 1), {5, 6, 4, 4}, {{}, 0.0, 0.0, 0.0}},
      // Two-bar averages: the first seeds at the mean of 100 and 50.
      {dosc(2, 2, 1, 1), {1, 2, 3, 2, 4}, {{}, {}, {}, 0.0, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

}  // namespace
}  // namespace velmor::indicators
