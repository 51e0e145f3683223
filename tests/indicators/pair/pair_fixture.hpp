#pragma once
// Feeding (close, reference) pairs through a pair type's adapter; a missing
// reference is std::nullopt.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

struct PairIn {
  double close;
  std::optional<double> reference;
  // The whole candle, when more than its close matters; else one flat at
  // the close with volume 1.
  std::optional<core::Candle> candle = std::nullopt;
};

// A bar with this candle as it came, closing at its close.
inline PairIn pair_with_candle(const core::Candle& c, std::optional<double> reference) {
  return {c.close, reference, c};
}

inline Values feed_pairs(core::IndicatorAdapter& a, const std::vector<PairIn>& bars) {
  Values out;
  for (const PairIn& p : bars) {
    const core::Candle candle = p.candle.value_or(core::Candle{0, p.close, p.close, p.close, p.close, 1.0});
    const core::BarContext ctx{p.reference, std::nullopt, candle, {}, nullptr, nullptr};
    out.push_back(a.update(ctx));
  }
  return out;
}

// The held output list after each pair.
inline std::vector<std::vector<core::Output>> feed_pairs_outputs(core::IndicatorAdapter& a,
                                                                 const std::vector<PairIn>& bars) {
  std::vector<std::vector<core::Output>> out;
  for (const PairIn& p : bars) {
    feed_pairs(a, {p});
    const auto held = a.outputs();
    out.emplace_back(held.begin(), held.end());
  }
  return out;
}

// The output list a multi-output pair type holds after the last of the
// pairs: these names and values, bit for bit.
inline void expect_pair_outputs(core::IndicatorAdapter& a, const std::string& name, const std::vector<PairIn>& bars,
                                const std::vector<core::Output>& want) {
  const auto got = feed_pairs_outputs(a, bars).back();
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first) << name;
    EXPECT_TRUE(same(got[i].second, want[i].second)) << name << " " << want[i].first << " got " << got[i].second;
  }
}

inline void expect_pair_outputs(const Built& b, const std::vector<PairIn>& bars,
                                const std::vector<core::Output>& want) {
  auto a = make(b);
  ASSERT_TRUE(a) << b.name << ": " << a.error().display();
  expect_pair_outputs(**a, b.name, bars, want);
}

// Pairs in, values out, bit for bit.
struct PairExample {
  Built built;
  std::vector<PairIn> bars;
  Values want;
};

inline void expect_pair_values(const PairExample& c) {
  auto a = make(c.built);
  ASSERT_TRUE(a) << c.built.name << ": " << a.error().display();
  const Values got = feed_pairs(**a, c.bars);
  ASSERT_EQ(got.size(), c.want.size()) << c.built.name;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], c.want[i])) << c.built.name << " bar " << i + 1 << " got " << got[i].value_or(-999.0);
}

// Refused bars (no reference, or a guard failure) give None and leave the
// values after them as if they had never come.
inline void expect_refused_bars_leave_no_trace(const Built& b, const std::vector<PairIn>& clean,
                                                const std::vector<PairIn>& refused) {
  auto ref = make(b);
  auto dirty = make(b);
  ASSERT_TRUE(ref && dirty) << b.name << ": " << (ref ? dirty.error() : ref.error()).display();
  const Values want = feed_pairs(**ref, clean);
  for (std::size_t i = 0; i < clean.size(); ++i) {
    for (const PairIn& r : refused) EXPECT_FALSE(feed_pairs(**dirty, {r})[0]) << b.name << " refused at " << i;
    const Values got = feed_pairs(**dirty, {clean[i]});
    EXPECT_TRUE(same(got[0], want[i])) << b.name << " bar " << i;
  }
}

// Spreads as pairs: x = 100 + s against a reference held at 100, exact for
// small integers.
inline std::vector<PairIn> spread_pairs(const std::vector<double>& spreads) {
  std::vector<PairIn> out;
  for (double s : spreads) out.push_back({100.0 + s, 100.0});
  return out;
}

inline std::vector<PairIn> zip_pairs(const std::vector<double>& xs, const std::vector<double>& ys) {
  std::vector<PairIn> out;
  for (std::size_t i = 0; i < xs.size(); ++i) out.push_back({xs[i], ys[i]});
  return out;
}

// Nothing for the first warm_up - 1 bars, then these values.
inline Values after_warm_up(std::size_t warm_up, const Values& values) {
  Values out(warm_up - 1, std::nullopt);
  out.insert(out.end(), values.begin(), values.end());
  return out;
}

// The first n of twelve small pairs, exact in binary, that the regression
// types' worked examples share.
inline std::vector<PairIn> worked_pairs(std::size_t n = 12) {
  static const std::vector<PairIn> all{{10, 5}, {12, 6},   {11, 5.5}, {15, 7}, {14, 7.5}, {13, 6},
                                       {16, 8}, {12, 6.5}, {17, 9},   {15, 7}, {14, 7.5}, {18, 8.5}};
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)};
}

// A pair series with no repeated values in either leg.
inline std::vector<PairIn> wavy_pairs(std::size_t len) {
  const auto xs = wavy(len, 100.0);
  const auto ys = wavy(len + 7, 50.0);
  std::vector<PairIn> out;
  for (std::size_t i = 0; i < len; ++i) out.push_back({xs[i], ys[i + 7]});
  return out;
}

}  // namespace velmor::indicators::testing
