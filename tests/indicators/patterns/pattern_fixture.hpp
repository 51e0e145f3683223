#pragma once
// Candlestick pattern tests: short hand-made candle runs and the value the
// pattern gives on the last of them.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators::testing {

// A valid candle from its open, high, low and close.
inline core::Candle K(double o, double h, double l, double c) { return {0, o, h, l, c, 1.0}; }

// A flat candle: open = high = low = close.
inline core::Candle flat(double p) { return K(p, p, p, p); }

// Parameterless patterns are built with an empty list.
inline Built parameterless(const char* name) { return {name, {}}; }

struct PatternCase {
  Built built;
  Candles candles;  // oldest first; the pattern is read on the last
  double want;
  const char* what;
};

// None before the declared warm-up, a value from it on, and the last value
// bit for bit.
inline void expect_pattern(const PatternCase& p) {
  auto a = make(p.built);
  ASSERT_TRUE(a) << p.built.name << ": " << a.error().display();
  for (const auto& c : p.candles) ASSERT_TRUE(core::validate(c)) << p.built.name << " (" << p.what << "): bad fixture";
  const std::uint64_t w = (*a)->warm_up();
  const Values v = values_of(run(**a, p.candles));
  ASSERT_FALSE(v.empty());
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    EXPECT_EQ(v[i].has_value(), i + 1 >= w) << p.built.name << " (" << p.what << ") candle " << i + 1;
  ASSERT_TRUE(v.back().has_value()) << p.built.name << " (" << p.what << ")";
  EXPECT_EQ(std::bit_cast<std::uint64_t>(*v.back()), std::bit_cast<std::uint64_t>(p.want))
      << p.built.name << " (" << p.what << ") got " << *v.back() << ", want " << p.want;
}

// What every k-candle pattern type shows: the declared warm-up, no outputs,
// and k flat candles (no body, no range, no gap) read as `on_flat` on the
// k-th.
inline void expect_pattern_contract(const Built& b, std::uint64_t k, double on_flat = 0.0) {
  auto a = make(b);
  ASSERT_TRUE(a) << b.name << ": " << a.error().display();
  EXPECT_EQ((*a)->warm_up(), k) << b.name;
  EXPECT_TRUE((*a)->outputs().empty()) << b.name;
  expect_pattern({b, Candles(k, flat(10)), on_flat, "flat candles"});
}

}  // namespace velmor::indicators::testing
