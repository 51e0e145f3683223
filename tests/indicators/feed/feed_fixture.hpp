#pragma once
// Feeding one feed kind through an adapter: each bar is turned into its
// context by the caller (the candle is nonsense on purpose: feed types do
// not read it), and the values are compared bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

inline const core::Candle& nonsense_candle() {
  static const core::Candle c{0, kNan, -1.0, 1e300, kNan, -5.0};
  return c;
}

// ctx_of(bar) gives the BarContext of one bar.
template <class Bar, class CtxOf>
Values run_feed(const Built& b, const std::vector<Bar>& bars, CtxOf ctx_of) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name << ": " << a.error().display();
  if (!a) return {};
  Values out;
  for (const auto& bar : bars) out.push_back((*a)->update(ctx_of(bar)));
  return out;
}

inline void expect_same_values(const Built& b, const Values& got, const Values& want) {
  ASSERT_EQ(got.size(), want.size()) << b.name;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << b.name << " bar " << i + 1 << " got " << got[i].value_or(-999.0);
}

}  // namespace velmor::indicators::testing
