#pragma once
// Feeding cross-sections through an adapter: a bar carries a valid
// cross-section or none (the engine drops invalid ones).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/feed_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

using SectionOpt = std::optional<core::CrossSection>;

// Members from (change, volume) pairs.
inline core::CrossSection section(std::initializer_list<std::pair<double, double>> members) {
  core::CrossSection s;
  for (const auto& [c, v] : members) s.members.push_back({c, v, false, false, false, false});
  return s;
}

inline Values run_sections(const Built& b, const std::vector<SectionOpt>& bars) {
  return run_feed(b, bars, [](const SectionOpt& s) {
    return core::BarContext{std::nullopt, std::nullopt, nonsense_candle(), {}, nullptr, s ? &*s : nullptr};
  });
}

inline void expect_sections(const Built& b, const std::vector<SectionOpt>& bars, const Values& want) {
  expect_same_values(b, run_sections(b, bars), want);
}

}  // namespace velmor::indicators::testing
