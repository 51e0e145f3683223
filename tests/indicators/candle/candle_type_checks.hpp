#pragma once
// What the candle-fed type tests share: the values a built type gives on a
// list of candles, and the checks of a type whose only parameter is its
// period.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators::testing {

// One answer per candle, through the adapter.
inline Values candle_values(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  return values_of(run(**a, cs));
}

// The values a built type gives on candles, bit for bit.
inline void expect_candle_values(const Built& b, const Candles& cs, const Values& want) {
  const Values got = candle_values(b, cs);
  ASSERT_EQ(got.size(), want.size()) << b.name;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << b.name << " candle " << i << " got " << got[i].value_or(-999.0);
}

// Period 0 and above MAX_PERIOD refused in that order, MAX_PERIOD built,
// and the warm-up at period 14.
inline void expect_period_type(const std::string& name, std::uint64_t warm_up_at_14) {
  expect_refused({{name, {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused({{name, {U(kMax + 1)}}, core::IndicatorError::max_period()});
  EXPECT_TRUE(make({name, {U(kMax)}})) << name;
  expect_warm_up({{name, {U(14)}}, warm_up_at_14});
}

}  // namespace velmor::indicators::testing
