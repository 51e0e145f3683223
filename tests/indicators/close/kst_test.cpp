/*
 * Tests Kst, built from nine periods. It checks one-bar rate values including a zero old close,
 * declared warm-ups, and which error the refused period sets give.
 */
#include "indicators/close/kst.hpp"

#include <gtest/gtest.h>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace kst_test {

using namespace testing;

Built kst(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d, std::uint64_t e, std::uint64_t f,
          std::uint64_t g, std::uint64_t h, std::uint64_t i) {
  return {"Kst", {U(a), U(b), U(c), U(d), U(e), U(f), U(g), U(h), U(i)}};
}

// The four rates weighted 1, 2, 3 and 4 and summed.
double weighted(double r) { return ((r + 2.0 * r) + 3.0 * r) + 4.0 * r; }

TEST(Kst, OneBarRatesAndAZeroOldClose) {
  const double up = ((11.0 - 10.0) / 10.0) * 100.0;
  // A fall from 11 to 0 is -100%. On the next bar the old close is 0, and the expected rate is 0.
  const double down = ((0.0 - 11.0) / 11.0) * 100.0;
  expect_values({kst(1, 1, 1, 1, 1, 1, 1, 1, 1), {10.0, 11.0, 0.0, 5.0},
                 {std::nullopt, weighted(up), weighted(down), weighted(0.0)}});
}

// The warm-up matches the largest sum of a rate period and its smoothing period, plus the last
// period, minus 1. For example, 30 + 15 + 9 - 1 = 53, and 3 + 1 + 2 - 1 = 5.
TEST(Kst, WarmUps) {
  for (const WarmUpCase& c : std::vector<WarmUpCase>{{kst(1, 1, 1, 1, 1, 1, 1, 1, 1), 2},
                                                     {kst(10, 15, 20, 30, 10, 10, 10, 15, 9), 53},
                                                     {kst(3, 1, 1, 1, 1, 1, 1, 1, 2), 5}}) {
    expect_warm_up(c);
  }
}

TEST(Kst, Refusals) {
  // A zero last period gives period_zero even when the first period is kMax + 1. A kHuge period in
  // any middle slot gives max_period.
  for (const Refusal& r : std::vector<Refusal>{
           {kst(1, 1, 1, 1, 1, 1, 1, 1, 0), core::IndicatorError::period_zero()},
           {kst(kMax + 1, 1, 1, 1, 1, 1, 1, 1, 0), core::IndicatorError::period_zero()},
           {kst(1, 1, 1, 1, 1, 1, 1, 1, kMax + 1), core::IndicatorError::max_period()},
           {kst(1, 1, 1, kHuge, 1, 1, 1, 1, 1), core::IndicatorError::max_period()}})
    expect_refused(r);
}

}  // namespace
}  // namespace velmor::indicators
