/*
 * Tests Stochastic and KasePermissionStochastic. It checks construction refusals in order,
 * warm-ups, and that the largest periods allocate no window storage on creation. A hand-traced k
 * and d example follows. Longer series are then checked candle by candle against a reference: a
 * plain scan for the window extremes, fed through Sma, or through two SeededEma one after the
 * other. The last tests cover flat windows and non-finite raw values.
 */
#include "indicators/candle/stochastic.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/candle/price_rows.hpp"

namespace velmor::indicators {
namespace stochastic_test {

using namespace testing;
using Error = core::IndicatorError;

// Highest high and lowest low of the last n candles by a plain scan.
std::pair<double, double> scan(const Candles& seen, std::size_t n) {
  // Starting from the most extreme finite doubles lets any candle replace both. The caller must
  // ensure 1 <= n <= seen.size(), or the start index wraps around.
  double hh = -1.7976931348623157e308;
  double ll = 1.7976931348623157e308;
  for (std::size_t i = seen.size() - n; i < seen.size(); ++i) {
    hh = std::max(hh, seen[i].high);
    ll = std::min(ll, seen[i].low);
  }
  return {hh, ll};
}

TEST(StochasticFamily, ConstructionChecksInOrder) {
  // Zero periods are caught before length checks, since kHuge paired with 0 still gives
  // period_zero. Kase checks its period fully before its smoothing, since kMax + 1 with 0 gives
  // max_period.
  const std::vector<Refusal> cases = {
      {{"Stochastic", {U(0), U(kHuge)}}, Error::period_zero()},  // k 0
      {{"Stochastic", {U(kHuge), U(0)}}, Error::period_zero()},  // d 0
      {{"Stochastic", {U(3), U(kMax + 1)}}, Error::max_period()},  // d too long
      {{"Stochastic", {U(kMax + 1), U(3)}}, Error::max_period()},  // k too long
      {{"Stochastic", {U(kHuge), U(3)}}, Error::max_period()},  // k huge
      {{"KasePermissionStochastic", {U(0), U(0)}}, Error::period_zero()},  // period 0
      {{"KasePermissionStochastic", {U(kMax + 1), U(0)}}, Error::max_period()},  // period first
      {{"KasePermissionStochastic", {U(5), U(0)}}, Error::period_zero()},  // smooth 0
      {{"KasePermissionStochastic", {U(5), U(kMax + 1)}}, Error::max_period()},  // smooth too long
  };
  for (const auto& r : cases) expect_refused(r);
  auto big = Stochastic::create(kMax, kMax);
  ASSERT_TRUE(big);
  // Warm-up follows k + d - 1 for Stochastic (3 and 2 give 4) and n + 2s - 2 for the Kase type (5
  // and 3 give 9), as the WarmUps cases confirm.
  EXPECT_EQ(big->warm_up(), 2 * kMax - 1);
  // Creation with the maximum periods reserves no buffer up front.
  EXPECT_EQ(big->window().allocated(), 0U);
  EXPECT_EQ(big->d_average().allocated(), 0U);
  auto kase = KasePermissionStochastic::create(kMax, kMax);
  ASSERT_TRUE(kase);
  EXPECT_EQ(kase->warm_up(), 3 * kMax - 2);
  EXPECT_EQ(kase->window().allocated(), 0U);
}

TEST(StochasticFamily, WarmUps) {
  const std::vector<WarmUpCase> cases = {
      {{"Stochastic", {U(1), U(1)}}, 1},
      {{"Stochastic", {U(3), U(2)}}, 4},
      {{"Stochastic", {U(14), U(3)}}, 16},
      {{"KasePermissionStochastic", {U(1), U(1)}}, 1},
      {{"KasePermissionStochastic", {U(5), U(3)}}, 9},
      {{"KasePermissionStochastic", {U(10), U(4)}}, 16},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
  }
}

TEST(Stochastic, WorkedExample) {
  auto a = make({"Stochastic", {U(3), U(2)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, hlc({{10, 8, 9}, {12, 9, 11}, {11, 7, 10}, {13, 10, 13}, {10, 10, 10}, {10, 10, 10},
                                   {10, 10, 10}}));
  // k = 3 gives its first k on the third candle, window highs 12 and lows 7 with close 10, so 60.
  // d over 2 needs one more k.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(steps[i].value) << i;
  // k: 60 (candle 3, consumed by the average), 100, (10 - 7) * 100 / 6, 0, then a flat window: 50.
  const double k5 = (3.0 * 100.0) / 6.0;
  // The expected d is kept as a running sum, adding the new k and removing the one that left, so
  // it rounds as the indicator does: 100 + 60 = 160, and d is 80.
  const double s2 = 100.0 + (0.0 + 60.0);
  const double s3 = k5 + (s2 - 60.0);
  const double s4 = 0.0 + (s3 - 100.0);
  const double s5 = 50.0 + (s4 - k5);
  EXPECT_TRUE(same_outputs(steps[3].outputs, {{"k", 100.0}, {"d", s2 / 2.0}}));
  EXPECT_TRUE(same_outputs(steps[4].outputs, {{"k", k5}, {"d", s3 / 2.0}}));
  EXPECT_TRUE(same_outputs(steps[5].outputs, {{"k", 0.0}, {"d", s4 / 2.0}}));
  EXPECT_TRUE(same_outputs(steps[6].outputs, {{"k", 50.0}, {"d", s5 / 2.0}}));
  EXPECT_EQ(s2 / 2.0, 80.0);
}

// The queues give the extremes of a full scan, with ties everywhere.
TEST(Stochastic, MatchesAScanOfTheWindow) {
  const Candles cs = coarse(500);
  for (auto [k, d] : {std::pair<std::uint64_t, std::uint64_t>{1, 1}, {2, 3}, {5, 3}, {14, 3}, {40, 7}}) {
    auto a = make({"Stochastic", {U(k), U(d)}});
    ASSERT_TRUE(a);
    auto avg = Sma::create(d);
    ASSERT_TRUE(avg);
    Candles seen;
    for (const auto& c : cs) {
      seen.push_back(c);
      const auto got = (*a)->update(context_of(c));
      std::optional<double> want;
      double kv = 0.0;
      // The reference makes k only once k candles are seen, and 50 when the window has no range.
      // Only those k values feed the Sma, so d appears d - 1 candles later.
      if (seen.size() >= k) {
        const auto [hh, ll] = scan(seen, k);
        kv = hh - ll == 0.0 ? 50.0 : ((c.close - ll) * 100.0) / (hh - ll);
        want = avg->update(kv);
      }
      // The indicator must give a value on exactly the candles where the reference does.
      ASSERT_EQ(got.has_value(), want.has_value()) << k << " at " << seen.size();
      if (!got) continue;
      const Outputs o((*a)->outputs().begin(), (*a)->outputs().end());
      EXPECT_TRUE(same_outputs(o, {{"k", kv}, {"d", *want}})) << k << " at " << seen.size();
    }
  }
}

// The raw value of a plain scan through two seeded averages.
TEST(KasePermissionStochastic, SmoothsTheRawValueTwice) {
  const Candles cs = coarse(300);
  for (auto [n, s] : {std::pair<std::uint64_t, std::uint64_t>{1, 1}, {5, 3}, {9, 4}, {30, 10}}) {
    auto a = make({"KasePermissionStochastic", {U(n), U(s)}});
    ASSERT_TRUE(a);
    // Slow smooths fast's output and is fed only when fast gives a value, which delays the first
    // value by a second smoothing warm-up.
    SeededEma fast(s);
    SeededEma slow(s);
    Candles seen;
    for (const auto& c : cs) {
      seen.push_back(c);
      const auto got = (*a)->update(context_of(c));
      std::optional<double> f;
      std::optional<double> sl;
      if (seen.size() >= n) {
        const auto [hh, ll] = scan(seen, n);
        f = fast.update(hh > ll ? ((c.close - ll) * 100.0) / (hh - ll) : 50.0);
        if (f) sl = slow.update(*f);
      }
      ASSERT_EQ(got.has_value(), sl.has_value()) << n << " at " << seen.size();
      if (!got) continue;
      const Outputs o((*a)->outputs().begin(), (*a)->outputs().end());
      EXPECT_TRUE(same_outputs(o, {{"fast", *f}, {"slow", *sl}})) << n << " at " << seen.size();
    }
  }
}

TEST(KasePermissionStochastic, FlatWindowGivesFifty) {
  auto a = make({"KasePermissionStochastic", {U(3), U(2)}});
  ASSERT_TRUE(a);
  // Six flat candles at 4. The warm-up is 3 + 4 - 2 = 5, so index 3 is still empty and index 4 is
  // the first value.
  const auto steps = run(**a, Candles(6, core::Candle{0, 4.0, 4.0, 4.0, 4.0, 0.0}));
  EXPECT_FALSE(steps[3].value);
  EXPECT_TRUE(same_outputs(steps[4].outputs, {{"fast", 50.0}, {"slow", 50.0}}));
  EXPECT_TRUE(same_outputs(steps[5].outputs, {{"fast", 50.0}, {"slow", 50.0}}));
}

// A raw value that overflows gives nothing and leaves both averages as they
// were; the next finite one continues them.
TEST(KasePermissionStochastic, NonFiniteRawGivesNothing) {
  auto a = make({"KasePermissionStochastic", {U(1), U(1)}});
  ASSERT_TRUE(a);
  // The range 1e308 - (-1e308) overflows to infinity, so the raw value is not finite. The second
  // candle, close 1 in a range of 0 to 2, gives raw 50, and with smoothing 1 both averages give
  // 50.
  const auto steps = run(**a, hlc({{1e308, -1e308, 0.0}, {2, 0, 1}}));
  EXPECT_FALSE(steps[0].value);
  EXPECT_TRUE(same_outputs(steps[1].outputs, {{"fast", 50.0}, {"slow", 50.0}}));
}

}  // namespace
}  // namespace velmor::indicators
