#include "indicators/close/adaptive_averages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace adaptive_averages_test {

using namespace testing;
using core::IndicatorError;

Param W(std::uint32_t v) { return Param::of_u32(v); }
IndicatorError text(const char* t) { return IndicatorError::invalid_period(t); }

TEST(AdaptiveAverages, ChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const std::vector<Refusal> cases = {
      {{"Kama", {U(0), U(5), U(2)}}, zero},
      {{"Kama", {U(3), U(2), U(2)}}, text("KAMA fast period must be strictly less than slow")},
      {{"Kama", {U(kHuge), U(2), U(30)}}, max},  // n + 1 cannot be represented
      {{"Alma", {U(0), F(9.0), F(-1.0)}}, zero},
      {{"Alma", {U(kMax + 1), F(0.5), F(6.0)}}, max},
      {{"Alma", {U(9), F(1.5), F(-1.0)}}, text("ALMA offset must be a finite value in [0, 1]")},
      {{"Alma", {U(9), F(-0.1), F(6.0)}}, text("ALMA offset must be a finite value in [0, 1]")},
      {{"Alma", {U(9), F(0.5), F(0.0)}}, text("ALMA sigma must be a finite positive value")},
      // So wide that every weight is 0/0: refused rather than NaN forever.
      {{"Alma", {U(9), F(0.5), F(1e300)}}, text("ALMA sigma must be a finite positive value")},
      {{"Jma", {U(0), F(0.0), W(9)}}, zero},
      {{"Jma", {U(kMax + 1), F(0.0), W(9)}}, max},
      {{"Jma", {U(5), F(0.0), W(0)}}, text("JMA power must be in 1..=4")},
      {{"Jma", {U(5), F(0.0), W(5)}}, text("JMA power must be in 1..=4")},
      {{"Frama", {U(0)}}, zero},
      {{"Frama", {U(kMax + 1)}}, max},
      {{"Frama", {U(1)}}, text("FRAMA period must be at least 2")},
      {{"Frama", {U(3)}}, text("FRAMA period must be even")},
      {{"Vidya", {U(0), U(kMax + 1)}}, zero},
      {{"Vidya", {U(3), U(0)}}, zero},
      {{"Vidya", {U(3), U(kMax + 1)}}, max},
      {{"HoltWinters", {F(0.0), F(2.0)}}, text("HoltWinters alpha must be in (0.0, 1.0]")},
      {{"HoltWinters", {F(1.5), F(0.5)}}, text("HoltWinters alpha must be in (0.0, 1.0]")},
      {{"HoltWinters", {F(1.0), F(0.0)}}, text("HoltWinters beta must be in (0.0, 1.0]")},
      {{"MedianMa", {U(0)}}, zero},
      {{"MedianMa", {U(kMax + 1)}}, max},
      {{"MidPoint", {U(0)}}, zero},
      {{"MidPoint", {U(kMax + 1)}}, max},
      {{"SineWeightedMa", {U(0)}}, zero},
      {{"SineWeightedMa", {U(kMax + 1)}}, max},
      {{"GeometricMa", {U(0)}}, zero},
      {{"GeometricMa", {U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
  // kHuge - 1 has no double of its own: read as a parameter it would arrive
  // as kHuge, which is refused.
  auto kama = construct({"Kama", {U(kHuge - 1), U(2), U(30)}});
  ASSERT_TRUE(kama);
  EXPECT_EQ((*kama)->warm_up(), kHuge);
  const std::vector<WarmUpCase> warm = {
      {{"Vidya", {U(kHuge), U(kMax)}}, kMax + 1},
      {{"Jma", {U(kMax), F(1e300), W(4)}}, 1},
      {{"HoltWinters", {F(1.0), F(1.0)}}, 2},
      {{"Frama", {U(2)}}, 2},
  };
  for (const auto& w : warm) expect_warm_up(w);
}

TEST(AdaptiveAverages, WorkedExamples) {
  const std::vector<Example> cases = {
      // Constant closes: zero volatility, the first value is the close.
      {{"Kama", {U(2), U(2), U(30)}}, {4, 4, 4, 4}, {{}, {}, 4.0, 4.0}},
      // A single-close window gives the close.
      {{"Alma", {U(1), F(0.85), F(6.0)}}, {3.5, -2.0}, {3.5, -2.0}},
      {{"Jma", {U(5), F(0.0), W(1)}}, {7.25}, {7.25}},
      {{"HoltWinters", {F(0.5), F(0.5)}}, {10, 12}, {{}, 14.0}},
      // Even window: the midpoint of the two middle values.
      {{"MedianMa", {U(4)}}, {5, 1, 5, 3, 5}, {{}, {}, {}, 4.0, 4.0}},
      {{"MidPoint", {U(2)}}, {1.7976931348623157e308, 1.0e308},
       {{}, core::overflow_safe_midpoint(1.7976931348623157e308, 1.0e308)}},
      // Zero and negative closes are no input; 2, 8 give sqrt(16).
      {{"GeometricMa", {U(2)}}, {2, 0, -3, 8}, {{}, {}, {}, std::exp((std::log(8.0) + std::log(2.0)) / 2.0)}},
  };
  for (const auto& c : cases) expect_values(c);
  EXPECT_TRUE(std::isfinite(*feed(**make({"MidPoint", {U(2)}}), {1.7976931348623157e308, 1.0e308}).back()));
}

TEST(Kama, SmoothsOnTheEfficiencyRatio) {
  // n = 2: volatility |3 - 1| + |2 - 3| = 3, er = |2 - 1| / 3.
  const double fast = 2.0 / (2.0 + 1.0), slow = 2.0 / (30.0 + 1.0);
  double sc = ((fast - slow) * (1.0 / 3.0)) + slow;
  double v = (sc * sc * (2.0 - 1.0)) + 1.0;
  const double v3 = v;
  // Next: window 3, 2, 6: volatility 1 + 4 = 5, er = 3 / 5.
  sc = ((fast - slow) * (3.0 / 5.0)) + slow;
  v = (sc * sc * (6.0 - v)) + v;
  expect_values({{"Kama", {U(2), U(2), U(30)}}, {1, 3, 2, 6}, {{}, {}, v3, v}});
}

TEST(Jma, PhaseClampsAndPowers) {
  struct Case {
    double phase;
    std::uint32_t power;
    double ratio;
  };
  const double c = (5.0 + (-1.0)) * 0.45;
  const double beta = c / (2.0 + c);
  for (const Case k : {Case{-100.0, 1, 0.5}, Case{100.0, 2, 2.5}, Case{-1e9, 3, 0.5}, Case{1e9, 4, 2.5}, Case{0.0, 1, 1.5}}) {
    auto j = Jma::create(5, k.phase, k.power);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->phase_ratio(), k.ratio) << k.phase;
    EXPECT_EQ(j->beta(), beta);
    const double want = k.power == 1 ? beta : k.power == 2 ? beta * beta : k.power == 3 ? beta * (beta * beta) : (beta * beta) * (beta * beta);
    EXPECT_EQ(j->alpha(), want) << k.power;
  }
  // Second bar by the recurrence.
  auto j = Jma::create(5, 0.0, 1);
  ASSERT_TRUE(j);
  j->update(10.0);
  const double a = beta;
  const double e0 = (10.0 * a) + (12.0 * (1.0 - a));
  const double e1 = (beta * 0.0) + ((1.0 - beta) * (12.0 - e0));
  const double e2 = ((a * a) * 0.0) + ((((e1 * 1.5) + e0) - 10.0) * (1.0 - a)) * (1.0 - a);
  EXPECT_TRUE(same(j->update(12.0), e2 + 10.0));
}

TEST(Frama, TwoClosesKeepTheSlowConstant) {
  // p0 = 2: each half is one close, so alpha stays 0.01.
  const double v2 = ((1.0 - 0.01) * 5.0) + (5.0 * 0.01);
  const double v3 = ((1.0 - 0.01) * v2) + (9.0 * 0.01);
  expect_values({{"Frama", {U(2)}}, {1, 5, 9}, {{}, v2, v3}});
}

TEST(Vidya, FollowsItsMomentumState) {
  const double b = 1.7e308;
  const std::vector<Example> cases = {
      {{"Vidya", {U(3), U(2)}}, {6, 6, 6, 6}, {{}, {}, 6.0, 6.0}},
      // Its momentum state recovers from the overflowing change as Cmo does
      // (inf, then 100), but the first momentum is NaN and the average
      // carries it forward by its own formula.
      {{"Vidya", {U(2), U(2)}}, {0, b, -b, 0, 1, 2, 3, 4, 5}, {{}, {}, kNan, kNan, kNan, kNan, kNan, kNan, kNan}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(SineWeightedMa, SineWeightsOldestFirst) {
  const double w0 = std::sin(((0.0 + 1.0) * 3.141592653589793) / (2.0 + 1.0));
  const double w1 = std::sin(((1.0 + 1.0) * 3.141592653589793) / (2.0 + 1.0));
  const double total = -0.0 + w0 + w1;
  expect_values({{"SineWeightedMa", {U(2)}}, {1, 4}, {{}, (-0.0 + 1.0 * w0 + 4.0 * w1) / total}});
}

TEST(Alma, OffsetOnePeaksAtTheNewest) {
  const double m = (3.0 - 1.0) * 1.0;
  const double s = 3.0 / 6.0;
  const double den = (s * 2) * s;
  double raw[3];
  double total = -0.0;
  for (int i = 0; i < 3; ++i) {
    const double d = static_cast<double>(i);
    raw[i] = std::exp((-(d - m) * (d - m)) / den);
    total = total + raw[i];
  }
  const double want = ((0.0 + (raw[0] / total) * 1.0) + (raw[1] / total) * 2.0) + (raw[2] / total) * 4.0;
  expect_values({{"Alma", {U(3), F(1.0), F(6.0)}}, {1, 2, 4}, {{}, {}, want}});
  EXPECT_GT(raw[2], raw[1]);
}

}  // namespace
}  // namespace velmor::indicators
