#include "indicators/candle/intraday_momentum_index.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace intraday_momentum_index_test {

using namespace testing;

// A candle that opens at o and closes at c.
core::Candle body(double o, double c) { return {0, o, std::max(o, c), std::min(o, c), c, 1.0}; }

TEST(IntradayMomentumIndex, ChecksAndWarmUp) {
  expect_period_type("IntradayMomentumIndex", 14);
}

TEST(IntradayMomentumIndex, ShareOfUpBodies) {
  // n = 1: up, down, doji.
  EXPECT_EQ(candle_values({"IntradayMomentumIndex", {U(1)}},
                       {body(10, 12), body(12, 11), body(11, 11)}),
            (Values{100.0, 0.0, 50.0}));
  // n = 3: one candle up by 2 among dojis; then up 2 and down 2 in the
  // window; then down 2 and a rise of 1.
  EXPECT_EQ(candle_values({"IntradayMomentumIndex", {U(3)}},
                       {body(10, 10), body(10, 12), body(12, 12), body(12, 10), body(10, 11)}),
            (Values{std::nullopt, std::nullopt, 100.0, 50.0, (1.0 * 100.0) / (2.0 + 1.0)}));
}

TEST(IntradayMomentumIndex, RecoversOnceAnInfiniteBodyHasLeft) {
  const core::Candle huge{0, -1e308, 1e308, -1e308, 1e308, 1.0};  // body overflows
  const Values v = candle_values({"IntradayMomentumIndex", {U(2)}}, {huge, body(10, 12), body(12, 11)});
  EXPECT_TRUE(v[1] && std::isnan(*v[1]));
  EXPECT_EQ(v[2], std::optional<double>((2.0 * 100.0) / (1.0 + 2.0)));
}

TEST(IntradayMomentumIndex, PushTakesAnyPairs) {
  auto s = IntradayMomentumIndex::create(2);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->push(3.0, 1.0), std::nullopt);
  EXPECT_EQ(s->push(1.0, 0.0), std::optional<double>((4.0 * 100.0) / (1.0 + 4.0)));
  EXPECT_EQ(s->push(0.0, 0.0), std::optional<double>(100.0));
  EXPECT_EQ(s->push(0.0, 0.0), std::optional<double>(50.0));
}

}  // namespace
}  // namespace velmor::indicators
