#pragma once
// Helpers for the close-fed family tests: feeding closes through an
// adapter and the table fixtures of worked examples, warm-ups and refusals.
// What every built type must show runs by name in the conformance suite.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "core/indicator.hpp"
#include "indicators/framework/build.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"

namespace velmor::indicators::testing {

// The largest accepted window, and a parameter far beyond it.
inline constexpr std::uint64_t kMax = core::MAX_PERIOD;
inline constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

using Opt = std::optional<double>;
using Values = std::vector<Opt>;
inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// One type by its catalogue name with one parameter list, as a strategy
// declares it. A test-only type outside the catalogue names its builder.
struct Built {
  std::string name;
  std::vector<Param> params;
  Builder direct = nullptr;
};

inline Param U(std::uint64_t n) { return Param::of_count(n); }
inline Param F(double v) { return Param::of_number(v); }

inline double raw_value(const Param& p) {
  switch (p.kind) {
    case 'U': return static_cast<double>(p.count);
    case 'I': return p.i32;
    case 'W': return p.u32;
    default: return p.number;
  }
}

using Made = std::expected<std::unique_ptr<core::IndicatorAdapter>, core::BacktestError>;

// Built as a strategy builds it: by name through the registry, so every
// example also passes through the aliases and the parameter readers.
inline Made make(const Built& b) {
  if (b.direct != nullptr) {
    auto r = b.direct(std::span<const Param>(b.params));
    if (!r) return std::unexpected(core::BacktestError::invalid_params(b.name, r.error().display()));
    return std::move(*r);
  }
  std::vector<double> raw;
  for (const Param& p : b.params) raw.push_back(raw_value(p));
  return registry::build_indicator(b.name, raw);
}

// The type's own checks, which the parameter readers may cover before them
// (a zero count never reaches a type through the registry).
inline BuildResult construct(const Built& b) {
  Builder f = b.direct;
  if (f == nullptr) {
    const registry::CatalogueEntry* e = registry::find_entry(b.name);
    if (e != nullptr && e->route == registry::Route::Alias) e = registry::find_entry(e->target);
    if (e == nullptr) {
      ADD_FAILURE() << "no catalogue row named " << b.name;
      return std::unexpected(core::IndicatorError::invalid_period("no catalogue row"));
    }
    f = e->build->build;
  }
  return f(std::span<const Param>(b.params));
}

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

// Bit-for-bit comparison that also matches NaN with NaN, whatever its sign
// (an expected NaN written as kNan need not carry the processor's).
inline bool same(const Opt& a, const Opt& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a || (std::isnan(*a) && std::isnan(*b))) return true;
  return std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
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
  ASSERT_TRUE(a) << c.built.name << ": " << a.error().display();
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
  ASSERT_TRUE(a) << c.built.name << ": " << a.error().display();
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
  auto a = construct(r.built);
  ASSERT_FALSE(a) << r.built.name;
  EXPECT_EQ(a.error(), r.error) << r.built.name << ": " << a.error().display();
}

}  // namespace velmor::indicators::testing
