/*
 * Runs a built indicator over bars that each carry an optional cross-section, then compares the
 * outputs with expected values bar by bar.
 */
#pragma once
// Feeding cross-sections through an adapter: a bar carries a valid
// cross-section or none (the engine drops invalid ones).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "close_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

using SectionOpt = std::optional<core::CrossSection>;

// Members from (change, volume) pairs.
inline core::CrossSection section(std::initializer_list<std::pair<double, double>> members) {
  // Each member takes its change and volume from the pair, with all four flags false.
  core::CrossSection s;
  for (const auto& [c, v] : members) s.members.push_back({c, v, false, false, false, false});
  return s;
}

inline Values run_sections(const Built& b, const std::vector<SectionOpt>& bars) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  Values out;
  // NaN prices, a high below the low and negative volume make this candle unusable, so matching
  // values rest on the cross-section alone.
  const core::Candle candle{0, kNan, -1.0, 1e300, kNan, -5.0};
  for (const auto& s : bars) {
    // An absent section is passed as a null pointer. A present one is pointed at inside bars,
    // which outlives the update call.
    core::BarContext ctx{std::nullopt, std::nullopt, candle, {}, nullptr, s ? &*s : nullptr};
    out.push_back((*a)->update(ctx));
  }
  return out;
}

inline void expect_sections(const Built& b, const std::vector<SectionOpt>& bars, const Values& want) {
  const Values got = run_sections(b, bars);
  ASSERT_EQ(got.size(), want.size()) << b.name;
  // Size is asserted first so the loop stays in range. Failures name the 1-based bar and show a
  // missing value as -999.
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << b.name << " bar " << i + 1 << " got " << got[i].value_or(-999.0);
}

}  // namespace velmor::indicators::testing
