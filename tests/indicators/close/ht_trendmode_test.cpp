#include "indicators/close/ht_trendmode.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace ht_trendmode_test {

using namespace testing;

TEST(HtTrendMode, DeclaredWarmUp) {
  const Built b{"HtTrendMode", {}};
  expect_warm_up({b, 50});
}

// A steady climb is a trend; a small pure cycle (its smoothed price within
// 1.5% of the trendline) is mostly cycle mode. Only 1.0
// and 0.0 are ever given.
TEST(HtTrendMode, TrendOrCycle) {
  std::vector<double> climb, cycle;
  for (int i = 0; i < 300; ++i) {
    climb.push_back(100.0 * std::pow(1.01, i));
    cycle.push_back(100.0 + 1.0 * std::sin(6.283185307179586 * i / 20.0));
  }
  const auto count_trend = [](const std::vector<double>& xs) {
    auto a = make({"HtTrendMode", {}});
    EXPECT_TRUE(a);
    int trend = 0;
    for (const auto& v : feed(**a, xs)) {
      if (!v) continue;
      EXPECT_TRUE(*v == 0.0 || *v == 1.0) << *v;
      trend += *v == 1.0;
    }
    return trend;
  };
  EXPECT_EQ(count_trend(climb), 251);
  EXPECT_LT(count_trend(cycle), 60) << "cycle";
}

}  // namespace
}  // namespace velmor::indicators
