/*
 * Tests the two adapters: a feed screens each bar's candle, and only inputs that pass reach the
 * wrapped core. The screening shows in the core's own count. SingleAdapter passes the core's
 * result through. MultiAdapter also keeps a list of named outputs, replaced whole whenever the
 * core returns a value.
 */
#include "indicators/framework/adapter.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace adapter_test {

// Counts what reaches it and answers from the second input on.
struct Counter {
  // Counts only the inputs that reach the core, so the tests can see which ones the feed dropped.
  int seen = 0;
  std::optional<double> update(double x) {
    ++seen;
    if (seen < 2) return std::nullopt;
    return x * 2.0;
  }
  // For candles the input is the range, high less low.
  std::optional<double> update(const core::Candle& c) { return update(c.high - c.low); }
};

// Two outputs (close and -close) on every other input.
struct Pair {
  int seen = 0;
  // Fills both slots and answers only on even-numbered inputs; odd ones return nothing and leave
  // out untouched.
  std::optional<double> update(double x, std::span<double, 2> out) {
    if (++seen % 2 == 1) return std::nullopt;
    out[0] = x;
    out[1] = -x;
    return x;
  }
};

// A context holding only the candle; every other source is empty or null.
core::BarContext bar(const core::Candle& c) { return {std::nullopt, std::nullopt, c, {}, nullptr, nullptr}; }

TEST(CloseAdapter, SkipsNonFiniteClosesBeforeTheCore) {
  // The second argument is the warm-up the adapter reports.
  SingleAdapter<Counter, CloseFeed> a(Counter{}, 2);
  EXPECT_EQ(a.warm_up(), 2U);
  EXPECT_TRUE(a.outputs().empty());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::optional<double>> got;
  // NaN and both infinities never reach the core: 1.0 gets no answer, and 3.0 gives 3 * 2 = 6.
  for (double close : {1.0, nan, inf, -inf, 3.0}) {
    const core::Candle c{0, 1.0, 1.0, 1.0, close, 1.0};
    got.push_back(a.update(bar(c)));
  }
  EXPECT_EQ(got, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6.0}));
  EXPECT_EQ(a.state().seen, 2);
}

TEST(CandleAdapter, RefusesCandlesThatBreakTheRecordRules) {
  SingleAdapter<Counter, CandleFeed> a(Counter{}, 1);
  // Only the first and last candles are valid; the last one's range 4 - 1 = 3 gives 6.
  const std::vector<core::Candle> candles = {
      {0, 2.0, 3.0, 1.0, 2.0, 5.0},                                        // valid
      {0, 2.0, 1.0, 3.0, 2.0, 5.0},                                        // high below low
      {0, 2.0, 3.0, 1.0, 2.0, -1.0},                                       // negative volume
      {0, 2.0, 3.0, 1.0, std::numeric_limits<double>::quiet_NaN(), 5.0},  // NaN close
      {0, 2.0, 4.0, 1.0, 2.0, 5.0},                                        // valid
  };
  std::vector<std::optional<double>> got;
  for (const auto& c : candles) got.push_back(a.update(bar(c)));
  EXPECT_EQ(got, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6.0}));
  EXPECT_EQ(a.state().seen, 2);
}

TEST(MultiAdapter, HeldListIsEmptyThenReplacedWholeAndKept) {
  // The names are matched in order to out[0] and out[1].
  MultiAdapter<Pair, CloseFeed, 2> a(Pair{}, 2, {"upper", "lower"});
  EXPECT_TRUE(a.outputs().empty());
  const core::Candle c1{0, 1.0, 1.0, 1.0, 1.0, 1.0};
  const core::Candle c2{0, 4.0, 4.0, 4.0, 4.0, 1.0};
  const core::Candle c3{0, 9.0, 9.0, 9.0, 9.0, 1.0};
  // An odd-numbered input: no value, so the list stays empty.
  EXPECT_EQ(a.update(bar(c1)), std::nullopt);
  EXPECT_TRUE(a.outputs().empty());
  EXPECT_EQ(a.update(bar(c2)), 4.0);
  auto out = std::vector<core::Output>(a.outputs().begin(), a.outputs().end());
  EXPECT_EQ(out, (std::vector<core::Output>{{"upper", 4.0}, {"lower", -4.0}}));
  // No value: the last list stays.
  EXPECT_EQ(a.update(bar(c3)), std::nullopt);
  out.assign(a.outputs().begin(), a.outputs().end());
  EXPECT_EQ(out, (std::vector<core::Output>{{"upper", 4.0}, {"lower", -4.0}}));
  // The fourth input is even-numbered, so the list is replaced with 1 and -1.
  EXPECT_EQ(a.update(bar(c1)), 1.0);
  out.assign(a.outputs().begin(), a.outputs().end());
  EXPECT_EQ(out, (std::vector<core::Output>{{"upper", 1.0}, {"lower", -1.0}}));
}

}  // namespace
}  // namespace velmor::indicators
