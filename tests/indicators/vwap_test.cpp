/*
 * Checks that the plain and the anchored volume-weighted average price behave alike: one candle of
 * warm-up, bad candles skipped, no value until some volume arrives, then the sum of typical price
 * times volume over the sum of volume.
 */
#include "indicators/vwap.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "candle_type_checks.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;

const Built kVwap{"Vwap", &build<Vwap>, {}};
const Built kAnchored{"AnchoredVwap", &build<AnchoredVwap>, {}};

TEST(Vwap, FirstValueAtWarmUpAndBadCandlesLeaveNoTrace) {
  for (const auto& b : {kVwap, kAnchored}) {
    expect_warm_up({b, 1});
    expect_first_candle_value_at_warm_up(b);
    expect_bad_candles_skipped(b);
  }
}

TEST(Vwap, NothingUntilVolumeThenTheWeightedTypicalPrice) {
  const Candles cs = {{0, 10, 12, 8, 11, 0}, {0, 20, 22, 19, 21, 3}, {0, 21, 23, 20, 20, 0}, {0, 20, 25, 20, 24, 5}};
  // Each sum is grouped explicitly because the results are compared with exact equality, where the
  // order of floating-point additions matters.
  const double tp1 = ((22.0 + 19.0) + 21.0) / 3.0;
  const double tp0 = ((12.0 + 8.0) + 11.0) / 3.0;
  const double tp3 = ((25.0 + 20.0) + 24.0) / 3.0;
  // The zero-volume first candle adds a zero term, so the first value equals the second candle's
  // own typical price, as the next check asserts.
  const double pv1 = tp1 * 3.0 + (tp0 * 0.0 + 0.0);
  const double pv2 = (((23.0 + 20.0) + 20.0) / 3.0) * 0.0 + pv1;
  const double pv3 = tp3 * 5.0 + pv2;
  const Values want = {std::nullopt, pv1 / 3.0, pv2 / 3.0, pv3 / 8.0};
  EXPECT_EQ(pv1 / 3.0, tp1);
  for (const auto& b : {kVwap, kAnchored}) expect_candle_values(b, cs, want);
}

}  // namespace
}  // namespace velmor::indicators
