#include "indicators/adxr.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "candle_fixture.hpp"
#include "core/numeric.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;

TEST(Adxr, ConstructionChecksAndWarmUp) {
  expect_refused({{"Adxr", &build<Adxr>, {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused({{"Adxr", &build<Adxr>, {U(core::MAX_PERIOD + 1)}}, core::IndicatorError::max_period()});
  auto big = Adxr::create(core::MAX_PERIOD);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), 3 * core::MAX_PERIOD - 1);
  // The window grows with the values; nothing is set aside for 2^24 of them.
  EXPECT_EQ(big->window().allocated(), 0U);
  for (std::uint64_t n : {1U, 2U, 5U, 14U}) {
    const Built b{"Adxr", &build<Adxr>, {U(n)}};
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), 3 * n - 1);
    EXPECT_TRUE((*a)->outputs().empty());
  }
}

// The value is the midpoint of the newest ADX of the core and the one n - 1
// values before it.
TEST(Adxr, MidpointOfTheNewestAndAnEarlierAdx) {
  const Candles cs = rough_candles(200);
  for (std::uint64_t n : {1U, 4U, 9U}) {
    Adx core(n);
    std::vector<double> adx;
    Values want;
    for (const auto& c : cs) {
      const auto v = core.update(c);
      if (!v) {
        want.push_back(std::nullopt);
        continue;
      }
      adx.push_back(v->adx);
      if (adx.size() < n) {
        want.push_back(std::nullopt);
        continue;
      }
      want.push_back(core::overflow_safe_midpoint(adx.back(), adx[adx.size() - n]));
    }
    auto a = make({"Adxr", &build<Adxr>, {U(n)}});
    ASSERT_TRUE(a);
    const Values got = values_of(run(**a, cs));
    for (std::size_t i = 0; i < cs.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << "n " << n << " candle " << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
