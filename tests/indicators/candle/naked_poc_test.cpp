#include "indicators/candle/naked_poc.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/numeric.hpp"
#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators {
namespace naked_poc_test {

using namespace testing;
using Error = core::IndicatorError;

Built poc(std::uint64_t period, std::uint64_t bins) { return {"NakedPoc", {U(period), U(bins)}}; }

// A candle opening at its close, from its low, high and close.
core::Candle bar(double low, double high, double close, double volume = 1.0) {
  return {0, close, high, low, close, volume};
}

TEST(NakedPoc, ConstructionChecksInOrder) {
  constexpr std::uint64_t k14 = std::uint64_t{1} << 14;
  const std::vector<Refusal> cases = {
      {poc(0, 5), Error::period_zero()},          {poc(5, 0), Error::period_zero()},
      {poc(kHuge, 0), Error::period_zero()},      {poc(kMax + 1, 1), Error::max_period()},
      {poc(1, kMax + 1), Error::max_period()},    {poc(k14, k14 + 1), Error::max_period()},
      {poc(kMax, 17), Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
  for (const auto& c : std::vector<WarmUpCase>{{poc(1, 1), 1}, {poc(k14, k14), k14}, {poc(kMax, 16), kMax}})
    expect_warm_up(c);
}

// Nothing is taken when the state is built: the block window grows with
// its candles, and the bins come once, with the first completed block.
TEST(NakedPoc, BinsTakenWithTheFirstBlock) {
  auto p = NakedPoc::create(2, 1000);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->allocated(), 0U);
  EXPECT_FALSE(p->update(bar(10, 12, 11)));
  EXPECT_LT(p->allocated(), 1000U);
  EXPECT_TRUE(p->update(bar(11, 14, 12)));
  const std::size_t taken = p->allocated();
  EXPECT_GE(taken, 1000U);
  // Later blocks reuse them (and the first chunk of level nodes).
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(p->update(bar(20 + i, 22 + i, 21 + i)));
  EXPECT_EQ(p->allocated(), taken);
  auto q = NakedPoc::create(kMax, 16);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->allocated(), 0U);
  constexpr std::uint64_t k24 = std::uint64_t{1} << 24;
  auto r = NakedPoc::create(1, k24);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->allocated(), 0U);
}

TEST(NakedPoc, PointsOfControl) {
  struct Case {
    Built built;
    Candles candles;
    double want;  // the value on the last candle, its block's only level
    const char* what;
  };
  const std::vector<Case> cases = {
      {poc(2, 1), {bar(10, 12, 11), bar(11, 14, 12)}, 10.0 + 4.0 * 0.5, "one bin: the middle of the range"},
      {poc(3, 10), {bar(7, 7, 7), bar(7, 7, 7), bar(7, 7, 7)}, 7.0, "no range: the block's price"},
      {poc(1, 4), {bar(10, 14, 12)}, 10.5, "one candle over every bin: the first bin's centre"},
      {poc(2, 4), {bar(10, 11, 10.5, 100), bar(10, 18, 12, 0)}, 11.0, "a zero-volume candle widens the range"},
      {poc(2, 4), {bar(16, 18, 17, 100), bar(10, 18, 17, 0)}, 17.0, "the high's bin capped at the last"},
      {poc(2, 4), {bar(16, 18, 17, 0), bar(10, 18, 17, 0)}, 11.0, "no volume: bin 0"},
      {poc(2, 4), {bar(10, 18, 15, 8), bar(14, 16, 15, 3)}, 15.0, "shares 2, 2, 3.5, 3.5: the lower heaviest"},
      {poc(2, 3), {bar(0, 0.3, 0.1), bar(0.1, 0.2, 0.1, 5)}, (1.0 + 0.5) * (0.3 / 3.0) + 0.0, "width 0.1"},
  };
  for (const auto& c : cases) {
    const Values v = values_through(c.built, c.candles);
    ASSERT_TRUE(v.back().has_value()) << c.what;
    EXPECT_TRUE(same(v.back(), c.want)) << c.what << ": got " << *v.back();
  }
}

// Levels taken out by ranges that touch them, ties won by the older level,
// and the close once no level is left.
TEST(NakedPoc, NakedLevelsOverBlocks) {
  const Candles older_below = {bar(10, 12, 11),     bar(10, 12, 11),   bar(14, 16, 15), bar(14, 16, 15),
                               bar(12.5, 13.5, 13), bar(10.5, 11.5, 11), bar(11.5, 15.5, 14), bar(20, 21, 20.5)};
  expect_same_values(values_through(poc(2, 1), older_below),
                     {std::nullopt, 11.0, 11.0, 15.0, 11.0, 12.0, 14.0, 16.25}, "older level below");
  const Candles older_above = {bar(14, 16, 15), bar(14, 16, 15), bar(10, 12, 11), bar(10, 12, 11),
                               bar(12.5, 13.5, 13)};
  expect_same_values(values_through(poc(2, 1), older_above), {std::nullopt, 15.0, 15.0, 11.0, 15.0},
                     "older level above");
  // A level made on a bar survives that bar's range; a range ending
  // exactly on a level takes it away.
  expect_same_values(
      values_through(poc(1, 4), {bar(10, 14, 12), bar(20, 22, 21), bar(10, 10.5, 10.2)}),
      {10.5, 20.25, 10.0 + 0.125 * 0.5}, "period 1");
}

// Distinct prices that rounding puts at the same distance from a far
// close: the older level wins, whatever the prices' order.
TEST(NakedPoc, RoundingTiesGoToTheOlderLevel) {
  const double a = 1.0 + 0x1p-52;
  const double b = 1.0;
  for (double far : {-1e10, 1e10}) {
    ASSERT_EQ(std::fabs(a - far), std::fabs(b - far));
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
      const Candles cs = {bar(first, first, first), bar(first, first, first), bar(second, second, second),
                          bar(second, second, second), bar(far, far, far)};
      const Values v = values_through(poc(2, 1), cs);
      EXPECT_TRUE(same(v.back(), first)) << far << " " << first;
    }
  }
}

// Equal prices form one group whose oldest level speaks for it: against a
// level at the same distance on the other side, and between -0 and +0.
TEST(NakedPoc, OldestOfEqualPricesCounts) {
  const auto flat_at = [](double p) { return bar(p, p, p); };
  // Levels 1 (oldest), 3, 1 (newest); a close of 2 is 1 from each.
  const Candles around_two = {flat_at(0), flat_at(2), flat_at(3), flat_at(3), flat_at(0), flat_at(2), flat_at(2)};
  EXPECT_TRUE(same(values_through(poc(2, 1), around_two).back(), 1.0));
  const Candles mirrored = {flat_at(4), flat_at(2), flat_at(1), flat_at(1), flat_at(4), flat_at(2), flat_at(2)};
  EXPECT_TRUE(same(values_through(poc(2, 1), mirrored).back(), 3.0));
  // -0 first, then +0 from the block -1, 1 (which does not touch it).
  const Candles zeros = {flat_at(-0.0), flat_at(-0.0), flat_at(-1), flat_at(1), flat_at(5)};
  EXPECT_TRUE(same(values_through(poc(2, 1), zeros).back(), -0.0));
}

// The levels as written: a list in creation order, scanned every bar.
class ScannedPoc {
 public:
  ScannedPoc(std::size_t period, std::size_t bins) : period_(period), bins_(bins) {}

  Opt update(const core::Candle& c) {
    std::vector<double> kept;
    for (double l : levels_)
      if (!(c.low <= l && l <= c.high)) kept.push_back(l);
    levels_ = kept;
    last_close_ = c.close;
    window_.push_back(c);
    if (window_.size() == period_) {
      levels_.push_back(point_of_control());
      window_.clear();
      has_level_ = true;
    }
    if (!has_level_) return std::nullopt;
    if (levels_.empty()) return last_close_;
    double best = levels_[0];
    double best_distance = std::fabs(best - last_close_);
    for (double l : levels_) {
      const double d = std::fabs(l - last_close_);
      if (d < best_distance) {
        best = l;
        best_distance = d;
      }
    }
    return best;
  }

 private:
  double point_of_control() const {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const auto& c : window_) {
      if (c.low < lo) lo = c.low;
      if (c.high > hi) hi = c.high;
    }
    const double range = hi - lo;
    if (range <= 0.0) return lo;
    const double w = range / static_cast<double>(bins_);
    std::vector<double> volume(bins_, 0.0);
    const auto bin = [&](double price) {
      const auto i = core::saturating_cast<std::uint64_t>(std::floor((price - lo) / w));
      return i > bins_ - 1 ? bins_ - 1 : static_cast<std::size_t>(i);
    };
    for (const auto& c : window_) {
      if (c.volume == 0.0) continue;
      const std::size_t first = bin(c.low);
      const std::size_t last = bin(c.high);
      const double share = c.volume / static_cast<double>(last - first + 1);
      for (std::size_t i = first; i <= last; ++i) volume[i] += share;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < bins_; ++i)
      if (volume[i] > volume[best]) best = i;
    return lo + w * (static_cast<double>(best) + 0.5);
  }

  std::size_t period_;
  std::size_t bins_;
  Candles window_;
  std::vector<double> levels_;
  double last_close_ = 0.0;
  bool has_level_ = false;
};

void expect_same_as_scan(const Candles& cs, std::size_t period, std::size_t bins, const std::string& what) {
  ScannedPoc scan(period, bins);
  Values want;
  for (const auto& c : cs) want.push_back(scan.update(c));
  expect_same_values(values_through(poc(period, bins), cs), want, what);
}

// Candles built from a few prices, some far apart and some one ulp apart,
// +0 and -0 among them: equal levels, touching ranges and equal distances
// are common.
Candles palette_candles(std::size_t len, std::uint64_t seed) {
  const double prices[] = {-1e10, -3.0, -0.0, 0.0, 1.0, 1.0 + 0x1p-52, 1.0 + 0x1p-51, 1.5, 2.0, 3.0, 1e10};
  constexpr std::size_t kPrices = sizeof prices / sizeof prices[0];
  const double volumes[] = {0.0, 1.0, 2.5, 7.0};
  std::uint64_t s = seed;
  const auto pick = [&s](std::size_t n) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((s >> 33) % n);
  };
  Candles out;
  for (std::size_t i = 0; i < len; ++i) {
    std::size_t lo = pick(kPrices);
    std::size_t hi = pick(3) == 0 ? lo : pick(kPrices);
    if (hi < lo) std::swap(lo, hi);
    // Mostly narrow bars, so levels live for a while.
    if (hi > lo + 2) hi = lo + pick(3);
    const double close = prices[lo + pick(hi - lo + 1)];
    out.push_back({static_cast<std::int64_t>(i), close, prices[hi], prices[lo], close, volumes[pick(4)]});
  }
  return out;
}

TEST(NakedPoc, SameAsTheScanOfTheLevels) {
  const Candles rough = rough_candles(3000);
  for (const auto& [p, b] : std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {1, 50}, {2, 3}, {5, 50}, {13, 7}})
    expect_same_as_scan(rough, p, b, "rough " + std::to_string(p) + "/" + std::to_string(b));
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    const Candles pal = palette_candles(4000, seed);
    for (const auto& [p, b] : std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {1, 4}, {2, 1}, {3, 5}})
      expect_same_as_scan(pal, p, b, "palette " + std::to_string(seed) + " " + std::to_string(p) + "/" + std::to_string(b));
  }
}

}  // namespace
}  // namespace velmor::indicators
