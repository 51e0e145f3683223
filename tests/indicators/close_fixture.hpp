#pragma once
// Helpers for the close-fed family tests: feeding closes through an
// adapter, and the checks every close-fed type must pass.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/build.hpp"

namespace velmor::indicators::testing {

// The largest accepted window, and a parameter far beyond it.
inline constexpr std::uint64_t kMax = core::MAX_PERIOD;
inline constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

using Opt = std::optional<double>;
using Values = std::vector<Opt>;
inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// One type with one parameter list, as the factory would pass it.
struct Built {
  std::string name;
  Builder build;
  std::vector<Param> params;
};

inline Param U(std::uint64_t n) { return Param::of_count(n); }
inline Param F(double v) { return Param::of_number(v); }

inline BuildResult make(const Built& b) { return b.build(std::span<const Param>(b.params)); }

inline Values feed(core::IndicatorAdapter& a, const std::vector<double>& closes) {
  Values out;
  for (double c : closes) {
    // Only the close is read; the other fields are nonsense on purpose.
    core::Candle candle{0, kNan, -1.0, 1e300, c, -5.0};
    core::BarContext ctx{std::nullopt, std::nullopt, candle, {}, nullptr, nullptr};
    out.push_back(a.update(ctx));
  }
  return out;
}

// Bit-for-bit comparison that also matches NaN with NaN.
inline bool same(const Opt& a, const Opt& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

// A positive, irregular series without repeated closes.
inline std::vector<double> wavy(std::size_t len, double base = 100.0) {
  std::vector<double> xs;
  std::uint64_t s = 20261214;
  for (std::size_t i = 0; i < len; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(s >> 11) * 0x1p-53;
    xs.push_back(base + 5.0 * std::sin(static_cast<double>(i) * 0.37) + u);
  }
  return xs;
}

// The first value comes with the warm_up()-th close, then one every close.
inline void expect_first_value_at_warm_up(const Built& b, std::size_t len = 120) {
  auto a = make(b);
  ASSERT_TRUE(a) << b.name;
  const std::uint64_t w = (*a)->warm_up();
  ASSERT_GE(w, 1u) << b.name;
  ASSERT_LT(w, len) << b.name;
  const Values v = feed(**a, wavy(len));
  for (std::size_t i = 0; i < v.size(); ++i)
    EXPECT_EQ(v[i].has_value(), i + 1 >= w) << b.name << " close " << i + 1 << ", warm-up " << w;
  EXPECT_TRUE((*a)->outputs().empty()) << b.name;
}

// NaN and infinite closes give nothing and leave the state as it was: the
// values at the finite closes are those of the clean series, bit for bit.
inline void expect_non_finite_skipped(const Built& b, std::size_t len = 120) {
  const std::vector<double> clean = wavy(len);
  std::vector<double> dirty;
  std::vector<bool> is_clean;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (i % 3 == 0) {
      dirty.push_back(kNan);
      is_clean.push_back(false);
    }
    if (i % 7 == 2) {
      dirty.push_back(i % 2 ? kInf : -kInf);
      is_clean.push_back(false);
    }
    dirty.push_back(clean[i]);
    is_clean.push_back(true);
  }
  auto a = make(b);
  auto c = make(b);
  ASSERT_TRUE(a && c) << b.name;
  const Values want = feed(**a, clean);
  const Values got = feed(**c, dirty);
  std::size_t k = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (!is_clean[i]) {
      EXPECT_FALSE(got[i].has_value()) << b.name << " at " << i;
      continue;
    }
    EXPECT_TRUE(same(got[i], want[k])) << b.name << " clean close " << k;
    ++k;
  }
}

// A bare core (no adapter) stepped through xs: one answer per input.
template <class Core>
Values step_all(Core& core, const std::vector<double>& xs) {
  Values out;
  for (double x : xs) out.push_back(core.update(x));
  return out;
}

// A type with its declared warm-up.
struct WarmUpCase {
  Built built;
  std::uint64_t warm_up;
};

inline void expect_warm_up(const WarmUpCase& c) {
  auto a = make(c.built);
  ASSERT_TRUE(a) << c.built.name;
  EXPECT_EQ((*a)->warm_up(), c.warm_up) << c.built.name;
}

// Closes in, values out through the adapter, bit for bit.
struct Example {
  Built built;
  std::vector<double> closes;
  Values want;
};

inline void expect_values(const Example& c) {
  auto a = make(c.built);
  ASSERT_TRUE(a) << c.built.name;
  const Values got = feed(**a, c.closes);
  ASSERT_EQ(got.size(), c.want.size()) << c.built.name;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], c.want[i])) << c.built.name << " close " << i + 1 << " got " << got[i].value_or(-999.0);
}

// A construction expected to fail with exactly this error.
struct Refusal {
  Built built;
  core::IndicatorError error;
};

inline void expect_refused(const Refusal& r) {
  auto a = make(r.built);
  ASSERT_FALSE(a) << r.built.name;
  EXPECT_EQ(a.error(), r.error) << r.built.name << ": " << a.error().display();
}

}  // namespace velmor::indicators::testing
