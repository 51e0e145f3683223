/*
 * Tests VolatilityCone, which turns closes into log returns and takes the sample deviation of the
 * last `window` returns. It ranks that deviation against the last `lookback` deviations as
 * minimum, median, maximum and percentile. A plain Reference restates every step and must agree
 * with the indicator candle by candle. Worked examples pin flat closes, a single jump, skipped
 * non-positive closes, and the median and percentile at lookback 2.
 */
#include "indicators/candle/volatility_cone.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace volatility_cone_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle at(double c) { return {0, c, c, c, c, 1.0}; }


// The five outputs in the order the indicator gives them.
Outputs cone(double current, double mn, double median, double mx, double pct) {
  return {{"current", current}, {"min", mn}, {"median", median}, {"max", mx}, {"percentile", pct}};
}

// The steps written out plainly: shifted sums over a deque, re-centred
// every `window` appends, and a history sorted afresh each bar.
struct Reference {
  // Closes go in one at a time. s1 and s2 sum the returns, and their squares, after shifting by k,
  // which starts at the first return, so the variance is built from small differences rather than
  // raw returns.
  Reference(std::size_t w, std::size_t l) : window(w), lookback(l) {}
  std::size_t window, lookback;
  std::optional<double> prev;
  std::deque<double> returns;
  std::optional<double> k;
  double s1 = 0.0, s2 = 0.0;
  std::size_t counter = 0;
  std::deque<double> history;

  std::optional<std::array<double, 5>> step(double close) {
    if (!prev) {
      prev = close;
      return std::nullopt;
    }
    const double r = std::log(close / *prev);
    prev = close;
    // Every term in s1 and s2 was added with the current k, because each re-centre rebuilds both
    // sums, so the oldest return can be taken out exactly as it went in.
    if (returns.size() == window) {
      const double d = returns.front() - *k;
      returns.pop_front();
      s1 -= d;
      s2 -= d * d;
    }
    returns.push_back(r);
    if (!k) k = r;
    const double d = r - *k;
    s1 += d;
    s2 += d * d;
    // Every `window` appends, k moves to the mean of the held returns and both sums are
    // recomputed, which bounds the drift from repeated subtract-and-add.
    if (++counter == window) {
      double sum = 0.0;
      for (double x : returns) sum += x;
      k = sum / static_cast<double>(returns.size());
      s1 = 0.0;
      s2 = 0.0;
      for (double x : returns) {
        s1 += x - *k;
        s2 += (x - *k) * (x - *k);
      }
      counter = 0;
    }
    if (returns.size() < window) return std::nullopt;
    const double w = static_cast<double>(window);
    const double m = s1 / w;
    // This is the sample variance (s2 - w m^2) / (w - 1) from shifted sums. Rounding can leave it
    // slightly below zero, hence the clamp before the square root.
    const double var = std::fma(w, -(m * m), s2) / (w - 1.0);
    const double current = std::sqrt(var > 0.0 ? var : 0.0);
    if (history.size() == lookback) history.pop_front();
    history.push_back(current);
    // A value needs a full history, which arrives after window + lookback closes: window 2,
    // lookback 2 first answers on the fourth close.
    if (history.size() < lookback) return std::nullopt;
    std::vector<double> s(history.begin(), history.end());
    std::sort(s.begin(), s.end());
    const std::size_t h = lookback / 2;
    const double median = lookback % 2 == 1 ? s[h] : (s[h - 1] + s[h]) * 0.5;
    // The count includes the current deviation itself, so the percentile is never below 100 /
    // lookback.
    const double below = static_cast<double>(std::count_if(s.begin(), s.end(), [&](double v) { return v <= current; }));
    return std::array<double, 5>{current, s.front(), median, s.back(), below / static_cast<double>(lookback) * 100.0};
  }
};

TEST(VolatilityCone, ConstructionChecksInOrder) {
  const std::string text = "volatility cone window and lookback must both be >= 2";
  // A zero in either argument is reported first. Next comes a value below 2, even against a
  // lookback far past the limit, and only then the bound.
  for (const auto& r : std::vector<Refusal>{
           {{"VolatilityCone", {U(0), U(5)}}, Error::period_zero()},
           {{"VolatilityCone", {U(5), U(0)}}, Error::period_zero()},
           {{"VolatilityCone", {U(1), U(0)}}, Error::period_zero()},
           {{"VolatilityCone", {U(1), U(5)}}, Error::invalid_period(text)},
           {{"VolatilityCone", {U(5), U(1)}}, Error::invalid_period(text)},
           {{"VolatilityCone", {U(1), U(kHuge)}}, Error::invalid_period(text)},
           {{"VolatilityCone", {U(kMax + 1), U(5)}}, Error::max_period()},
           {{"VolatilityCone", {U(5), U(kHuge)}}, Error::max_period()},
       })
    expect_refused(r);
  auto big = make({"VolatilityCone", {U(kMax), U(kMax)}});
  ASSERT_TRUE(big);
  // window + 1 closes give the first deviation and lookback - 1 more fill the history, so the
  // warm-up is window + lookback.
  EXPECT_EQ((*big)->warm_up(), 2 * kMax);
}

TEST(VolatilityCone, FirstValueAtWarmUpAndBadCandlesSkipped) {
  for (const auto& c : std::vector<WarmUpCase>{
           {{"VolatilityCone", {U(2), U(2)}}, 4},
           {{"VolatilityCone", {U(3), U(5)}}, 8},
           {{"VolatilityCone", {U(10), U(20)}}, 30},
       }) {
    expect_warm_up(c);
  }
}

TEST(VolatilityCone, MatchesTheStepsWrittenOut) {
  for (auto [w, l] : std::vector<std::pair<std::size_t, std::size_t>>{{2, 2}, {3, 4}, {5, 7}, {7, 3}}) {
    auto a = make({"VolatilityCone", {U(w), U(l)}});
    ASSERT_TRUE(a);
    Reference ref{w, l};
    const auto cs = rough_candles(300);
    for (std::size_t i = 0; i < cs.size(); ++i) {
      // Presence must match on every candle, and outputs are compared wherever the reference
      // answers.
      const auto got = (*a)->update(context_of(cs[i]));
      const auto want = ref.step(cs[i].close);
      ASSERT_EQ(got.has_value(), want.has_value()) << w << "/" << l << " candle " << i;
      if (!want) continue;
      const Outputs have((*a)->outputs().begin(), (*a)->outputs().end());
      EXPECT_TRUE(same_outputs(have, cone((*want)[0], (*want)[1], (*want)[2], (*want)[3], (*want)[4])))
          << w << "/" << l << " candle " << i;
    }
  }
}

TEST(VolatilityCone, WorkedExamples) {
  // A constant close: nothing moves.
  auto flat = make({"VolatilityCone", {U(2), U(3)}});
  ASSERT_TRUE(flat);
  // With six equal closes the first value comes at index 4. Every deviation is 0 and equals the
  // current one, so the percentile is 100.
  const auto f = run(**flat, Candles(6, at(100.0)));
  EXPECT_FALSE(f[3].value);
  EXPECT_TRUE(same_outputs(f[5].outputs, cone(0.0, 0.0, 0.0, 0.0, 100.0)));

  // Returns 0, 0, 0, ln 2 with window 2: the last two give a deviation of
  // sqrt(2 a^2), a = ln 2 / 2, the maximum of the history.
  const double a = std::log(2.0) / 2.0;
  // Returns 0 and ln 2 have mean a and deviations of plus and minus a, and over w - 1 = 1 the
  // variance is 2 a^2. The history 0, 0, x gives min and median 0 and max x.
  const double x = std::sqrt(0.0 + a * a + a * a);
  auto up = make({"VolatilityCone", {U(2), U(3)}});
  ASSERT_TRUE(up);
  Candles cs = {at(100), at(100), at(100), at(100), at(200)};
  auto s = run(**up, cs);
  EXPECT_EQ(s[4].value, x);
  EXPECT_TRUE(same_outputs(s[4].outputs, cone(x, 0.0, 0.0, x, 100.0)));
  // A close at or below zero repeats the latest outputs and moves nothing:
  // the next return is taken from the last positive close, 200.
  for (double bad : {0.0, -5.0}) {
    const auto r = (*up)->update(context_of(at(bad)));
    EXPECT_EQ(r, x);
    EXPECT_TRUE(same_outputs(Outputs((*up)->outputs().begin(), (*up)->outputs().end()), s[4].outputs));
  }
  auto twin = make({"VolatilityCone", {U(2), U(3)}});
  ASSERT_TRUE(twin);
  cs.push_back(at(200));
  const auto t = run(**twin, cs);
  // A twin that never saw the bad closes must agree on the next close, so those closes left no
  // state behind.
  EXPECT_EQ((*up)->update(context_of(at(200))), t[5].value);

  // Before any value a non-positive close gives nothing.
  auto early = make({"VolatilityCone", {U(2), U(2)}});
  ASSERT_TRUE(early);
  EXPECT_FALSE((*early)->update(context_of(at(-1.0))));
  EXPECT_TRUE((*early)->outputs().empty());
}

TEST(VolatilityCone, MedianAndPercentileAtTheEnds) {
  // Lookback 2: the midpoint of the two values; the strict minimum of the
  // history sits at 100 / lookback, the maximum at 100.
  const double a = std::log(2.0) / 2.0;
  const double x = std::sqrt(0.0 + a * a + a * a);
  auto c = make({"VolatilityCone", {U(2), U(2)}});
  ASSERT_TRUE(c);
  // These closes give returns 0, 0, ln 2, 0, 0. The deviation at index 2 is 0 and the one at index
  // 3 is x.
  const auto s = run(**c, {at(100), at(100), at(100), at(200), at(200), at(200)});
  EXPECT_TRUE(same_outputs(s[3].outputs, cone(x, 0.0, (0.0 + x) * 0.5, x, 100.0)));
  // Then returns 0, 0: the deviation is exactly 0, the strict minimum of
  // the history {y, 0}, y the value of the bar before.
  ASSERT_TRUE(s[4].value && s[5].value);
  EXPECT_EQ(s[5].value, 0.0);
  // In a history of two, only the 0 itself is at or below 0, so the percentile is 100 / 2 = 50.
  EXPECT_TRUE(same_outputs(s[5].outputs, cone(0.0, 0.0, (*s[4].value + 0.0) * 0.5, *s[4].value, 50.0)));
}

}  // namespace
}  // namespace velmor::indicators
