/*
 * Tests Atr and Natr: the warm-up equals the period, the first value arrives at warm-up, bad
 * candles are skipped, the period is limited to 1 through MAX_PERIOD, and worked numbers are
 * checked.
 */
#include "indicators/atr.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "candle_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;

const std::vector<Built> kTypes = {
    {"Atr", &build<Atr>, {U(1)}},
    {"Atr", &build<Atr>, {U(14)}},
    {"Natr", &build<Natr>, {U(1)}},
    {"Natr", &build<Natr>, {U(14)}},
};

TEST(AtrTypes, FirstValueAtWarmUpAndBadCandlesSkipped) {
  for (const auto& b : kTypes) {
    expect_first_candle_value_at_warm_up(b);
    expect_bad_candles_skipped(b);
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), b.params[0].count) << b.name;
    EXPECT_TRUE((*a)->outputs().empty());
  }
}

TEST(AtrTypes, ConstructionChecks) {
  for (Builder f : {&build<Atr>, &build<Natr>}) {
    expect_refused({{"", f, {U(0)}}, core::IndicatorError::period_zero()});
    expect_refused({{"", f, {U(core::MAX_PERIOD + 1)}}, core::IndicatorError::max_period()});
    EXPECT_TRUE(make({"", f, {U(core::MAX_PERIOD)}}));
  }
}

TEST(AtrTypes, NatrIsAPercentageOfTheCloseAndZeroOnAZeroClose) {
  auto atr = make({"Atr", &build<Atr>, {U(2)}});
  auto natr = make({"Natr", &build<Natr>, {U(2)}});
  ASSERT_TRUE(atr && natr);
  const Candles cs = {{0, 10, 12, 9, 11, 1}, {0, 12, 13, 10, 12, 1}, {0, 0, 4, 0, 0, 1}, {0, 3, 5, 2, 3, 1}};
  const Values a = values_of(run(**atr, cs));
  const Values n = values_of(run(**natr, cs));
  // True ranges are 3, 3, 12 (low 0 against the previous close of 12) and 5. The period-2 seed is
  // their mean, 3, and later values are (previous + true range) / 2: 7.5, then 6.25. Natr is atr *
  // 100 / close, for example 3 * 100 / 12 = 25, and 0 when the close is 0.
  ASSERT_EQ(a, (Values{std::nullopt, 3.0, std::fma(3.0, 1.0, 12.0) * 0.5, std::fma(7.5, 1.0, 5.0) * 0.5}));
  EXPECT_EQ(n, (Values{std::nullopt, (3.0 * 100.0) / 12.0, 0.0, (*a[3] * 100.0) / 3.0}));
}

}  // namespace
}  // namespace velmor::indicators
