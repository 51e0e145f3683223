#include "indicators/candle/demand_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace demand_index_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double h, double l, double c, double v) { return {0, l, h, l, c, v}; }

Values values(std::uint64_t n, const Candles& cs) {
  auto a = make({"DemandIndex", {U(n)}});
  EXPECT_TRUE(a);
  return a ? values_of(run(**a, cs)) : Values{};
}

TEST(DemandIndex, WarmUps) {
  for (const auto& c : std::vector<WarmUpCase>{{{"DemandIndex", {U(1)}}, 2},
                                               {{"DemandIndex", {U(19)}}, 20}}) {
    expect_warm_up(c);
  }
  expect_refused({{"DemandIndex", {U(0)}}, Error::period_zero()});
  expect_refused({{"DemandIndex", {U(kMax + 1)}}, Error::max_period()});
  EXPECT_TRUE(make({"DemandIndex", {U(kMax)}}));
}

TEST(DemandIndex, WorkedExample) {
  const Candles cs = {bar(10, 8, 9, 100), bar(11, 9, 10, 200), bar(12, 10, 11, 100), bar(12, 10, 11, 400)};
  // Third bar: mean volume 300 / 2, mean range (3 + 3) / 2, p 11, pp 10.
  const double ratio = (11.0 - 10.0) / 10.0;
  const double damping = std::exp((3.0 * 11.0 / 3.0) * std::fabs(ratio));
  const double q3 = 100.0 / 150.0;
  const double out3 = (1.0 - (q3 / damping) / q3) * 100.0;
  // Fourth bar: same price, ratio 0 (no damping); mean volume 500 / 2;
  // the averages step with fma(2/3, x, (1/3) previous).
  const double q4 = 400.0 / 250.0;
  const double a = 2.0 / 3.0;
  const double buy = std::fma(a, q4 / std::exp(0.0), (1.0 - a) * q3);
  const double sell = std::fma(a, q4, (1.0 - a) * (q3 / damping));
  ASSERT_GT(buy, sell);
  EXPECT_EQ(values(2, cs), (Values{std::nullopt, std::nullopt, out3, (1.0 - sell / buy) * 100.0}));
}

TEST(DemandIndex, ZeroMeansAndPricesRepeatTheLastOutput) {
  // Flat at one price: the mean range is 0 before any output: 0.0.
  EXPECT_EQ(values(2, Candles(4, bar(5, 5, 5, 10))), (Values{std::nullopt, std::nullopt, 0.0, 0.0}));
  // A weighted price of exactly 0 repeats the value before it.
  const Candles cs = {bar(10, 8, 9, 100), bar(11, 9, 10, 200), bar(12, 10, 11, 100), bar(1, -1, 0, 100),
                      bar(12, 10, 11, 100)};
  const Values v = values(2, cs);
  ASSERT_TRUE(v[2].has_value());
  EXPECT_EQ(v[3], v[2]);
  // No volume in the window: the mean volume is 0.
  const Candles silent = {bar(10, 8, 9, 0), bar(11, 9, 10, 0), bar(12, 10, 11, 0)};
  EXPECT_EQ(values(2, silent), (Values{std::nullopt, std::nullopt, 0.0}));
}

TEST(DemandIndex, StaysWithinAHundredAndCapsTheDamping) {
  // A huge move relative to the range: exp is capped at e^88, not infinity.
  const Candles cs = {bar(1, 1, 1, 10), bar(1, 1, 1, 10), bar(1e6, 1e6, 1e6, 10)};
  const Values v = values(2, cs);
  ASSERT_TRUE(v[2].has_value());
  EXPECT_EQ(*v[2], (1.0 - (1.0 / std::exp(88.0)) / 1.0) * 100.0);
  for (const auto& x : values(5, rough_candles(300)))
    if (x) {
      EXPECT_LE(std::fabs(*x), 100.0);
    }
}

}  // namespace
}  // namespace velmor::indicators
