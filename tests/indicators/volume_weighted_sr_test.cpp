#include "indicators/volume_weighted_sr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "candle_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;
using Error = core::IndicatorError;

Built sr(std::uint64_t n) { return {"VolumeWeightedSr", &build<VolumeWeightedSr>, {U(n)}}; }

core::Candle bar(double high, double low, double volume) { return {0, low, high, low, low, volume}; }

TEST(VolumeWeightedSr, ConstructionAndWarmUp) {
  expect_refused({sr(0), Error::period_zero()});
  expect_refused({sr(kMax + 1), Error::max_period()});
  auto big = VolumeWeightedSr::create(kMax);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), kMax);
  EXPECT_EQ(big->allocated(), 0U);
  for (std::uint64_t n : {1U, 5U, 14U}) {
    expect_warm_up({sr(n), n});
  }
}

TEST(VolumeWeightedSr, WorkedExamples) {
  struct Case {
    std::uint64_t n;
    Candles candles;
    Outputs want;
  };
  const std::vector<Case> cases = {
      {2, {bar(12.0, 10.0, 1.0), bar(30.0, 20.0, 3.0)}, {{"support", 17.5}, {"resistance", 25.5}}},
      {1, {bar(12.0, 10.0, 4.0), bar(7.0, 3.0, 2.0)}, {{"support", 3.0}, {"resistance", 7.0}}},
      {1, {bar(12.0, 10.0, 4.0), bar(7.0, 3.0, 0.0)}, {{"support", 3.0}, {"resistance", 7.0}}},
      // No volume in the window: the plain averages.
      {2, {bar(9.0, 1.0, 5.0), bar(12.0, 10.0, 0.0), bar(30.0, 20.0, 0.0)}, {{"support", 15.0}, {"resistance", 21.0}}},
  };
  for (const auto& c : cases) {
    auto a = make(sr(c.n));
    ASSERT_TRUE(a);
    const auto steps = run(**a, c.candles);
    EXPECT_TRUE(same_outputs(steps.back().outputs, c.want)) << c.want[0].second;
    EXPECT_EQ(*steps.back().value, c.want[0].second);
  }
}

// An overflowing product leaves the sums once its candle leaves the window,
// without waiting for the scheduled recomputation.
TEST(VolumeWeightedSr, RecoversFromAnOverflowingTerm) {
  Candles cs = {bar(1e300, 1e300, 1e300)};
  for (int i = 0; i < 6; ++i) cs.push_back(bar(12.0, 10.0, 1.0 + i));
  auto a = make(sr(3));
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  // The big candle leaves on the fourth update, before the recomputation
  // due on the sixth.
  for (std::size_t i = 3; i < cs.size(); ++i) {
    EXPECT_EQ(*steps[i].value, 10.0) << i;
    EXPECT_EQ(steps[i].outputs[1].second, 12.0) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
