#include "indicators/candle/adxr.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "core/numeric.hpp"

namespace velmor::indicators {
namespace adxr_test {

using namespace testing;

TEST(Adxr, ConstructionChecksAndWarmUp) {
  expect_refused({{"Adxr", {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused({{"Adxr", {U(core::MAX_PERIOD + 1)}}, core::IndicatorError::max_period()});
  auto big = Adxr::create(core::MAX_PERIOD);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), 3 * core::MAX_PERIOD - 1);
  // The window grows with the values; nothing is set aside for 2^24 of them.
  EXPECT_EQ(big->window().allocated(), 0U);
  for (std::uint64_t n : {1U, 2U, 5U, 14U}) {
    const Built b{"Adxr", {U(n)}};
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), 3 * n - 1);
    EXPECT_TRUE((*a)->outputs().empty());
  }
}

// Period 2 on whole-number candles: the ADX values below follow from the
// directional-movement sums by hand; the value is the midpoint of the newest
// ADX and the one before it.
TEST(Adxr, WorkedExample) {
  const Candles cs = {{0, 9, 10, 8, 9, 1},       {0, 10, 11, 9, 10.5, 1},  {0, 11, 12, 10, 11, 1},
                      {0, 10, 11.5, 9.5, 10, 1}, {0, 12, 13, 10, 12.5, 1}, {0, 11.5, 12, 11, 11.5, 1},
                      {0, 13, 14, 11.5, 13.5, 1}, {0, 12.5, 13, 12, 12.5, 1}, {0, 11, 12.5, 10, 11, 1}};
  const double adx[] = {66.66666666666667, 72.22222222222223, 75.0, 85.0609756097561, 90.09146341463415,
                        71.37709265406264};
  Values want(4, std::nullopt);
  for (int i = 1; i < 6; ++i) want.push_back((adx[i] + adx[i - 1]) * 0.5);
  auto a = make({"Adxr", {U(2)}});
  ASSERT_TRUE(a);
  const Values got = values_of(run(**a, cs));
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << "candle " << i;
}

}  // namespace
}  // namespace velmor::indicators
