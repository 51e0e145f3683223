#include "indicators/close/connors_rsi.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace connors_rsi_test {

TEST(ConnorsRsi, StreakCountsRunsOfRisesAndFalls) {
  auto c = ConnorsRsi::create(3, 2, 4);
  ASSERT_TRUE(c);
  const std::vector<double> closes = {10, 11, 12, 12, 11, 10, 11, 11.5};
  const std::vector<double> streaks = {0, 1, 2, 0, -1, -2, 1, 2};
  for (std::size_t i = 0; i < closes.size(); ++i) {
    c->update(closes[i]);
    EXPECT_EQ(c->streak(), streaks[i]) << "close " << i + 1;
  }
}

TEST(ConnorsRsi, MeanOfTwoRsisAndThePercentRank) {
  // With periods 1 the RSIs are 100, 0 or 50 for a rise, fall or no change.
  struct Case {
    const char* what;
    testing::Example example;
  };
  const testing::Built crsi{"ConnorsRsi", {testing::U(1), testing::U(1), testing::U(2)}};
  const std::vector<Case> cases = {
      {"ranks count only strictly lower returns",
       {crsi,
        {10, 11, 12, 12, 11, 12},
        {{}, {}, (200.0 + 0.0) / 3.0, (50.0 + 0.0) / 3.0, 0.0, (200.0 + 50.0) / 3.0}}},
      // The bar after a zero close records no return: the rank is taken
      // over the window as it was, its newest entry serving as the return.
      {"a zero previous close records no return", {crsi, {1, 2, 0, 3, 4}, {{}, {}, 0.0, 200.0 / 3.0, 250.0 / 3.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::expect_values(c.example);
  }
}

TEST(ConnorsRsi, RankNeverReachesHundred) {
  // Rising returns: the newest is always the largest, yet it does not count
  // itself, so the rank is 100 (p2 - 1) / p2.
  auto s = ConnorsRsi::create(1, 1, 4);
  ASSERT_TRUE(s);
  std::optional<double> v;
  double x = 1.0;
  for (int i = 0; i < 8; ++i) {
    v = s->update(x);
    x = x * (1.0 + 0.01 * i) + 0.01;
  }
  ASSERT_TRUE(v);
  // Price RSI 100; the streak rises each bar, so its RSI is 100 too.
  EXPECT_EQ(*v, ((100.0 + 100.0) + 300.0 / 4.0) / 3.0);
}

TEST(ConnorsRsi, ReturnsWindowFillsBeforeTheRsisAreReady) {
  auto s = ConnorsRsi::create(6, 1, 2);
  ASSERT_TRUE(s);
  for (double x : {1.0, 2.0, 3.0}) EXPECT_FALSE(s->update(x));
  EXPECT_EQ(s->returns().size(), 2u);
  EXPECT_EQ(s->returns().newest(), 0.5);
}

}  // namespace
}  // namespace velmor::indicators
