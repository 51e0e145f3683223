#include "indicators/close/drawdown_ratios.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace drawdown_ratios_test {

using namespace testing;
using core::IndicatorError;

struct Type {
  const char* name;
  std::uint64_t min_period;
  const char* short_text;  // null: period 0 is PeriodZero
};
const std::vector<Type> kWindowed = {
    {"AverageDrawdown", 1, nullptr},
    {"PainIndex", 1, nullptr},
    {"MaxDrawdown", 1, nullptr},
    {"UlcerIndex", 1, nullptr},
    {"MartinRatio", 2, "martin ratio needs period >= 2"},
    {"CalmarRatio", 2, "calmar ratio needs period >= 2"},
    {"SterlingRatio", 2, "sterling ratio needs period >= 2"},
    {"BurkeRatio", 2, "burke ratio needs period >= 2"},
    {"KRatio", 3, "k-ratio needs period >= 3"},
};

Built at(const Type& t, std::uint64_t n) { return {t.name, {U(n)}}; }
Built recovery() { return {"RecoveryFactor", {}}; }

TEST(DrawdownRatios, WarmUps) {
  for (const auto& c : std::vector<WarmUpCase>{{at(kWindowed[0], kMax), kMax},
                                               {at(kWindowed[3], 3), 5},
                                               {at(kWindowed[3], kMax), 2 * kMax - 1},
                                               {at(kWindowed[8], 7), 7},
                                               {recovery(), 1}})
    expect_warm_up(c);
}

TEST(DrawdownRatios, ConstructorChecksInOrder) {
  for (const auto& t : kWindowed) {
    const IndicatorError low =
        t.short_text ? IndicatorError::invalid_period(t.short_text) : IndicatorError::period_zero();
    expect_refused({at(t, 0), low});
    expect_refused({at(t, t.min_period - 1 == 0 ? 0 : t.min_period - 1), low});
    expect_refused({at(t, kMax + 1), IndicatorError::max_period()});
    expect_refused({at(t, kHuge), IndicatorError::max_period()});
    EXPECT_TRUE(make(at(t, kMax))) << t.name;  // the limit itself passes, at no cost
  }
}

TEST(DrawdownRatios, LevelExamples) {
  const Built avg = at(kWindowed[0], 4);
  const Built pain = at(kWindowed[1], 4);
  const Built max = at(kWindowed[2], 4);
  const double d1 = (10.0 - 8.0) / 10.0;
  const double d2 = (10.0 - 9.0) / 10.0;
  const std::vector<Example> cases = {
      // Two episodes: a close equal to the peak ends the first; the second
      // is still open at the end.
      {avg, {10, 8, 10, 9}, {{}, {}, {}, (d1 + d2) / 2.0}},
      {pain, {10, 8, 10, 9}, {{}, {}, {}, (((0.0 + 0.0) + d1) + 0.0 + d2) / 4.0}},
      {max, {10, 8, 10, 9}, {{}, {}, {}, d1}},
      // The window's first close is its first peak: older highs are gone.
      {max, {20, 10, 8, 10, 9}, {{}, {}, {}, (20.0 - 8.0) / 20.0, d1}},
      // Never below the running peak.
      {avg, {1, 2, 2, 3, 3}, {{}, {}, {}, 0.0, 0.0}},
      {pain, {1, 2, 2, 3, 3}, {{}, {}, {}, 0.0, 0.0}},
      {max, {1, 2, 2, 3, 3}, {{}, {}, {}, 0.0, 0.0}},
      // No positive peak at all.
      {avg, {-1, -3, 0, -2}, {{}, {}, {}, 0.0}},
      {pain, {-1, -3, 0, -2}, {{}, {}, {}, 0.0}},
      {max, {-1, -3, 0, -2}, {{}, {}, {}, 0.0}},
      // An episode under a peak that is not positive does not count, but
      // every close counts in the pain divisor.
      {at(kWindowed[0], 3), {-1, -2, 2, 1}, {{}, {}, 0.0, (2.0 - 1.0) / 2.0}},
      {at(kWindowed[1], 3), {-1, -2, 2, 1}, {{}, {}, 0.0, 0.5 / 3.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(DrawdownRatios, UlcerIndex) {
  const double sq1 = ((6.3 - 10.0) * 100.0 / 10.0) * ((6.3 - 10.0) * 100.0 / 10.0);
  const double sq2 = ((9.1 - 10.0) * 100.0 / 10.0) * ((9.1 - 10.0) * 100.0 / 10.0);
  const double s = ((0.0 + sq1) + sq2) + 0.0;  // re-summed at the third push
  const std::vector<Example> cases = {
      {at(kWindowed[3], 1), {5, 3, -2, 0, 4}, {0.0, 0.0, 0.0, 0.0, 0.0}},
      {at(kWindowed[3], 2), {10, 8, 9, 12}, {{}, {}, std::sqrt((0.0 + 400.0 + 0.0) / 2.0), 0.0}},
      // The removals leave -7.1e-14 where every square in the window is 0:
      // the value is 0, never NaN.
      {at(kWindowed[3], 3),
       {10, 10, 6.3, 9.1, 10, 10, 10},
       {{}, {}, {}, {}, std::sqrt(s / 3.0), std::sqrt(((s - sq1) + 0.0) / 3.0), 0.0}},
      // A zero high gives a zero square.
      {at(kWindowed[3], 2), {0, -1, -2}, {{}, {}, std::sqrt(((0.0 + 0.0) + ((-2.0 + 1.0) * 100.0 / -1.0) * 100.0) / 2.0)}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(DrawdownRatios, ReturnRatioExamples) {
  // Compounded equity 1.1, 1.045, 1.254: one episode from 1.1 down to
  // 1.045, ended by the new high.
  const double e1 = 1.0 * (0.1 + 1.0);
  const double e2 = e1 * (-0.05 + 1.0);
  const double mean2 = (0.0 + 0.1 + -0.05) / 2.0;
  const double dd = (e1 - e2) / e1;
  const double pct = ((e1 - e2) * 100.0) / e1;
  const double mean3 = ((0.0 + 0.1) + -0.05 + 0.2) / 3.0;
  const std::vector<Example> cases = {
      {at(kWindowed[4], 2), {0.1, -0.05}, {{}, mean2 / std::sqrt((0.0 + 0.0 + pct * pct) / 2.0)}},
      {at(kWindowed[5], 2), {0.1, -0.05}, {{}, mean2 / dd}},
      {at(kWindowed[6], 3), {0.1, -0.05, 0.2}, {{}, {}, mean3 / (dd / 1.0)}},
      {at(kWindowed[7], 3), {0.1, -0.05, 0.2}, {{}, {}, mean3 / std::sqrt(dd * dd)}},
      // Returns never negative: no drawdown, every ratio 0.
      {at(kWindowed[4], 2), {0.1, 0.0, 0.3}, {{}, 0.0, 0.0}},
      {at(kWindowed[5], 2), {0.1, 0.0, 0.3}, {{}, 0.0, 0.0}},
      {at(kWindowed[6], 2), {0.1, 0.0, 0.3}, {{}, 0.0, 0.0}},
      {at(kWindowed[7], 2), {0.1, 0.0, 0.3}, {{}, 0.0, 0.0}},
      // Every return 0, or every return 1 (sums 1, 2, 3 fitted exactly).
      {at(kWindowed[8], 3), {0, 0, 0}, {{}, {}, 0.0}},
      {at(kWindowed[8], 3), {1, 1, 1}, {{}, {}, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);

  // Sums 1, 3, 7 against 1, 2, 3.
  const double ybar = ((0.0 + 1.0) + 3.0 + 7.0) / 3.0;
  const double sxy = ((0.0 + (1.0 - ybar) * -1.0) + (3.0 - ybar) * 0.0) + (7.0 - ybar) * 1.0;
  const double b = sxy / 2.0;
  const double a = ybar - 2.0 * b;
  const auto r = [&](double k, double y) { return (y - (k * b + a)) * (y - (k * b + a)); };
  const double ssr = ((0.0 + r(1, 1)) + r(2, 3)) + r(3, 7);
  expect_values({at(kWindowed[8], 3), {1, 2, 4}, {{}, {}, b / std::sqrt((ssr / (3.0 + -2.0)) / 2.0)}});
}

TEST(DrawdownRatios, RecoveryFactor) {
  const double mdd = (100.0 - 80.0) / 100.0;
  const std::vector<Example> cases = {
      {recovery(), {100, 80, 120}, {0.0, ((80.0 / 100.0) + -1.0) / mdd, ((120.0 / 100.0) + -1.0) / mdd}},
      // A zero first close: nothing for the whole run.
      {recovery(), {0, 5, 3, 7}, {{}, {}, {}, {}}},
      {recovery(), {-0.0, 5}, {{}, {}}},
      // No positive peak, no drawdown.
      {recovery(), {-2, -4, -1}, {0.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(DrawdownRatios, RunningSumsRecoverFromAnOverflow) {
  // Two huge returns overflow the mean's running sum; as soon as one has
  // left the window the sum is that of the window again, without waiting
  // for the next scheduled re-summation.
  auto a = make(at(kWindowed[5], 3));
  auto fresh = make(at(kWindowed[5], 3));
  ASSERT_TRUE(a && fresh);
  const Values got = feed(**a, {0.1, 1e308, 1e308, -0.5, 0.1});
  const Values want = feed(**fresh, {1e308, -0.5, 0.1});
  EXPECT_TRUE(same(got[4], want[2]));
  EXPECT_TRUE(std::isfinite(*got[4]));
}

}  // namespace
}  // namespace velmor::indicators
