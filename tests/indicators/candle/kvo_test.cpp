#include "indicators/candle/kvo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace kvo_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double h, double l, double c, double v) { return {0, l, h, l, c, v}; }

TEST(Kvo, WarmUps) {
  for (const auto& c : std::vector<WarmUpCase>{{{"Kvo", {U(1), U(2)}}, 3},
                                               {{"Kvo", {U(34), U(55)}}, 56}}) {
    expect_warm_up(c);
  }
}

TEST(Kvo, ConstructionChecksInOrder) {
  const auto order = Error::invalid_period("KVO needs fast < slow");
  for (const auto& r : std::vector<Refusal>{
           {{"Kvo", {U(0), U(5)}}, Error::period_zero()},
           {{"Kvo", {U(kHuge), U(0)}}, Error::period_zero()},
           {{"Kvo", {U(5), U(5)}}, order},
           {{"Kvo", {U(kHuge), U(kMax + 1)}}, order},
           {{"Kvo", {U(1), U(kMax + 1)}}, Error::max_period()},
       })
    expect_refused(r);
  EXPECT_TRUE(make({"Kvo", {U(kMax - 1), U(kMax)}}));
}

// The trend of high + low + close, the cumulative range it carries and the
// signed force, bar by bar, through a fast average of 1 and a slow one of 2.
TEST(Kvo, WorkedExample) {
  const Candles cs = {
      bar(10, 8, 9, 100),   // sum 27, range 2: primes
      bar(11, 9, 10, 200),  // rising, first trend: cm = 2 + 2
      bar(12, 9, 11, 100),  // still rising: cm = 4 + 3
      bar(10, 10, 10, 50),  // falling: cm restarts from 3, + 0
      bar(10, 10, 10, 50),  // equal sum keeps falling: cm = 3 + 0
      bar(11, 11, 11, 70),  // rising: cm = 0 + 0, force 0
  };
  const auto force = [](double trend, double range, double cm, double volume) {
    double q = range / cm;
    q = q + (-1.0);
    q = q + q;
    return trend * (volume * std::fabs(q)) * 100.0;
  };
  const double f2 = force(1, 2, 4, 200), f3 = force(1, 3, 7, 100), f4 = force(-1, 0, 3, 50), f5 = f4;
  const double a = 2.0 / 3.0;
  const double s3 = (f2 + f3) / 2.0;
  const double s4 = std::fma(a, f4, (1.0 - a) * s3);
  const double s5 = std::fma(a, f5, (1.0 - a) * s4);
  const double s6 = std::fma(a, 0.0, (1.0 - a) * s5);
  auto k = make({"Kvo", {U(1), U(2)}});
  ASSERT_TRUE(k);
  EXPECT_EQ(values_of(run(**k, cs)), (Values{std::nullopt, std::nullopt, f3 - s3, f4 - s4, f5 - s5, 0.0 - s6}));
}

TEST(Kvo, NoForceBeforeAnyTrend) {
  // Equal sums: no trend yet, so the force is 0 whatever the volume.
  const Candles cs = {bar(10, 8, 9, 100), bar(9, 9, 9, 5000), bar(11, 7, 9, 5000)};
  auto k = make({"Kvo", {U(1), U(2)}});
  ASSERT_TRUE(k);
  EXPECT_EQ(values_of(run(**k, cs)), (Values{std::nullopt, std::nullopt, 0.0}));
}

}  // namespace
}  // namespace velmor::indicators
