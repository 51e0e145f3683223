#include "indicators/candle/mfi.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace mfi_test {

using namespace testing;

// A candle whose high, low and close are all x: its typical price is x.
core::Candle flat(double x, double volume) { return {0, x, x, x, x, volume}; }

TEST(MoneyFlow, ChecksAndWarmUp) {
  expect_period_type("ChaikinMoneyFlow", 14);
  expect_period_type("Mfi", 15);
}

TEST(MoneyFlow, ChaikinMoneyFlowWorkedValues) {
  const Candles cs = {
      {0, 10, 12, 8, 12, 100},  // close at the high: multiplier +1
      {0, 10, 10, 10, 10, 50},  // no range: no flow, but its volume counts
      {0, 12, 12, 8, 8, 10},    // close at the low: multiplier -1
  };
  const double f0 = ((4.0 - 0.0) / 4.0) * 100.0;
  const double f2 = ((0.0 - 4.0) / 4.0) * 10.0;
  EXPECT_EQ(candle_values({"ChaikinMoneyFlow", {U(2)}}, cs),
            (Values{std::nullopt, (f0 + 0.0) / 150.0, ((f0 + 0.0 - f0) + f2) / ((150.0 - 100.0) + 10.0)}));
  // A window without volume gives 0.
  EXPECT_EQ(candle_values({"ChaikinMoneyFlow", {U(2)}},
                       {{0, 10, 12, 8, 11, 0}, {0, 10, 12, 8, 9, 0}}),
            (Values{std::nullopt, 0.0}));
}

TEST(MoneyFlow, ChaikinMoneyFlowRecoversOnceANaNFlowHasLeft) {
  // The range overflows: (inf - 0) / inf is a NaN money-flow volume.
  const Candles bad = {{0, 0, 1e308, -1e308, 1e308, 1}};
  const Candles small = {{0, 10, 12, 8, 11, 3}, {0, 10, 12, 8, 9, 5}, {0, 9, 12, 8, 10, 7}};
  Candles all = bad;
  all.insert(all.end(), small.begin(), small.end());
  const Values got = candle_values({"ChaikinMoneyFlow", {U(2)}}, all);
  const Values fresh = candle_values({"ChaikinMoneyFlow", {U(2)}}, small);
  EXPECT_TRUE(got[1] && std::isnan(*got[1]));
  EXPECT_TRUE(same(got[2], fresh[1]));
  EXPECT_TRUE(same(got[3], fresh[2]));
}

TEST(MoneyFlow, MfiWorkedValuesAndFallbacks) {
  const Built b{"Mfi", {U(2)}};
  const double pos = 11.0 * 2.0;
  const double neg = 10.0 * 3.0;
  // Up, down, then unchanged (no flow either way).
  EXPECT_EQ(candle_values(b, {flat(10, 1), flat(11, 2), flat(10, 3), flat(10, 1)}),
            (Values{std::nullopt, std::nullopt, 100.0 - 100.0 / (1.0 + pos / neg), 100.0 - 100.0 / (1.0 + 0.0 / neg)}));
  // Never changes: 50; only rises: 100.
  EXPECT_EQ(candle_values(b, {flat(10, 1), flat(10, 2), flat(10, 3)}), (Values{std::nullopt, std::nullopt, 50.0}));
  EXPECT_EQ(candle_values(b, {flat(10, 1), flat(11, 2), flat(12, 3)}), (Values{std::nullopt, std::nullopt, 100.0}));
}

}  // namespace
}  // namespace velmor::indicators
