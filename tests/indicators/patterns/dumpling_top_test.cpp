#include "indicators/patterns/dumpling_top.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "indicators/patterns/rounded_turn_fixture.hpp"

namespace velmor::indicators {
namespace dumpling_top_test {

using namespace testing;
using Error = core::IndicatorError;

Built top(std::uint64_t n) { return {"DumplingTop", {U(n)}}; }

// Eight closes: 10 first, 11 elsewhere, 15 at the given indices, 9 last.
Candles window_of_eight(std::vector<std::size_t> tops) {
  std::vector<double> cs(8, 11.0);
  cs.front() = 10.0;
  cs.back() = 9.0;
  for (std::size_t i : tops) cs[i] = 15.0;
  return closes(cs);
}

TEST(DumplingTop, ConstructionChecksInOrder) {
  const Error low = Error::invalid_period("dumpling top needs period >= 5");
  for (const auto& r : std::vector<Refusal>{{top(0), low}, {top(4), low}, {top(kMax + 1), Error::max_period()}})
    expect_refused(r);
  for (const auto& c : std::vector<WarmUpCase>{{top(5), 5}, {top(kMax), kMax}}) expect_warm_up(c);
}

TEST(DumplingTop, HighestCloseInTheMiddleHalf) {
  // n = 8: the highest close must sit at index 2, 3, 4 or 5.
  for (std::size_t i = 1; i <= 6; ++i) {
    const Values v = values_through(top(8), window_of_eight({i}));
    const double want = i >= 2 && i <= 5 ? -1.0 : 0.0;
    EXPECT_TRUE(same(v.back(), want)) << "top at index " << i;
    EXPECT_EQ(v[6], std::nullopt);
  }
  // Equal highest closes: the earlier one's index counts.
  EXPECT_TRUE(same(values_through(top(8), window_of_eight({1, 4})).back(), 0.0));
  EXPECT_TRUE(same(values_through(top(8), window_of_eight({2, 6})).back(), -1.0));
  // The newest close must be below the oldest.
  EXPECT_TRUE(same(values_through(top(8), closes({10, 11, 15, 11, 11, 11, 11, 10})).back(), 0.0));
  // The window slides: one more close moves the top from index 2 to 1.
  expect_same_values(values_through(top(8), closes({10, 11, 15, 11, 11, 11, 11, 9, 8})),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, -1.0, 0.0},
                     "sliding");
}

TEST(DumplingTop, SameAsTheWindowScan) {
  for (std::size_t n : {5, 8, 13, 40}) {
    const Candles rough = rough_candles(1500);
    expect_same_values(values_through(top(n), rough), scanned_turns(rough, n, true), "rough n = " + std::to_string(n));
    const Candles grid = grid_closes(1500, 777);
    expect_same_values(values_through(top(n), grid), scanned_turns(grid, n, true), "grid n = " + std::to_string(n));
  }
}

}  // namespace
}  // namespace velmor::indicators
