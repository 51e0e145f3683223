#include "indicators/candle/vwap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"
#include "indicators/candle/session_fixture.hpp"

namespace velmor::indicators {
namespace vwap_test {

using namespace testing;
using Error = core::IndicatorError;

const Built kVwap{"Vwap", {}};
const Built kAnchored{"AnchoredVwap", {}};

TEST(Vwap, FirstValueAtWarmUpAndBadCandlesLeaveNoTrace) {
  for (const auto& b : {kVwap, kAnchored}) {
    expect_warm_up({b, 1});
  }
}

TEST(Vwap, NothingUntilVolumeThenTheWeightedTypicalPrice) {
  const Candles cs = {{0, 10, 12, 8, 11, 0}, {0, 20, 22, 19, 21, 3}, {0, 21, 23, 20, 20, 0}, {0, 20, 25, 20, 24, 5}};
  const double tp1 = ((22.0 + 19.0) + 21.0) / 3.0;
  const double tp0 = ((12.0 + 8.0) + 11.0) / 3.0;
  const double tp3 = ((25.0 + 20.0) + 24.0) / 3.0;
  const double pv1 = tp1 * 3.0 + (tp0 * 0.0 + 0.0);
  const double pv2 = (((23.0 + 20.0) + 20.0) / 3.0) * 0.0 + pv1;
  const double pv3 = tp3 * 5.0 + pv2;
  const Values want = {std::nullopt, pv1 / 3.0, pv2 / 3.0, pv3 / 8.0};
  EXPECT_EQ(pv1 / 3.0, tp1);
  for (const auto& b : {kVwap, kAnchored}) expect_candle_values(b, cs, want);
}


Param I(std::int32_t v) { return Param::of_i32(v); }

Built session(std::int32_t offset) { return {"SessionVwap", {I(offset)}}; }
Built rolling(std::uint64_t n) { return {"RollingVwap", {U(n)}}; }
Built bands(double k) { return {"VwapStdDevBands", {F(k)}}; }

// A candle whose typical price is ((h + l) + c) / 3.
core::Candle bar(std::int64_t t, double h, double l, double c, double v) { return {t, l, h, l, c, v}; }

Values values(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? values_of(run(**a, cs)) : Values{};
}

TEST(Vwap, ConstructionChecksAndWarmUps) {
  expect_refused({rolling(0), Error::period_zero()});
  expect_refused({rolling(kMax + 1), Error::max_period()});
  expect_refused({rolling(kHuge), Error::max_period()});
  EXPECT_EQ(construct(rolling(0)).error().display(), "period must be greater than zero");
  EXPECT_EQ(construct(rolling(kMax + 1)).error().display(), "invalid period: "
            "period exceeds the maximum supported window length (see MAX_PERIOD)");
  for (double k : {0.0, -0.0, -1.0, -kInf, kNan}) expect_refused({bands(k), Error::multiplier_not_positive()});
  EXPECT_EQ(construct(bands(0.0)).error().display(), "multiplier must be greater than zero");
  EXPECT_TRUE(make(bands(5e-324)));
  expect_warm_up({rolling(kMax), kMax});
  expect_warm_up({rolling(7), 7});
  expect_warm_up({bands(2.0), 1});
  for (std::int32_t m : {kOffsetMin, -1, 0, 1, kOffsetMax}) expect_warm_up({session(m), 1});
}

// Candles either side of midnight UTC: the session restarts at the first
// candle of each local day, wherever the offset puts midnight.
TEST(SessionVwap, RestartsAtLocalMidnight) {
  const Candles cs = {
      bar(kDay - 2 * kHour, 12, 9, 10.5, 2),    // 22:00 UTC
      bar(kDay - 90 * kMinute, 11, 10, 10, 1),  // 22:30
      bar(kDay - kHour, 13, 11, 12, 0),         // 23:00
      bar(kDay - 30 * kMinute, 14, 12, 13, 3),  // 23:30
      bar(kDay, 10, 8, 9, 1),                   // 00:00
      bar(kDay + 30 * kMinute, 12, 9, 9, 4),    // 00:30
      bar(kDay + kHour, 9, 6, 6, 2),            // 01:00
  };
  std::vector<double> tp, pv;
  for (const auto& c : cs) {
    tp.push_back(((c.high + c.low) + c.close) / 3.0);
    pv.push_back(c.volume * tp.back());
  }
  // The day's VWAP from candle `from` to candle `to`, summed in order from 0.
  auto vwap = [&](std::size_t from, std::size_t to) -> Opt {
    double spv = 0.0, sv = 0.0;
    for (std::size_t i = from; i <= to; ++i) {
      spv += pv[i];
      sv += cs[i].volume;
    }
    return sv > 0.0 ? spv / sv : tp[to];
  };
  auto from_restarts = [&](std::vector<std::size_t> starts) {
    Values v;
    std::size_t s = 0;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      for (std::size_t r : starts)
        if (r == i) s = i;
      v.push_back(vwap(s, i));
    }
    return v;
  };
  expect_candle_values(session(0), cs, from_restarts({0, 4}), "offset 0");
  // Local midnight is 23:00 UTC at +60: candle 2 opens a day whose only
  // volume so far is zero, so it reports its own typical price.
  expect_candle_values(session(60), cs, from_restarts({0, 2}), "offset +60");
  EXPECT_EQ(values(session(60), cs)[2], Opt(12.0));
  // At -60 the candles of 00:00 and 00:30 UTC still belong to the day before.
  expect_candle_values(session(-60), cs, from_restarts({0, 6}), "offset -60");
  // A whole day later in local terms: the same split as offset 0.
  expect_candle_values(session(1440), cs, from_restarts({0, 4}), "offset +1440");
  EXPECT_EQ(values(session(60), cs)[1], Opt((0.0 + pv[0] + pv[1]) / (0.0 + 2.0 + 1.0)));
}

TEST(SessionVwap, ZeroVolumeReportsTheTypicalPrice) {
  const Candles cs = {bar(0, 12, 9, 10.5, 0), bar(kMinute, 11, 10, 10, 0), bar(2 * kMinute, 14, 12, 13, 0)};
  EXPECT_EQ(values(session(0), cs), (Values{10.5, 31.0 / 3.0, 13.0}));
}

// Local midnight at the ends of the i32 offset range: 21:53 UTC for the
// largest offset, 02:08 UTC for the smallest.
TEST(SessionVwap, ExtremeOffsetsPlaceTheDayBoundary) {
  for (const auto& [m, midnight_s] : {std::pair{kOffsetMax, kMidnightAtOffsetMax}, std::pair{kOffsetMin, kMidnightAtOffsetMin}}) {
    const std::int64_t t = midnight_s * 1000 + 3 * kDay;
    const Candles cs = {bar(t - 1, 4, 4, 4, 1), bar(t, 10, 10, 10, 1), bar(t + kDay - 1, 7, 7, 7, 1),
                        bar(t + kDay, 1, 1, 1, 1)};
    EXPECT_EQ(values(session(m), cs), (Values{4.0, 10.0, (0.0 + 10.0 + 7.0) / 2.0, 1.0})) << m;
  }
}

TEST(RollingVwap, WindowOfN) {
  const Candles cs = {bar(0, 12, 9, 10.5, 2), bar(1, 11, 10, 10, 1), bar(2, 14, 12, 13, 3), bar(3, 10, 8, 9, 1),
                      bar(4, 12, 9, 9, 0)};
  std::vector<double> pv;
  for (const auto& c : cs) pv.push_back((((c.high + c.low) + c.close) / 3.0) * c.volume);
  // Update 3 is the first re-summation (from 0); update 4 and 5 run on.
  const double s3 = (0.0 + pv[0]) + pv[1] + pv[2];
  const double v3 = 0.0 + 2.0 + 1.0 + 3.0;
  const double s4 = (s3 - pv[0]) + pv[3];
  const double v4 = (v3 - 2.0) + 1.0;
  const double s5 = (s4 - pv[1]) + pv[4];
  const double v5 = (v4 - 1.0) + 0.0;
  expect_candle_values(rolling(3), cs, {std::nullopt, std::nullopt, s3 / v3, s4 / v4, s5 / v5}, "n 3");
  // n = 1: the typical price, or nothing for a candle without volume.
  expect_candle_values(rolling(1), cs, {10.5, 31.0 / 3.0, 13.0, 9.0, std::nullopt}, "n 1");
}

// Mended: between re-summations the running volume sum keeps a residue of
// volumes that have left, here 2.8e-17 over a window of zero volumes, which
// would give a price of -2.0. A window without volume yields nothing.
TEST(RollingVwap, WindowWithoutVolumeYieldsNothing) {
  const Candles cs = {bar(0, 3, 3, 3, 0.1), bar(1, 1, 1, 1, 0.2), bar(2, 5, 5, 5, 0), bar(3, 5, 5, 5, 0),
                      bar(4, 5, 5, 5, 0),   bar(5, 2, 2, 2, 1),   bar(6, 4, 4, 4, 1)};
  const double s3 = 0.0 + 3.0 * 0.1 + 0.2;  // re-summed at update 3
  const double v3 = 0.0 + 0.1 + 0.2;
  ASSERT_NE(((v3 - 0.1) + 0.0 - 0.2) + 0.0, 0.0);
  expect_candle_values(rolling(3), cs,
              {std::nullopt, std::nullopt, s3 / v3, ((s3 - 3.0 * 0.1) + 0.0) / ((v3 - 0.1) + 0.0), std::nullopt,
               (0.0 + 0.0 + 0.0 + 2.0) / (0.0 + 0.0 + 0.0 + 1.0), ((2.0 - 0.0) + 4.0) / ((1.0 - 0.0) + 1.0)},
              "zero-volume window");
}

TEST(VwapStdDevBands, MomentsAboutTheFirstTypicalPrice) {
  // Typical prices 10, 12, 7 with volumes 1, 2, 1; deviations 0, 2, -3.
  const Candles cs = {bar(0, 10, 10, 10, 1), bar(1, 12, 12, 12, 2), bar(2, 7, 7, 7, 1)};
  auto a = make(bands(2.0));
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  auto expect_list = [&](std::size_t i, double sum_vd, double sum_vd2, double sum_v) {
    const double m1 = sum_vd / sum_v;
    const double m2 = sum_vd2 / sum_v;
    const double sd = std::sqrt(std::max(m2 - m1 * m1, 0.0));
    const double middle = 10.0 + m1;
    const Outputs want = {{"upper", middle + 2.0 * sd}, {"middle", middle}, {"lower", middle - 2.0 * sd},
                          {"stddev", sd}};
    EXPECT_TRUE(same_outputs(steps[i].outputs, want)) << i;
    EXPECT_TRUE(same(steps[i].value, middle + 2.0 * sd)) << i;
  };
  // One candle: middle = its typical price, no spread.
  EXPECT_TRUE(same_outputs(steps[0].outputs, {{"upper", 10.0}, {"middle", 10.0}, {"lower", 10.0}, {"stddev", 0.0}}));
  expect_list(1, 0.0 + 0.0 * 1.0 + 2.0 * 2.0, 0.0 + 0.0 * 1.0 + (2.0 * 2.0) * 2.0, 0.0 + 1.0 + 2.0);
  expect_list(2, 4.0 + -3.0 * 1.0, 8.0 + (-3.0 * -3.0) * 1.0, 3.0 + 1.0);
  // 4.25 - 0.25 * 0.25: the bands stand two deviations of sqrt(4.1875) off 10.25.
  EXPECT_EQ(steps[2].outputs[1].second, 10.25);
  EXPECT_EQ(steps[2].outputs[3].second, std::sqrt(4.1875));
}

// The anchor is the first valid candle even without volume; nothing comes
// until there is volume, and the held list stays empty meanwhile.
TEST(VwapStdDevBands, WaitsForVolume) {
  const Candles cs = {bar(0, 10, 10, 10, 0), bar(1, 11, 11, 11, 0), bar(2, 12, 12, 12, 2), bar(3, 9, 9, 9, 0)};
  auto a = make(bands(1.5));
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  EXPECT_FALSE(steps[0].value || steps[1].value);
  EXPECT_TRUE(steps[1].outputs.empty());
  // Deviation 2 about the anchor 10 with all the volume: middle 12, no spread.
  EXPECT_TRUE(same_outputs(steps[2].outputs, {{"upper", 12.0}, {"middle", 12.0}, {"lower", 12.0}, {"stddev", 0.0}}));
  EXPECT_TRUE(same_outputs(steps[3].outputs, steps[2].outputs));
}

}  // namespace
}  // namespace velmor::indicators
