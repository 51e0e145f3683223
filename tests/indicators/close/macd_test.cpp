/*
 * Tests the MACD forms built from the catalogue against reference averages fed the same closes.
 * Construction refusals come from the shared fixture table, each form with its own order message,
 * plus the single bound of MacdFix. Warm-ups are checked together with an empty output list before
 * any close. Each run step is compared with fast and slow averages whose difference feeds a signal
 * average, and with the held macd, signal and histogram list from the last step that produced a
 * value.
 */
#include "indicators/close/macd.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/close/macd_fixture.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/zlema.hpp"

namespace velmor::indicators {
namespace macd_test {

using namespace testing;
using Error = core::IndicatorError;

TEST(MacdFamily, ConstructionChecksInOrder) {
  std::vector<Refusal> cases;
  const std::vector<std::pair<const char*, Error>> forms = {
      {"MacdIndicator", Error::invalid_period("fast period must be strictly less than slow period")},
      {"ZeroLagMacd", Error::invalid_period("ZeroLagMACD fast period must be strictly less than slow")}};
  // Each form runs the whole shared refusal table, then builds at fast kMax - 1, slow kMax and
  // signal kMax, the largest accepted.
  for (const auto& [f, order] : forms) {
    for (const auto& r : macd_period_refusals(f, order)) cases.push_back(r);
    EXPECT_TRUE(make({f, {U(kMax - 1), U(kMax), U(kMax)}})) << f;  // at the limit
  }
  // MacdFix's single argument is the signal period, as its reference row below shows.
  cases.push_back({{"MacdFix", {U(kMax + 1)}}, Error::max_period()});  // too long
  for (const auto& r : cases) expect_refused(r);
  EXPECT_TRUE(make({"MacdFix", {U(kMax)}}));
}

TEST(MacdFamily, WarmUps) {
  // Plain forms need slow + signal - 1 closes (5 + 2 - 1 = 6). MacdFix has a slow average of 26,
  // so signal 1 gives 26. ZeroLagMacd rows add extra closes to each period (26 + 12 and 9 + 4)
  // before subtracting the same one.
  const std::vector<WarmUpCase> cases = {
      {{"MacdIndicator", {U(3), U(5), U(2)}}, 6},
      {{"MacdIndicator", {U(12), U(26), U(9)}}, 34},
      {{"Macd", {U(12), U(26), U(9)}}, 34},
      {{"MacdFix", {U(9)}}, 34},
      {{"MacdFix", {U(1)}}, 26},
      {{"ZeroLagMacd", {U(2), U(4), U(3)}}, 8},
      {{"ZeroLagMacd", {U(12), U(26), U(9)}}, (26 + 12) + (9 + 4) - 1},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
    auto a = make(c.built);
    ASSERT_TRUE(a) << c.built.name;
    // No value has been produced yet, so nothing is held.
    EXPECT_TRUE((*a)->outputs().empty()) << c.built.name;
  }
}

// The MACD line of two seeded averages, its signal, and the histogram; the
// held list is replaced on each value and kept between values.
TEST(MacdIndicator, FollowsItsSeededAverages) {
  struct Case {
    Built b;
    SeededEma fast, slow, signal;
  };
  // The MacdFix reference uses fixed weights 0.15 and 0.85 for 12 and 0.075 and 0.925 for 26
  // instead of the weights a SeededEma derives from those periods.
  const std::vector<Case> cases = {
      {{"MacdIndicator", {U(3), U(5), U(2)}}, SeededEma(3), SeededEma(5), SeededEma(2)},
      {{"MacdFix", {U(9)}}, SeededEma(12, 0.15, 0.85), SeededEma(26, 0.075, 0.925), SeededEma(9)},
  };
  const Candles cs = rough_candles(80);
  for (auto c : cases) {
    auto a = make(c.b);
    ASSERT_TRUE(a);
    const auto steps = run(**a, cs);
    // Carries the expected held list across steps without a value, matching an adapter that keeps
    // its outputs between values.
    Outputs last;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const auto f = c.fast.update(cs[i].close);
      const auto s = c.slow.update(cs[i].close);
      Opt want;
      // The signal average sees a MACD line only once both averages have values, so its own
      // warm-up starts late.
      if (f && s) {
        const double macd = *f - *s;
        if (const auto sig = c.signal.update(macd)) {
          want = macd;
          last = macd_held(macd, *sig);
        }
      }
      EXPECT_TRUE(same(steps[i].value, want)) << c.b.name << " close " << i;
      EXPECT_TRUE(same_outputs(steps[i].outputs, last)) << c.b.name << " close " << i;
    }
  }
  // MacdIndicator 3, 5, 2: the 5th close forms the line but no signal yet.
  auto a = make({"MacdIndicator", {U(3), U(5), U(2)}});
  ASSERT_TRUE(a);
  const Values v = values_of(run(**a, rough_candles(6)));
  // Index 4, the fifth close, forms the first line; a signal of 2 needs the second line at index
  // 5.
  EXPECT_FALSE(v[4]);
  EXPECT_TRUE(v[5]);
}

TEST(MacdFix, DiffersFromTheComputedWeightsAfterTheSeeds) {
  auto fix = make({"MacdFix", {U(9)}});
  auto plain = make({"MacdIndicator", {U(12), U(26), U(9)}});
  ASSERT_TRUE(fix && plain);
  const Candles cs = rough_candles(60);
  const Values a = values_of(run(**fix, cs));
  const Values b = values_of(run(**plain, cs));
  // Index 33, the 34th close, is the first value of both forms.
  ASSERT_TRUE(a[33] && b[33]);
  // From that first value on, every value differs from the form using the weights derived from 12
  // and 26.
  for (std::size_t i = 33; i < cs.size(); ++i) EXPECT_NE(*a[i], *b[i]) << i;
}

TEST(ZeroLagMacd, SignalIsItselfAZeroLagAverage) {
  const Candles cs = rough_candles(60);
  auto a = make({"ZeroLagMacd", {U(2), U(4), U(3)}});
  ASSERT_TRUE(a);
  auto fast = Zlema::create(2);
  auto slow = Zlema::create(4);
  auto signal = Zlema::create(3);
  ASSERT_TRUE(fast && slow && signal);
  const auto steps = run(**a, cs);
  Outputs last;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const auto f = fast->update(cs[i].close);
    const auto s = slow->update(cs[i].close);
    Opt want;
    if (f && s) {
      const double macd = *f - *s;
      if (const auto sig = signal->update(macd)) {
        want = macd;
        last = macd_held(macd, *sig);
      }
    }
    EXPECT_TRUE(same(steps[i].value, want)) << i;
    EXPECT_TRUE(same_outputs(steps[i].outputs, last)) << i;
  }
  // Warm-up 8: index 6, the seventh close, still has no value, and index 7 has the first.
  EXPECT_FALSE(steps[6].value);
  EXPECT_TRUE(steps[7].value);
}

}  // namespace macd_test
}  // namespace velmor::indicators
