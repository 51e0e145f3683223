#include "indicators/close/return_ratios.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace return_ratios_test {

using namespace testing;
using core::IndicatorError;

Built sharpe(std::uint64_t n, double rf) { return {"SharpeRatio", {U(n), F(rf)}}; }
Built m2(std::uint64_t n, double rf, double sd) { return {"M2Measure", {U(n), F(rf), F(sd)}}; }
Built sortino(std::uint64_t n, double t) { return {"SortinoRatio", {U(n), F(t)}}; }
Built upside(std::uint64_t n, double mar) {
  return {"UpsidePotentialRatio", {U(n), F(mar)}};
}
Built omega(std::uint64_t n, double t) { return {"OmegaRatio", {U(n), F(t)}}; }
Built profit(std::uint64_t n) { return {"ProfitFactor", {U(n)}}; }
Built gain_loss(std::uint64_t n) { return {"GainLossRatio", {U(n)}}; }
Built kelly(std::uint64_t n) { return {"KellyCriterion", {U(n)}}; }
Built pain(std::uint64_t n) { return {"GainToPainRatio", {U(n)}}; }
Built win_rate(std::uint64_t n) { return {"WinRate", {U(n)}}; }
Built expectancy(std::uint64_t n) { return {"Expectancy", {U(n)}}; }

TEST(ReturnRatios, ConstructorChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const IndicatorError m2_text =
      IndicatorError::invalid_parameter("risk_free must be finite and benchmark_stddev finite and non-negative");
  const std::vector<Refusal> cases = {
      {sharpe(1, 0.0), IndicatorError::invalid_period("sharpe ratio needs period >= 2")},
      {sharpe(0, 0.0), IndicatorError::invalid_period("sharpe ratio needs period >= 2")},
      {sharpe(kMax + 1, 0.0), max},
      {m2(1, kNan, -1.0), IndicatorError::invalid_period("m2 measure needs period >= 2")},
      {m2(kMax + 1, kNan, -1.0), max},
      {m2(5, kNan, 0.1), m2_text},
      {m2(5, 0.0, kInf), m2_text},
      {m2(5, 0.0, -1e-300), m2_text},
      {sortino(1, kNan), IndicatorError::invalid_period("sortino ratio needs period >= 2")},
      {sortino(kMax + 1, 0.0), max},
      {upside(1, kNan), IndicatorError::invalid_period("upside potential ratio needs period >= 2")},
      {upside(kMax + 1, kNan), max},
      {upside(5, kNan), IndicatorError::invalid_parameter("mar must be finite")},
      {upside(5, -kInf), IndicatorError::invalid_parameter("mar must be finite")},
      {omega(0, 0.0), zero},
      {omega(kMax + 1, 0.0), max},
  };
  for (const auto& r : cases) expect_refused(r);
  for (auto b : {profit, gain_loss, kelly, pain, win_rate, expectancy}) {
    expect_refused({b(0), zero});
    expect_refused({b(kHuge), max});
    EXPECT_TRUE(make(b(kMax)));
  }
  // Stored without a check (the parameter readers refuse a non-finite
  // number before the type sees it); -0.0 is a non-negative deviation.
  for (const Built& b : {sharpe(kMax, kNan), sortino(2, kInf), omega(2, kNan)}) EXPECT_TRUE(construct(b)) << b.name;
  EXPECT_TRUE(make(m2(2, 0.0, -0.0)));
}

TEST(ReturnRatios, MomentRatioExamples) {
  // 1, 3 re-centre on 2 (s1 0, s2 2); then 6 replaces 1 (s1 5, s2 17).
  const double var3 = std::fma(2.0, -(2.5 * 2.5), 17.0) / (2.0 + -1.0);
  const double s3 = ((0.0 + 0.1) + -0.2) + 0.3;
  const double short2 = (-0.2 - 0.0) * (-0.2 - 0.0);
  const std::vector<Example> cases = {
      {sharpe(2, 0.5), {1, 3, 6}, {{}, (2.0 - 0.5) / std::sqrt(2.0), ((2.0 + 2.5) - 0.5) / std::sqrt(var3)}},
      {m2(2, 0.5, 0.25), {1, 3}, {{}, (((2.0 - 0.5) / std::sqrt(2.0)) * 0.25) + 0.5}},
      // A flat window has no variance: 0, not the risk-free rate.
      {sharpe(3, 0.5), {4, 4, 4, 4}, {{}, {}, 0.0, 0.0}},
      {m2(3, 0.5, 0.25), {4, 4, 4, 4}, {{}, {}, 0.0, 0.0}},
      // A zero benchmark deviation gives the risk-free rate while var > 0.
      {m2(2, 0.5, 0.0), {1, 3, 3}, {{}, 0.5, 0.0}},
      {m2(2, 0.5, -0.0), {1, 3}, {{}, 0.5}},
      // One value below the target: its square divided by all n.
      {sortino(3, 0.0), {0.1, -0.2, 0.3}, {{}, {}, (s3 / 3.0) / std::sqrt(short2 / 3.0)}},
      {sortino(3, 4.0), {4, 4, 4, 5}, {{}, {}, 0.0, 0.0}},
      {upside(2, 0.0), {0.3, -0.1}, {{}, ((0.0 + 0.3) / 2.0) / std::sqrt((-0.1 * -0.1 + 0.0) / 2.0)}},
      {upside(2, 0.0), {0.3, 0.5}, {{}, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);

  // A departed downside can leave a positive residue in D; it is used.
  const double d1 = (-0.2 * -0.2) + 0.0;
  const double d2 = (-0.05 * -0.05) + d1;
  const double d3 = 0.0 + (d2 - (-0.2 * -0.2));
  const double d4 = 0.0 + (d3 - (-0.05 * -0.05));
  ASSERT_GT(d4, 0.0);
  expect_values({upside(2, 0.0),
                 {-0.2, -0.05, 1, 1},
                 {{}, 0.0 / std::sqrt(d2 / 2.0), (1.0 / 2.0) / std::sqrt(d3 / 2.0), (2.0 / 2.0) / std::sqrt(d4 / 2.0)}});
}

TEST(ReturnRatios, GainAndLossExamples) {
  const double inf = kInf;
  const std::vector<Example> cases = {
      {omega(3, 0.1), {0.1, 0.3, -0.1}, {{}, {}, ((0.0 + 0.0) + (0.3 - 0.1)) / (0.0 - (-0.1 - 0.1))}},
      {omega(2, 0.5), {0.5, 0.5, 1.0}, {{}, 1.0, inf}},
      {omega(2, 0.0), {0, 0}, {{}, 1.0}},
      {profit(3), {2, 0, -4, 0, 0, 0}, {{}, {}, 0.5, 0.0, 0.0, 1.0}},
      {profit(2), {1, 0}, {{}, inf}},
      {gain_loss(4), {2, 4, -1, 0}, {{}, {}, {}, (6.0 / 2.0) / (1.0 / 1.0)}},
      {gain_loss(2), {-1, -2, 3, 0, 0}, {{}, 0.0, 3.0 / (2.0 / 1.0), inf, 1.0}},
      {kelly(4), {2, 4, -1, 0}, {{}, {}, {}, 0.5 - (1.0 - 0.5) / ((6.0 / 2.0) / (1.0 / 1.0))}},
      {kelly(2), {1, 2, 0, -3}, {{}, 1.0, 0.5, -1.0}},
      {pain(2), {1, 2, -4, 0}, {{}, 0.0, (((0.0 + 1.0) + 2.0) - 1.0 + -4.0) / 4.0, ((-2.0 - 2.0) + 0.0) / 4.0}},
      {win_rate(1), {3, 0, -2}, {1.0, 0.0, 0.0}},
      {win_rate(3), {3, 0, -2, 5, 6}, {{}, {}, 1.0 / 3.0, 1.0 / 3.0, 2.0 / 3.0}},
      {expectancy(3), {-1, -1, -1}, {{}, {}, -1.0}},
      {expectancy(3), {2, -1, -3, 4}, {{}, {}, (((0.0 + 2.0) + -1.0 + -3.0) / 3.0) / (4.0 / 2.0), 0.0 / 3.0 / (4.0 / 2.0)}},
      {expectancy(2), {2, 3}, {{}, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);

  // Departed losses can leave a positive residue in the pain sum; it is
  // used as the divisor.
  double p = 0.0 - -0.1;
  p = p - -0.2;
  double s = (0.0 + -0.1) + -0.2;
  const double v2 = s / p;
  s = (s - -0.1) + 1.0;
  p = -0.1 + p;
  const double v3 = s / p;
  s = (s - -0.2) + 1.0;
  p = -0.2 + p;
  ASSERT_GT(p, 0.0);
  expect_values({pain(2), {-0.1, -0.2, 1, 1}, {{}, v2, v3, s / p}});
}

TEST(ReturnRatios, RunningSumsRecoverFromAnOverflow) {
  // The sum is infinite while both huge values are held, and once one has
  // left it is that of the window again.
  const double want = (((0.0 + 1e308) + -1.0) / 2.0) / (1.0 / 1.0);
  expect_values({expectancy(2), {1e308, 1e308, -1}, {{}, 0.0, want}});
  expect_values({pain(2), {1e308, 1e308, -1}, {{}, 0.0, ((0.0 + 1e308) + -1.0) / 1.0}});
}

// Only the sum that is not finite is taken again; the other keeps the
// residue its running form left (0.1 + 0.2 less 0.1 less 0.2 is not 0),
// which a recount of the window would clear.
TEST(ReturnRatios, AnOverflowRecountsOnlyItsOwnSum) {
  const std::vector<double> xs{-0.1, -0.2, 1e308, 1e308, 1, 1, 1};
  // The gains: taken again while infinite, last as 1e308 + 1 + 1 over the
  // window, then less 1e308 and plus 1.
  const double s = ((((0.0 + 1e308) + 1.0) + 1.0) - 1e308) + 1.0;
  const double p = -0.2 + (-0.1 + ((0.0 - -0.1) - -0.2));
  ASSERT_GT(p, 0.0);
  expect_values({pain(3), xs, {{}, {}, kInf, kInf, kInf, kInf, s / p}});
  const double d = ((-0.1 * -0.1 + (-0.3 * -0.3 + 0.0)) - -0.3 * -0.3) - -0.1 * -0.1;
  ASSERT_GT(d, 0.0);
  expect_values({upside(3, 0.0), {-0.3, -0.1, 1e308, 1e308, 1, 1, 1},
                 {{}, {}, kInf, kInf, kInf, kInf, ((1.0 + (1e308 - 1e308)) / 3.0) / std::sqrt(d / 3.0)}});
}

}  // namespace
}  // namespace velmor::indicators
