#include "indicators/candle/volume_weighted_sr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace volume_weighted_sr_test {

using namespace testing;
using Error = core::IndicatorError;

Built sr(std::uint64_t n) { return {"VolumeWeightedSr", {U(n)}}; }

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
      // 1e308 x 2 overflows the high-volume sum alone: the support reads
      // the low-volume sum as it ran, not as a recount of the window.
      {3,
       {bar(2.0, 0.63, 1.0), bar(2.0, 1.42, 2.0), bar(2.0, 1.8, 3.0), bar(2.0, 0.71, 1.0), bar(1e308, 0.88, 2.0)},
       {{"support", 1.3116666666666665}, {"resistance", kInf}}},
  };
  for (const auto& c : cases) {
    auto a = make(sr(c.n));
    ASSERT_TRUE(a);
    const auto steps = run(**a, c.candles);
    EXPECT_TRUE(same_outputs(steps.back().outputs, c.want)) << c.want[0].second;
    EXPECT_EQ(*steps.back().value, c.want[0].second);
  }
}

// A sum an overflowing product left infinite or NaN comes back with the
// scheduled recomputation once the candle has left the window.
TEST(VolumeWeightedSr, RecoversFromAnOverflowingTermOnSchedule) {
  Candles cs = {bar(1e300, 1e300, 1e300)};
  for (int i = 0; i < 6; ++i) cs.push_back(bar(12.0, 10.0, 1.0 + i));
  auto a = make(sr(3));
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  // The big candle leaves on the fourth update (inf - inf), before the
  // recomputation due on the sixth.
  EXPECT_EQ(*steps[2].value, kInf);
  for (std::size_t i : {3U, 4U}) EXPECT_TRUE(std::isnan(*steps[i].value)) << i;
  for (std::size_t i = 5; i < cs.size(); ++i) {
    EXPECT_EQ(*steps[i].value, 10.0) << i;
    EXPECT_EQ(steps[i].outputs[1].second, 12.0) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
