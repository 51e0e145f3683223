/*
 * Tests MidPrice and WilliamsR over a window of n candles, covering period bounds, warm-ups and
 * lazy allocation of the window. Hand-worked cases include flat windows, closes at the extremes
 * and prices near the double limit. A long run is checked against a plain scan of each window. The
 * scan uses the highest high and lowest low, with the overflow-safe midpoint and (hh - close) ·
 * -100 / (hh - ll).
 */
#include "indicators/candle/mid_price.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/candle/price_rows.hpp"
#include "core/numeric.hpp"

namespace velmor::indicators {
namespace mid_price_test {

using namespace testing;
using Error = core::IndicatorError;

TEST(ChannelWindow, ConstructionChecksAndWarmUp) {
  for (const char* b : {"MidPrice", "WilliamsR"}) {
    expect_refused({{b, {U(0)}}, Error::period_zero()});
    expect_refused({{b, {U(kMax + 1)}}, Error::max_period()});
    // kHuge is refused as too long, like kMax + 1.
    expect_refused({{b, {U(kHuge)}}, Error::max_period()});
    EXPECT_TRUE(make({b, {U(kMax)}})) << b;
  }
  auto big = MidPriceWindow::create(kMax);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), kMax);
  // A window of MAX_PERIOD allocates nothing when it is built.
  EXPECT_EQ(big->window().allocated(), 0U);
  for (std::uint64_t n : {1U, 2U, 14U}) {
    for (const Built& b : {Built{"MidPrice", {U(n)}}, Built{"WilliamsR", {U(n)}}}) {
      expect_warm_up({b, n});
    }
  }
}

TEST(ChannelWindow, WorkedCases) {
  const double big = 1.5e308;
  struct Case {
    std::string what;
    std::uint64_t n;
    Candles candles;
    Values mid;
    Values wr;
  };
  // Period 1 on 12, 8, 11 gives mid 10 and %R (12 - 11) · -100 / 4 = -25. A zero range (5, 5, 5 or
  // a flat window) gives -50.
  const std::vector<Case> cases = {
      {"period 1", 1, hlc({{12, 8, 11}, {5, 5, 5}}), {10.0, 5.0}, {((12.0 - 11.0) * -100.0) / 4.0, -50.0}},
      {"flat window", 3, hlc({{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}), {std::nullopt, std::nullopt, 7.0},
       {std::nullopt, std::nullopt, -50.0}},
      // Close at the window's high gives negative zero; at its low -100.
      {"close at the extremes", 2, hlc({{10, 6, 8}, {9, 7, 9}, {9.5, 7, 7}}), {std::nullopt, 8.0, 8.25},
       {std::nullopt, ((10.0 - 9.0) * -100.0) / 4.0, -100.0}},
      {"close at the high", 2, hlc({{10, 6, 8}, {10, 7, 10}}), {std::nullopt, 8.0}, {std::nullopt, -0.0}},
      // The halves are taken first, so the midpoint does not overflow.
      {"huge prices", 1, hlc({{big, big * 0.5, big}}), {big * 0.5 + big * 0.25}, {-0.0}},
  };
  // Each case is run through both indicators, each against its own expected list.
  for (const auto& c : cases) {
    for (auto [b, want] : {std::pair{Built{"MidPrice", {U(c.n)}}, &c.mid},
                           std::pair{Built{"WilliamsR", {U(c.n)}}, &c.wr}}) {
      auto a = make(b);
      ASSERT_TRUE(a);
      const Values got = values_of(run(**a, c.candles));
      ASSERT_EQ(got.size(), want->size());
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(same(got[i], (*want)[i])) << b.name << " " << c.what << " candle " << i + 1 << " got "
                                               << got[i].value_or(-999);
    }
  }
  // -0.0 compares equal to 0.0, so signbit checks directly that a close at the high gives negative
  // zero.
  EXPECT_TRUE(std::signbit(*values_of(run(**make({"WilliamsR", {U(1)}}), hlc({{3, 1, 3}})))[0]));
}

// The queues give the extremes of a full scan, with ties everywhere.
TEST(ChannelWindow, MatchesAScanOfTheWindow) {
  const Candles cs = coarse(400);
  for (std::size_t n : {1U, 3U, 10U, 50U}) {
    auto mid = make({"MidPrice", {U(n)}});
    auto wr = make({"WilliamsR", {U(n)}});
    ASSERT_TRUE(mid && wr);
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const auto m = (*mid)->update(context_of(cs[i]));
      const auto w = (*wr)->update(context_of(cs[i]));
      // Candles before the window fills are stepped but not compared.
      if (i + 1 < n) continue;
      double hh = -kInf;
      double ll = kInf;
      // The reference scans the last n candles, i through i + 1 - n.
      for (std::size_t j = i + 1 - n; j <= i; ++j) {
        hh = std::max(hh, cs[j].high);
        ll = std::min(ll, cs[j].low);
      }
      EXPECT_TRUE(same(m, core::overflow_safe_midpoint(hh, ll))) << n << " at " << i;
      EXPECT_TRUE(same(w, ((hh - cs[i].close) * -100.0) / (hh - ll))) << n << " at " << i;
    }
  }
}

}  // namespace
}  // namespace velmor::indicators
