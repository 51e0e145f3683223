/*
 * Tests the MaEnvelope indicator built through the catalogue: the order of its construction
 * refusals, a warm-up equal to the period, and its three published lines. The middle line is the
 * moving average, and the upper and lower lines are that average times one plus or one minus the
 * fraction, with the upper line given as the value.
 */
#include "indicators/close/ma_envelope.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace ma_envelope_test {

using namespace testing;
using Error = core::IndicatorError;

// Expected outputs in the order the adapter publishes them: upper, middle, lower.
Outputs lines(double upper, double middle, double lower) {
  return {{"upper", upper}, {"middle", middle}, {"lower", lower}};
}

// The fraction is checked as a multiplier, before the period.
TEST(MaEnvelope, ConstructionChecksInOrderAndWarmUp) {
  // The first row pairs an out-of-range period with a zero fraction, so it gets the multiplier
  // error only because the fraction is checked first.
  const std::vector<Refusal> cases = {
      {{"MaEnvelope", {U(kHuge), F(0.0)}}, Error::multiplier_not_positive()},
      {{"MaEnvelope", {U(0), F(2.0)}}, Error::period_zero()},
      {{"MaEnvelope", {U(kMax + 1), F(2.0)}}, Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_TRUE(make({"MaEnvelope", {U(kMax), F(2.0)}}));
  const Built ma{"MaEnvelope", {U(10), F(0.025)}};
  expect_warm_up({ma, 10});
  auto a = make(ma);
  ASSERT_TRUE(a);
  const Values v = feed(**a, wavy(30));
  // With period 10 the value is present from the tenth close on, index 9, and absent before it.
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].has_value(), i + 1 >= 10) << i;
}

TEST(MaEnvelope, WorkedExample) {
  auto a = make({"MaEnvelope", {U(2), F(0.025)}});
  ASSERT_TRUE(a);
  EXPECT_EQ(feed(**a, {100.0, 102.0}), (Values{std::nullopt, (1.0 + 0.025) * 101.0}));
  EXPECT_TRUE(same_outputs(Outputs((*a)->outputs().begin(), (*a)->outputs().end()),
                           lines(1.025 * 101.0, 101.0, 0.975 * 101.0)));
  // A fraction above 1 puts the lower line below zero.
  auto wide = make({"MaEnvelope", {U(1), F(1.5)}});
  ASSERT_TRUE(wide);
  feed(**wide, {10.0});
  // Index 2 is the lower line: (1 - 1.5) * 10 = -5.
  EXPECT_EQ((*wide)->outputs()[2].second, (1.0 - 1.5) * 10.0);
}

}  // namespace ma_envelope_test
}  // namespace velmor::indicators
