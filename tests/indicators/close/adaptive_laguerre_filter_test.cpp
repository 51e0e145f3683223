#include "indicators/close/adaptive_laguerre_filter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace adaptive_laguerre_filter_test {

using namespace testing;
using core::IndicatorError;

TEST(AdaptiveLaguerreFilter, WindowWarmUpAndChecks) {
  expect_warm_up({{"AdaptiveLaguerreFilter", {U(kMax)}}, kMax});
  expect_refused({{"AdaptiveLaguerreFilter", {U(0)}}, IndicatorError::period_zero()});
  expect_refused(
      {{"AdaptiveLaguerreFilter", {U(kMax + 1)}}, IndicatorError::max_period()});
}

// A one-distance window has no range, so alpha stays 1 and the filter is
// the 1-2-2-1 average of the last four closes, the first standing in.
TEST(AdaptiveLaguerreFilter, PeriodOneIsAWeightedAverage) {
  expect_values({{"AdaptiveLaguerreFilter", {U(1)}},
                 {6.0, 12.0, 0.0, 18.0, 6.0},
                 {6.0, 7.0, 7.0, 8.0, 9.0}});
}

// n = 3: distances 0, 6, 2 (the last from the output 7); normalised values
// 1 and 2/6, whose median (an even count) is their midpoint.
TEST(AdaptiveLaguerreFilter, AlphaIsTheMedianOfNormalisedDistances) {
  const double alpha = (2.0 / 6.0 + 1.0) * 0.5;
  const double g = 1.0 - alpha;
  const double l0 = g * 12.0 + 9.0 * alpha;
  const double l1 = g * 6.0 + (12.0 - g * l0);
  const double l2 = g * 6.0 + (6.0 - g * l1);
  const double l3 = g * 6.0 + (6.0 - g * l2);
  const double filt = (((l2 + l2) + ((l1 + l1) + l0)) + l3) / 6.0;
  expect_values({{"AdaptiveLaguerreFilter", {U(3)}},
                 {6.0, 12.0, 9.0},
                 {std::nullopt, std::nullopt, filt}});
}

// Beyond five normalised distances the oldest leaves the buffer; alpha is
// the middle of the last five (odd) or of the two middle ones (even).
TEST(AdaptiveLaguerreFilter, MedianOfTheLastFiveDistances) {
  const auto xs = wavy(40);
  auto f = AdaptiveLaguerreFilter::create(4);
  ASSERT_TRUE(f);
  std::vector<double> dists, recent;
  double last = 0.0;
  double alpha = 1.0;
  double l[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double x = xs[i];
    double d = 0.0;
    if (i == 0) {
      l[0] = l[1] = l[2] = l[3] = x;
    } else {
      d = std::fabs(x - last);
    }
    dists.push_back(d);
    if (dists.size() > 4) dists.erase(dists.begin());
    const double hh = *std::max_element(dists.begin(), dists.end());
    const double ll = *std::min_element(dists.begin(), dists.end());
    if (hh - ll > 0.0) {
      recent.push_back((d - ll) / (hh - ll));
      if (recent.size() > 5) recent.erase(recent.begin());
      std::vector<double> sorted = recent;
      std::sort(sorted.begin(), sorted.end());
      const std::size_t m = sorted.size() / 2;
      alpha = sorted.size() % 2 ? sorted[m] : (sorted[m - 1] + sorted[m]) * 0.5;
    }
    const double g = 1.0 - alpha;
    const double n0 = g * l[0] + x * alpha;
    const double n1 = g * l[1] + (l[0] - g * n0);
    const double n2 = g * l[2] + (l[1] - g * n1);
    const double n3 = g * l[3] + (l[2] - g * n2);
    l[0] = n0, l[1] = n1, l[2] = n2, l[3] = n3;
    last = (((n2 + n2) + ((n1 + n1) + n0)) + n3) / 6.0;
    const auto v = f->update(x);
    EXPECT_EQ(f->alpha(), alpha) << "close " << i + 1;
    EXPECT_TRUE(same(v, i + 1 >= 4 ? Opt(last) : Opt())) << "close " << i + 1;
  }
}

}  // namespace
}  // namespace velmor::indicators
