/*
 * Tests the profile indicators, whose bins spread evenly over the window's price range. It fixes
 * the argument-check order and the size limit, and the bar of the first value. It checks that
 * TpoProfile's range outputs match VolumeProfile's at any bin count. Worked bin layouts cover the
 * high and low volume nodes, the third the profile shape reports, and the count of bins touched by
 * just one candle.
 */
#include "indicators/candle/volume_profile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace volume_profile_test {

using namespace testing;
using Error = core::IndicatorError;

// Open, low and close all at `low`, so only the span and the volume count.
core::Candle bar(double high, double low, double volume) { return {0, low, high, low, low, volume}; }

Built tpo(std::uint64_t n, std::uint64_t bins) { return {"TpoProfile", {U(n), U(bins)}}; }
Built nodes(std::uint64_t n, std::uint64_t bins) {
  return {"HighLowVolumeNodes", {U(n), U(bins)}};
}
Built shape(std::uint64_t n, std::uint64_t bins) { return {"ProfileShape", {U(n), U(bins)}}; }
Built singles(std::uint64_t n, std::uint64_t bins) { return {"SinglePrints", {U(n), U(bins)}}; }

std::vector<Step> steps_of(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  return run(**a, cs);
}

TEST(VolumeProfile, ConstructionChecksInOrder) {
  const Error few_bins = Error::invalid_period("profile shape needs bins >= 3");
  // The order is period zero, then the period bound, then the bins. ProfileShape refuses any bin
  // count below 3, zero included, with its own message, and like HighLowVolumeNodes it fails kMax
  // periods of 17 bins.
  const std::vector<Refusal> cases = {
      {tpo(0, 5), Error::period_zero()},
      {tpo(5, 0), Error::period_zero()},
      {tpo(kMax + 1, 5), Error::max_period()},
      {tpo(5, kMax + 1), Error::max_period()},
      {nodes(0, 0), Error::period_zero()},
      {nodes(kMax, 17), Error::max_period()},
      {singles(5, 0), Error::period_zero()},
      {singles(kHuge, kHuge), Error::max_period()},
      {shape(0, 2), Error::period_zero()},
      {shape(kMax + 1, 2), Error::max_period()},  // period before bins
      {shape(5, 2), few_bins},
      {shape(5, 0), few_bins},
      {shape(5, kMax + 1), Error::max_period()},
      {shape(kMax, 17), Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
  // At kMax periods of 16 bins each type builds and first answers on the period's last candle, and
  // SinglePrints allocates nothing up front.
  for (const Built& b : {tpo(kMax, 16), nodes(kMax, 16), shape(kMax, 16), singles(kMax, 16)}) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.name;
    EXPECT_EQ((*a)->warm_up(), kMax) << b.name;
  }
  auto big = SinglePrints::create(kMax, 16);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->profile().window().allocated(), 0U);
}

TEST(VolumeProfile, WarmUps) {
  for (std::uint64_t n : {1U, 5U, 14U}) {
    for (const Built& b : {tpo(n, 7), nodes(n, 7), shape(n, 7), singles(n, 7)}) {
      expect_warm_up({b, n});
    }
  }
}

TEST(VolumeProfile, RangeIgnoresBins) {
  const Candles cs = rough_candles(60);
  // Three bins and fifty bins give identical outputs at every step.
  const auto a = steps_of(tpo(10, 3), cs);
  const auto b = steps_of({"VolumeProfile", {U(10), U(50)}}, cs);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(same_outputs(a[i].outputs, b[i].outputs)) << i;
  const Candles three = {bar(5.0, 2.0, 0.0), bar(9.0, 4.0, 1.0), bar(6.0, 1.0, 1.0)};
  EXPECT_TRUE(same_outputs(steps_of(tpo(3, 4), three).back().outputs, {{"price_low", 1.0}, {"price_high", 9.0}}));
  EXPECT_EQ(*steps_of(tpo(3, 4), three).back().value, 1.0);
}

TEST(VolumeProfile, VolumeNodes) {
  // Width 1 over [0, 4].
  const Candles spread = {bar(0.5, 0.0, 3.0), bar(4.0, 3.5, 1.0), bar(2.5, 1.5, 8.0)};  // (3, 4, 4, 1)
  // Only bin 2 ([2, 3]) holds volume, and the empty bins are never taken as the low-volume node,
  // so both nodes read 2.5.
  const Candles one_bin = {bar(0.5, 0.0, 0.0), bar(4.0, 3.5, 0.0), bar(2.5, 2.0, 6.0)};
  const Candles equal_least = {bar(0.5, 0.0, 1.0), bar(4.0, 3.5, 1.0), bar(2.5, 2.0, 6.0)};
  const Candles flat = {bar(3.0, 3.0, 1.0), bar(3.0, 3.0, 9.0)};
  struct Case {
    Candles candles;
    Outputs want;
  };
  // The main value is the high-volume node. spread has volumes (3, 4, 4, 1): the lower of the two
  // 4s is hvn and the 1 in bin 3 is lvn.
  const std::vector<Case> cases = {
      {spread, {{"hvn", 1.5}, {"lvn", 3.5}}},
      {one_bin, {{"hvn", 2.5}, {"lvn", 2.5}}},
      {equal_least, {{"hvn", 2.5}, {"lvn", 0.5}}},  // the lower of two equal least bins
      {flat, {{"hvn", 3.0}, {"lvn", 3.0}}},
  };
  for (const auto& c : cases) {
    const auto s = steps_of(nodes(c.candles.size(), 4), c.candles);
    EXPECT_TRUE(same_outputs(s.back().outputs, c.want)) << c.want[0].second << " " << c.want[1].second;
    EXPECT_EQ(*s.back().value, c.want[0].second);
  }
}

TEST(VolumeProfile, ShapeByThirds) {
  // A window over [0, bins] with unit-width bins and all volume in bin k.
  auto heavy_in = [](std::size_t bins, std::size_t k) {
    const double top = static_cast<double>(bins);
    const double at = static_cast<double>(k);
    // The two zero-volume bars fix the range [0, bins], and the third puts all 5 volume into bin
    // k.
    return Candles{bar(0.5, 0.0, 0.0), bar(top, top - 0.5, 0.0), bar(at + 0.5, at, 5.0)};
  };
  struct Case {
    std::size_t bins, k;
    double want;
  };
  // Of 10 bins, 0-2 read -1, 3-6 read 0 and 7-9 read 1. With 3 bins each bin is its own third.
  const std::vector<Case> cases = {{3, 0, -1.0}, {3, 1, 0.0}, {3, 2, 1.0},  {10, 0, -1.0}, {10, 2, -1.0},
                                   {10, 3, 0.0}, {10, 6, 0.0}, {10, 7, 1.0}, {10, 9, 1.0}};
  for (const auto& c : cases) {
    const auto s = steps_of(shape(3, c.bins), heavy_in(c.bins, c.k));
    EXPECT_EQ(*s.back().value, c.want) << c.bins << " " << c.k;
    EXPECT_TRUE(s.back().outputs.empty());
  }
  const Candles no_volume = {bar(5.0, 1.0, 0.0), bar(9.0, 4.0, 0.0)};
  const Candles flat = {bar(3.0, 3.0, 1.0), bar(3.0, 3.0, 9.0)};
  // No volume, or no price range, reads -1.
  EXPECT_EQ(*steps_of(shape(2, 10), no_volume).back().value, -1.0);
  EXPECT_EQ(*steps_of(shape(2, 10), flat).back().value, -1.0);
}

TEST(VolumeProfile, SinglePrintsCountBinsOfOneCandle) {
  struct Case {
    std::uint64_t period, bins;
    Candles candles;
    double want;
  };
  // A bin counts when exactly one candle in the window touches it. Zero-volume candles count too.
  const std::vector<Case> cases = {
      {1, 6, {bar(6.0, 0.0, 0.0)}, 6.0},  // one candle spans every bin
      {2, 6, {bar(6.0, 0.0, 1.0), bar(6.0, 0.0, 1.0)}, 0.0},
      // Over [0, 4]: counts (2, 1, 1, 1), then (1, 1, 1, 1); volume ignored.
      {3, 4, {bar(0.5, 0.0, 0.0), bar(4.0, 3.5, 0.0), bar(2.5, 0.0, 3.0)}, 3.0},
      {3, 4, {bar(0.5, 0.0, 0.0), bar(4.0, 3.5, 0.0), bar(2.5, 1.5, 0.0)}, 4.0},
      {2, 4, {bar(3.0, 3.0, 1.0), bar(3.0, 3.0, 1.0)}, 0.0},  // flat
  };
  for (const auto& c : cases) EXPECT_EQ(*steps_of(singles(c.period, c.bins), c.candles).back().value, c.want);
}

}  // namespace
}  // namespace velmor::indicators
