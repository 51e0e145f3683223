#pragma once
// Comparing one metric of a run with its expectation.
//
//   const Tolerance& t = resolve_tolerance(test.tolerances, "trades[3].pnl");
//   compare_metric(expected, actual, t);   // true: within tolerance
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "strategy_ci/tolerance_spec.hpp"

namespace velmor::strategy_ci {

// round8 applied until the value stops changing. round8 is not idempotent
// (round8(40119084.356920905) rounds again to a different value), and a
// blessed expectation has already been rounded once: comparing the settled
// values of both sides makes a fresh blessing pass against its own run.
double round8_settled(double x);

// The exact key, else the "[*]" key with the longest matching prefix (first
// in key order on a tie), else "*", else Abs 0.
//
//   ToleranceIndex index(test.tolerances);   // once per comparison
//   index.resolve("trades[3].pnl");           // costs the path's length
//
// The keys are hashed once; a path's candidate prefixes (the path itself and
// the parts before each "[") are hashed in one pass over it. The map must
// outlive the index.
class ToleranceIndex {
 public:
  explicit ToleranceIndex(const ToleranceMap& tolerances);
  Tolerance resolve(std::string_view path) const;
  // compare_metric with the tolerance at path, looked up only when the
  // rounded values differ: equal ones pass under any tolerance that is not
  // negative.
  bool passes(double expected, double actual, std::string_view path) const;

 private:
  struct Entry {
    std::string_view key;  // the whole key, or a pattern's prefix
    const Tolerance* tolerance;
  };
  static const Tolerance* find(const std::unordered_multimap<std::uint64_t, Entry>& map, std::uint64_t hash,
                               std::string_view text);

  std::unordered_multimap<std::uint64_t, Entry> exact_;
  std::unordered_multimap<std::uint64_t, Entry> patterns_;  // one per prefix, the first in key order
  const Tolerance* star_ = nullptr;
  bool negative_ = false;  // some tolerance's value is below zero (or NaN)
};

// One lookup without an index.
Tolerance resolve_tolerance(const ToleranceMap& tolerances, std::string_view path);

// Pass when the tolerance covers the difference of the rounded values; a
// NaN on either side fails, two equal infinities pass.
bool compare_metric(double expected, double actual, const Tolerance& tolerance);

}  // namespace velmor::strategy_ci
