#include "indicators/candle/tsv.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace tsv_test {

using namespace testing;

core::Candle closing(double close, double volume) { return {0, close, close, close, close, volume}; }

TEST(Tsv, ChecksAndWarmUp) {
  expect_period_type("Tsv", 15);
}

TEST(Tsv, RollingSumOfVolumeTimesChange) {
  const Built b{"Tsv", {U(2)}};
  // Flows 3 * 2 = 6, 2 * -1 = -2, 1 * 4 = 4.
  EXPECT_EQ(candle_values(b, {closing(10, 9), closing(12, 3), closing(11, 2), closing(15, 1)}),
            (Values{std::nullopt, std::nullopt, 6.0 + -2.0, ((6.0 + -2.0) - 6.0) + 4.0}));
  // The sum, not a mean: doubled volumes double it.
  EXPECT_EQ(candle_values(b, {closing(10, 18), closing(12, 6), closing(11, 4), closing(15, 2)}),
            (Values{std::nullopt, std::nullopt, 8.0, 4.0}));
}

TEST(Tsv, RecoversOnceAnOverflowingFlowHasLeft) {
  const Candles small = {closing(13, 2), closing(12, 3), closing(15, 1)};
  // An infinite flow: the sum is taken from the window once it has left.
  Candles all = {closing(10, 1), closing(20, 1e308)};
  all.insert(all.end(), small.begin(), small.end());
  const Values got = candle_values({"Tsv", {U(2)}}, all);
  EXPECT_EQ(got, (Values{std::nullopt, std::nullopt, kInf, -7.0 * 2.0 + -3.0, ((-7.0 * 2.0 + -3.0) - -14.0) + 3.0}));
  // Two finite flows whose sum overflows: finite again once one has left.
  Candles twice = {closing(10, 1), closing(11, 1.5e308), closing(12, 1.5e308)};
  twice.insert(twice.end(), small.begin(), small.end());
  const Values v = candle_values({"Tsv", {U(2)}}, twice);
  EXPECT_EQ(v[2], std::optional<double>(kInf));
  for (std::size_t i = 3; i < v.size(); ++i) EXPECT_TRUE(v[i] && std::isfinite(*v[i])) << i;
}

}  // namespace
}  // namespace velmor::indicators
