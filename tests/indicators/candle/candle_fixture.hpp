#pragma once
// Helpers for the candle-fed and multi-output type tests: irregular valid
// candles, feeding them through an adapter, and the bad candles the
// conformance suite splices in.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators::testing {

using Candles = std::vector<core::Candle>;
using Outputs = std::vector<core::Output>;

// Valid candles with irregular ranges, gaps and volumes (a few zero).
inline Candles rough_candles(std::size_t len, double base = 100.0) {
  Candles out;
  std::uint64_t s = 0x5bd1e995u;
  auto next = [&s] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s >> 11) * 0x1p-53;
  };
  double close = base;
  for (std::size_t i = 0; i < len; ++i) {
    const double open = close + (next() - 0.5) * 2.0;
    close = open + (next() - 0.5) * 3.0 + std::sin(static_cast<double>(i) * 0.21);
    const double high = std::max(open, close) + next() * 1.5;
    const double low = std::min(open, close) - next() * 1.5;
    const double volume = i % 11 == 4 ? 0.0 : std::floor(next() * 5000.0) + 0.25;
    out.push_back({static_cast<std::int64_t>(i) * 60'000, open, high, low, close, volume});
  }
  return out;
}

inline core::BarContext context_of(const core::Candle& c) {
  return {std::nullopt, std::nullopt, c, {}, nullptr, nullptr};
}

struct Step {
  Opt value;
  Outputs outputs;
};

inline std::vector<Step> run(core::IndicatorAdapter& a, const Candles& candles) {
  std::vector<Step> out;
  for (const auto& c : candles) {
    Step s{a.update(context_of(c)), {}};
    s.outputs.assign(a.outputs().begin(), a.outputs().end());
    out.push_back(std::move(s));
  }
  return out;
}

inline Values values_of(const std::vector<Step>& steps) {
  Values v;
  for (const auto& s : steps) v.push_back(s.value);
  return v;
}

inline bool same_outputs(const Outputs& a, const Outputs& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].first != b[i].first) return false;
    if (std::bit_cast<std::uint64_t>(a[i].second) != std::bit_cast<std::uint64_t>(b[i].second)) return false;
  }
  return true;
}

// The type over candles that hold bars far out of scale and over their twin,
// where those bars are at an ordinary price. From candle `from` on, the value
// and each output are present where the twin's are and within 1e-9 of them,
// relative to the larger magnitude (absolute below 1).
struct Twin {
  Built built;
  Candles bad;
  Candles twin;
  std::size_t from;
};

// Where a twin check can start: the last bad candle's terms have left a
// window of n, and the recount one window later has dropped what it held.
inline std::size_t settled(std::size_t last_bad, std::uint64_t n) { return last_bad + 2 * n + 1; }

inline bool near_twin(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

inline void expect_twin(const Twin& c) {
  auto bad = make(c.built);
  auto twin = make(c.built);
  ASSERT_TRUE(bad && twin) << c.built.name;
  ASSERT_EQ(c.bad.size(), c.twin.size());
  ASSERT_LT(c.from, c.bad.size());
  const auto got = run(**bad, c.bad);
  const auto want = run(**twin, c.twin);
  for (std::size_t i = c.from; i < got.size(); ++i) {
    ASSERT_EQ(got[i].value.has_value(), want[i].value.has_value()) << c.built.name << " at candle " << i;
    if (got[i].value) {
      ASSERT_TRUE(near_twin(*got[i].value, *want[i].value))
          << c.built.name << " at candle " << i << ": " << *got[i].value << " against " << *want[i].value;
    }
    ASSERT_EQ(got[i].outputs.size(), want[i].outputs.size()) << c.built.name << " at candle " << i;
    for (std::size_t k = 0; k < got[i].outputs.size(); ++k) {
      ASSERT_TRUE(near_twin(got[i].outputs[k].second, want[i].outputs[k].second))
          << c.built.name << "." << got[i].outputs[k].first << " at candle " << i << ": "
          << got[i].outputs[k].second << " against " << want[i].outputs[k].second;
    }
  }
}

// One candle flat at each price.
inline Candles flat_candles(const std::vector<double>& prices) {
  Candles out;
  for (double p : prices) out.push_back({0, p, p, p, p, 1.0});
  return out;
}

// rough_candles with a swing out of scale at candle k: a candle flat at b,
// one flat at -b, then one spanning -b..b around its own open and close.
inline Candles with_swing(Candles c, std::size_t k, double b = 1.7e308) {
  for (std::size_t i = 0; i < 2; ++i) {
    const double x = i == 0 ? b : -b;
    c[k + i] = {c[k + i].time, x, x, x, x, c[k + i].volume};
  }
  c[k + 2].high = b;
  c[k + 2].low = -b;
  return c;
}

// One candle breaking each of the six record rules, derived from a valid one.
inline Candles broken_variants(const core::Candle& c) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Candles v(6, c);
  v[0].high = nan;              // prices finite
  v[1].volume = inf;            // volume finite
  v[2].volume = -1.0;           // volume not negative
  v[3].low = v[3].high + 1.0;   // high below low
  v[4].close = v[4].high + 1.0;  // close above high
  v[5].open = v[5].low - 1.0;   // open below low
  return v;
}

// The close refused in three ways, for the close-fed types.
inline Candles non_finite_closes(const core::Candle& c) {
  Candles v(3, c);
  v[0].close = std::numeric_limits<double>::quiet_NaN();
  v[1].close = std::numeric_limits<double>::infinity();
  v[2].close = -std::numeric_limits<double>::infinity();
  return v;
}

}  // namespace velmor::indicators::testing
