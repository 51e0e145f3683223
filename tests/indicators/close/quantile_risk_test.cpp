/*
 * Checks TailRatio, CommonSenseRatio, ValueAtRisk and ConditionalValueAtRisk over rolling return
 * windows: refusals with their order, hand-traced examples, and a long series. On that series
 * CommonSenseRatio must equal the TailRatio output times gains over losses, with 0 where a window
 * has no loss or a zero lower quantile.
 */
#include "indicators/close/quantile_risk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace quantile_risk_test {

using namespace testing;
using core::IndicatorError;

Built tail(std::uint64_t n) { return {"TailRatio", {U(n)}}; }
Built common(std::uint64_t n) { return {"CommonSenseRatio", {U(n)}}; }
Built var(std::uint64_t n, double c) { return {"ValueAtRisk", {U(n), F(c)}}; }
Built cvar(std::uint64_t n, double c) {
  return {"ConditionalValueAtRisk", {U(n), F(c)}};
}

// Returns around zero, some of them repeated.
std::vector<double> returns(std::size_t len) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < len; ++i)
    xs.push_back(std::round(std::sin(static_cast<double>(i) * 1.7) * 8.0) / 100.0);
  return xs;
}

TEST(QuantileRisk, ConstructorChecksInOrder) {
  const IndicatorError max = IndicatorError::max_period();
  const IndicatorError conf = IndicatorError::invalid_period("confidence must lie strictly between 0 and 1");
  // Period is checked before confidence: var(1, 2.0) gets the period text and var(kMax + 1, 2.0)
  // gets max. A -0.0 confidence is not above 0, so it is refused.
  const std::vector<Refusal> cases = {
      {tail(0), IndicatorError::invalid_period("tail ratio needs period >= 2")},
      {tail(1), IndicatorError::invalid_period("tail ratio needs period >= 2")},
      {tail(kMax + 1), max},
      {common(1), IndicatorError::invalid_period("common sense ratio needs period >= 2")},
      {common(kHuge), max},
      {var(1, 2.0), IndicatorError::invalid_period("value-at-risk needs period >= 2")},
      {var(kMax + 1, 2.0), max},
      {var(5, 0.0), conf},
      {var(5, 1.0), conf},
      {var(5, -0.5), conf},
      {var(5, kNan), conf},
      {cvar(1, 2.0), IndicatorError::invalid_period("conditional value-at-risk needs period >= 2")},
      {cvar(kMax + 1, 2.0), max},
      {cvar(5, 1.0), conf},
      {cvar(5, -0.0), conf},
  };
  for (const auto& r : cases) expect_refused(r);
  // The smallest positive double and the largest double below 1 both pass as confidence.
  for (const Built& b : {tail(kMax), common(kMax), var(kMax, 0.5), cvar(2, 0.5), var(2, 5e-324), cvar(2, 0.9999999999999999)})
    EXPECT_TRUE(make(b)) << b.name;
}

TEST(QuantileRisk, Examples) {
  std::vector<double> one_to_21;
  Values tail_want;
  for (int i = 1; i <= 21; ++i) {
    one_to_21.push_back(i);
    tail_want.push_back(i < 21 ? Opt() : Opt(10.0));
  }
  const std::vector<double> five = {-0.05, -0.02, 0.01, 0.03, 0.04};
  const double pos = 4.0 * (1.0 - 0.95);
  // The position 4 * 0.05 = 0.2 interpolates from -0.05 toward -0.02, so q = -0.044 and the VaR is
  // 0.044.
  const double q = (-0.02 - -0.05) * (pos - 0.0) + -0.05;
  std::vector<double> fifty(50, 0.01);
  fifty[17] = -0.07;
  fifty[30] = -0.03;
  Values fifty_want(49);
  fifty_want.push_back(0.07);
  // tail(21) on 1 through 21 puts the 95 % quantile at position 19, which is 20, and the 5 %
  // quantile at position 1, which is 2; the ratio is 10.
  const std::vector<Example> cases = {
      {tail(21), one_to_21, tail_want},
      // A 5 % quantile of exactly 0.
      {tail(3), {0, 0, 5}, {{}, {}, 0.0}},
      {var(5, 0.95), five, {{}, {}, {}, {}, -q}},
      // floor(5 (1 - 0.95)) is 0: the single worst return.
      {cvar(5, 0.95), five, {{}, {}, {}, {}, 0.05}},
      // 50 (1 - 0.99) is just above 0.5: again the worst alone.
      {cvar(50, 0.99), fifty, fifty_want},
      // Two of four: the mean of the two worst.
      {cvar(4, 0.5), {0.02, -0.04, 0.01, -0.02}, {{}, {}, {}, (-(-0.04 + -0.02)) / 2.0}},
      // No loss in the window.
      {var(3, 0.9), {0.0, 0.02, 0.01}, {{}, {}, 0.0}},
      {cvar(3, 0.5), {0.0, 0.02, 0.01}, {{}, {}, 0.0}},
      {var(2, 0.5), {-0.0, -0.0}, {{}, 0.0}},
  };
  for (const auto& c : cases) expect_values(c);
}

TEST(QuantileRisk, CommonSenseRatio) {
  // -1, 3, 4: tail ratio times gains 7 over losses 1.
  const double q05 = (3.0 - -1.0) * (0.05 * 2.0 - 0.0) + -1.0;
  const double q95 = (4.0 - 3.0) * (0.95 * 2.0 - 1.0) + 3.0;
  const double want = (q95 / std::fabs(q05)) * ((((0.0 + 3.0) + 4.0) + 0.0) / (((0.0 + 0.0) + 0.0) + 1.0));
  expect_values({common(3), {-1, 3, 4}, {{}, {}, want}});
  // Windows without a loss give 0; the order kept aside is rebuilt for the
  // next window with a loss, exactly as if it had been kept all along.
  expect_values({common(3), {1, 2, 3, 4, 3, -1, 4}, {{}, {}, 0.0, 0.0, 0.0, want, want}});

  auto a = make(common(4));
  auto b = make(tail(4));
  ASSERT_TRUE(a && b);
  const std::vector<double> xs = returns(400);
  std::vector<double> pos_only;
  for (double x : xs) pos_only.push_back(std::fabs(x));
  // Long stretches without a loss between lossy ones.
  std::vector<double> mixed;
  // Twenty-bar blocks alternate between the raw returns and their absolute values, so lossless
  // stretches come between lossy ones.
  for (std::size_t i = 0; i < xs.size(); ++i) mixed.push_back((i / 20) % 2 ? pos_only[i] : xs[i]);
  const Values got = feed(**a, mixed);
  const Values tails = feed(**b, mixed);
  for (std::size_t i = 3; i < mixed.size(); ++i) {
    double g = 0.0;
    double l = 0.0;
    for (std::size_t k = i - 3; k <= i; ++k) {
      g = g + (mixed[k] > 0.0 ? mixed[k] : 0.0);
      l = l + (-mixed[k] > 0.0 ? -mixed[k] : 0.0);
    }
    const double q_low = [&] {
      std::vector<double> s(mixed.begin() + static_cast<std::ptrdiff_t>(i) - 3, mixed.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      std::sort(s.begin(), s.end());
      return window_quantile(s, 0.05);
    }();
    Opt want_i;
    // This mirrors the zero rule, where no loss or a lower quantile of exactly 0 gives 0.
    // Otherwise the reference multiplies the TailRatio output by gains over losses summed in the
    // same order.
    if (l <= 0.0 || q_low == 0.0) want_i = 0.0;
    else want_i = *tails[i] * (g / l);
    EXPECT_TRUE(same(got[i], want_i)) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
