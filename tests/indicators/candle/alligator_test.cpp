/*
 * Checks the Alligator and GatorOscillator types, built by name with jaw, teeth and lips periods,
 * against hand-computed lines of the median price (high + low) / 2. Each line starts as the plain
 * mean of its first n medians and then smooths by ((n - 1) prev + x) / n. The gator publishes |jaw
 * - teeth| as upper and -|teeth - lips| as lower. Further tests cover signs, warm-ups and
 * refusals.
 */
#include "indicators/candle/alligator.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace alligator_test {

using namespace testing;

Built alligator(std::uint64_t j, std::uint64_t t, std::uint64_t l) {
  return {"Alligator", {U(j), U(t), U(l)}};
}
Built gator(std::uint64_t j, std::uint64_t t, std::uint64_t l) {
  return {"GatorOscillator", {U(j), U(t), U(l)}};
}

TEST(Alligator, LinesOfTheMedianPrice) {
  auto a = make(alligator(3, 2, 1));
  ASSERT_TRUE(a);
  const Candles candles = {{0, 10, 12, 8, 11, 1}, {0, 11, 15, 11, 12, 1}, {0, 12, 13, 9, 9, 1}, {0, 9, 10, 6, 7, 1}};
  const auto steps = run(**a, candles);
  EXPECT_FALSE(steps[1].value);
  // Medians 10, 13, 11, 8.
  const double jaw3 = ((0.0 + 10.0) + 13.0 + 11.0) / 3.0;
  const double teeth2 = ((0.0 + 10.0) + 13.0) / 2.0;
  // Teeth seeded at 11.5 by the mean of 10 and 13, then one smoothing step with the median 11: (1
  // * 11.5 + 11) / 2 = 11.25. Lips with period 1 is the median itself.
  const double teeth3 = ((2.0 + (-1.0)) * teeth2 + 11.0) / 2.0;
  EXPECT_EQ(steps[2].outputs, (Outputs{{"jaw", jaw3}, {"teeth", teeth3}, {"lips", 11.0}}));
  const double jaw4 = ((3.0 + (-1.0)) * jaw3 + 8.0) / 3.0;
  const double teeth4 = ((2.0 + (-1.0)) * teeth3 + 8.0) / 2.0;
  EXPECT_EQ(steps[3].outputs, (Outputs{{"jaw", jaw4}, {"teeth", teeth4}, {"lips", 8.0}}));

  auto g = make(gator(3, 2, 1));
  ASSERT_TRUE(g);
  const auto gs = run(**g, candles);
  // Lips at the fourth candle is its median, 8.
  EXPECT_EQ(gs[3].outputs, (Outputs{{"upper", std::fabs(jaw4 - teeth4)}, {"lower", -std::fabs(teeth4 - 8.0)}}));
}

TEST(Alligator, GatorSignsAndEqualLines) {
  auto a = make(gator(1, 1, 1));
  ASSERT_TRUE(a);
  const auto steps = run(**a, {{0, 10, 12, 8, 11, 1}});
  // With equal periods teeth equals lips, so lower is the negated zero, -0.0. Comparing bits tells
  // it from +0.0, which == cannot.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(steps[0].outputs[1].second), std::bit_cast<std::uint64_t>(-0.0));
  auto b = make(gator(13, 8, 5));
  ASSERT_TRUE(b);
  for (const auto& s : run(**b, rough_candles(100))) {
    if (!s.value) continue;
    EXPECT_GE(s.outputs[0].second, 0.0);
    EXPECT_TRUE(std::signbit(s.outputs[1].second));
  }
}

TEST(Alligator, WarmUpsAndRefusals) {
  // The warm-up is the largest of the three periods, whatever their order.
  for (const WarmUpCase& c : std::vector<WarmUpCase>{
           {alligator(13, 8, 5), 13}, {alligator(5, 8, 13), 13}, {gator(13, 8, 5), 13}, {gator(1, 1, 1), 1}}) {
    expect_warm_up(c);
  }
  // A zero period is reported ahead of an oversized one in the same call.
  for (const Refusal& r : std::vector<Refusal>{{alligator(kMax + 1, 8, 0), core::IndicatorError::period_zero()},
                                               {gator(13, kMax + 1, 5), core::IndicatorError::max_period()},
                                               {alligator(13, 8, kMax + 1), core::IndicatorError::max_period()}})
    expect_refused(r);
}

}  // namespace
}  // namespace velmor::indicators
