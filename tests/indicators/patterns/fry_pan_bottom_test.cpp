/*
 * Tests FryPanBottom over a window of n closes: periods below 5 and above kMax are refused in that
 * order, the warm-up equals the period, a table of eight-close windows pins where the lowest close
 * may sit, and long rough and grid series must match scanned_turns value for value.
 */
#include "indicators/patterns/fry_pan_bottom.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "indicators/patterns/rounded_turn_fixture.hpp"

namespace velmor::indicators {
namespace fry_pan_bottom_test {

using namespace testing;
using Error = core::IndicatorError;

Built bottom(std::uint64_t n) { return {"FryPanBottom", {U(n)}}; }

TEST(FryPanBottom, ConstructionChecksInOrder) {
  // Periods 0 and 4 share one refusal; kMax + 1 gets the separate max_period error.
  const Error low = Error::invalid_period("frying pan bottom needs period >= 5");
  for (const auto& r :
       std::vector<Refusal>{{bottom(0), low}, {bottom(4), low}, {bottom(kMax + 1), Error::max_period()}})
    expect_refused(r);
  // The warm-up equals the period at both ends of the allowed range, 5 and kMax.
  for (const auto& c : std::vector<WarmUpCase>{{bottom(5), 5}, {bottom(kMax), kMax}}) expect_warm_up(c);
}

TEST(FryPanBottom, LowestCloseInTheMiddleHalf) {
  // Rule shown by the table for n = 8: the earliest lowest close must sit at index 2 to 5 and the
  // newest close must be strictly above the oldest. With the minimum at index 3, a newest close of
  // 11 over 10 gives 1 but 10 over 10 gives 0.
  const std::vector<std::pair<std::vector<double>, double>> cases = {
      {{10, 9, 9, 5, 9, 9, 9, 11}, 1.0},  // minimum in the middle, newest above the oldest
      {{10, 9, 9, 5, 9, 9, 9, 10}, 0.0},  // newest equal to the oldest
      {{10, 5, 9, 9, 9, 9, 9, 11}, 0.0},  // minimum at index 1
      {{10, 9, 9, 9, 9, 9, 5, 11}, 0.0},  // minimum at index 6
      {{10, 9, 5, 9, 9, 9, 9, 11}, 1.0},  // index 2
      {{10, 9, 9, 9, 9, 5, 9, 11}, 1.0},  // index 5
      {{10, 5, 9, 9, 5, 9, 9, 11}, 0.0},  // equal minima: index 1 counts
      {{10, 9, 5, 9, 9, 9, 5, 11}, 1.0},  // equal minima: index 2 counts
  };
  for (const auto& [cs, want] : cases) {
    const Values v = values_through(bottom(8), closes(cs));
    // Seven closes are still short of a window of eight, so the seventh candle gives no value.
    EXPECT_EQ(v[6], std::nullopt);
    // The message prints the six middle closes run together.
    EXPECT_TRUE(same(v.back(), want)) << cs[1] << cs[2] << cs[3] << cs[4] << cs[5] << cs[6];
  }
}

TEST(FryPanBottom, SameAsTheWindowScan) {
  // Periods from the minimum 5 up to 40, each checked on 1500 candles of two kinds.
  for (std::size_t n : {5, 8, 13, 40}) {
    const Candles rough = rough_candles(1500);
    expect_same_values(values_through(bottom(n), rough), scanned_turns(rough, n, false),
                       "rough n = " + std::to_string(n));
    const Candles grid = grid_closes(1500, 4242);
    expect_same_values(values_through(bottom(n), grid), scanned_turns(grid, n, false),
                       "grid n = " + std::to_string(n));
  }
}

}  // namespace
}  // namespace velmor::indicators
