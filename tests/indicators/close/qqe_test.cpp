/*
 * Checks Qqe's warm-up lengths, its constructor refusals with their order, and the behaviour of
 * its two outputs. The helper lines feeds closes as candles and records both outputs after every
 * update that reports a value. The last two tests read that list for a flat series and for a climb
 * followed by a fall.
 */
#include "indicators/close/qqe.hpp"

#include <gtest/gtest.h>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace qqe_test {

using namespace testing;

Built qqe(std::uint64_t n, std::uint64_t s, double f) { return {"Qqe", {U(n), U(s), F(f)}}; }

TEST(Qqe, WarmUps) {
  for (const WarmUpCase& c : std::vector<WarmUpCase>{{qqe(14, 5, 4.236), 72}, {qqe(1, 1, 1.0), 3}, {qqe(3, 2, 2.0), 14}}) {
    expect_warm_up(c);
  }
}

TEST(Qqe, Refusals) {
  const auto factor = core::IndicatorError::invalid_period("QQE factor must be a finite positive value");
  // Refusals show the order of checks: qqe(0, 5, NaN) is zero, so the first period is checked
  // before the factor. qqe(kMax + 1, 5, inf) gives the factor text, so the factor is checked
  // before the size bounds. 8'388'608 is the largest first period accepted.
  for (const Refusal& r : std::vector<Refusal>{{qqe(0, 5, kNan), core::IndicatorError::period_zero()},
                                               {qqe(14, 0, 1.0), core::IndicatorError::period_zero()},
                                               {qqe(14, 5, 0.0), factor},
                                               {qqe(14, 5, -1.0), factor},
                                               {qqe(14, 5, kNan), factor},
                                               {qqe(kMax + 1, 5, kInf), factor},
                                               {qqe(kMax + 1, 5, 1.0), core::IndicatorError::max_period()},
                                               {qqe(14, kMax + 1, 1.0), core::IndicatorError::max_period()},
                                               {qqe(8'388'609, 5, 1.0), core::IndicatorError::max_period()}})
    expect_refused(r);
  EXPECT_TRUE(make(qqe(8'388'608, 5, 1.0)));
}

// Reads both outputs after every close.
std::vector<std::pair<double, double>> lines(const Built& b, const std::vector<double>& closes) {
  // If construction fails, the list stays empty, so a caller's size or emptiness assertion fails
  // instead of dereferencing.
  auto a = make(b);
  std::vector<std::pair<double, double>> out;
  if (!a) return out;
  for (double c : closes) {
    core::Candle candle{0, c, c, c, c, 1.0};
    if ((*a)->update({std::nullopt, std::nullopt, candle, {}, nullptr, nullptr}))
      out.emplace_back((*a)->outputs()[0].second, (*a)->outputs()[1].second);
  }
  return out;
}

TEST(Qqe, ConstantCloseSitsOnItsBands) {
  const auto got = lines(qqe(3, 2, 4.236), std::vector<double>(30, 7.0));
  // Thirty closes yield 17 values, so the first value comes on bar 14, matching the qqe(3, 2, 2.0)
  // warm-up.
  ASSERT_EQ(got.size(), 30u - 13u);
  for (const auto& [ma, trailing] : got) {
    EXPECT_EQ(ma, 50.0);
    EXPECT_EQ(trailing, 50.0);
  }
}

TEST(Qqe, TrailingLineFollowsTheBandInForce) {
  // A climb, then a fall: the line starts on the long band (below rsi_ma)
  // and flips to the short band (above it) once rsi_ma crosses under.
  std::vector<double> closes;
  // Every third close dips by 0.5, so the climb has some down moves; the fall then drops 2 per bar
  // from 130.
  for (int i = 0; i < 30; ++i) closes.push_back(100.0 + i + (i % 3 == 0 ? -0.5 : 0.0));
  for (int i = 0; i < 30; ++i) closes.push_back(130.0 - 2 * i);
  const auto got = lines(qqe(3, 2, 1.0), closes);
  ASSERT_FALSE(got.empty());
  EXPECT_LE(got.front().second, got.front().first);
  EXPECT_GT(got.back().second, got.back().first);
  double prev_long = -1.0;
  bool rising = true;
  for (const auto& [ma, trailing] : got) {
    // The check covers the leading run where the trailing line stays at or below rsi_ma. After the
    // first bar where it rises above, every later pair is skipped.
    if (!rising || trailing > ma) {
      rising = false;
      continue;
    }
    EXPECT_GE(trailing, prev_long);  // the long band never falls while held
    prev_long = trailing;
  }
}

}  // namespace
}  // namespace velmor::indicators
