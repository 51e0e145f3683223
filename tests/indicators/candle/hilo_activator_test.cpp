#include "indicators/candle/hilo_activator.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace hilo_activator_test {

using namespace testing;

core::Candle bar(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }


TEST(HiLoActivator, PeriodChecksAndWarmUp) { expect_period_type("HiLoActivator", 15); }

TEST(HiLoActivator, WorkedExample) {
  // n = 2. Averages (high, low) by candle: -, (11, 8.5), (12.5, 10),
  // (12.5, 10.5), (11.5, 9.5), (11, 9.5); each value reads the bar before's.
  const auto v = candle_values({"HiLoActivator", {U(2)}},
                               {bar(10, 8, 9), bar(12, 9, 11), bar(13, 11, 12), bar(12, 10, 10.5), bar(11, 9, 9.5),
                                bar(11, 10, 11), bar(12, 11, 11.5)});
  const Values want = {std::nullopt, std::nullopt,
                       8.5,    // 12 > 11: long on the previous mean of lows
                       10.0,   // 10.5 between 10 and 12.5: still long
                       12.5,   // 9.5 below 10.5: short on the previous mean of highs
                       11.5,   // 11 between 9.5 and 11.5: still short
                       9.5};   // 11.5 above 11: long again
  ASSERT_EQ(v.size(), want.size());
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(same(v[i], want[i])) << i;
}

TEST(HiLoActivator, SumsRecoverFromAnOverflowingWindow) {
  // Two highs of 1e308 overflow the running sum; once they have left the
  // window the values are those of a run that never saw them.
  Candles tail = {bar(12, 9, 11), bar(13, 11, 12), bar(12, 10, 10.5), bar(11, 9, 9.5)};
  Candles huge = {bar(1e308, 8, 9), bar(1e308, 9, 11)};
  Candles plain = {bar(10, 8, 9), bar(12, 9, 11)};
  huge.insert(huge.end(), tail.begin(), tail.end());
  plain.insert(plain.end(), tail.begin(), tail.end());
  const auto a = candle_values({"HiLoActivator", {U(2)}}, huge);
  const auto b = candle_values({"HiLoActivator", {U(2)}}, plain);
  for (std::size_t i = 4; i < a.size(); ++i) EXPECT_TRUE(same(a[i], b[i])) << i;
}

}  // namespace
}  // namespace velmor::indicators
