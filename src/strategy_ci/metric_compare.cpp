/*
 * Checks a run's metric against its expectation under a tolerance found by the metric's path.
 * ToleranceIndex hashes each key once into exact_, and the part before "[*]" into patterns_.
 * resolve walks a path once, extending a running prefix hash so that each prefix ending before a
 * "[" can be looked up. compare_metric and passes settle both values with round8_settled before
 * compare_settled measures their difference.
 */
#include "strategy_ci/metric_compare.hpp"

#include <algorithm>
#include <cmath>

#include "core/prefix_hash.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {

double round8_settled(double x) {
  // Settles within a step or two in practice; the bound only guards the loop.
  for (int i = 0; i < 64; ++i) {
    const double r = round8(x);
    // NaN never equals itself, so without the isnan test a NaN would run through all 64 passes.
    if (r == x || std::isnan(r)) return r;
    x = r;
  }
  return x;
}

ToleranceIndex::ToleranceIndex(const ToleranceMap& tolerances) {
  exact_.reserve(tolerances.size());
  for (const auto& [key, tolerance] : tolerances) {
    // True for a NaN value as well as a negative one, and it stays true once set.
    negative_ = negative_ || !(tolerance.value >= 0);
    const std::uint64_t h = core::prefix_hash(key);
    // Entries share a bucket only by hash; find compares the text, so a collision cannot merge two
    // keys. The first entry for a text is kept.
    if (find(exact_, h, key) == nullptr) exact_.emplace(h, Entry{key, &tolerance});
    if (key == "*") {
      if (star_ == nullptr) star_ = &tolerance;
      continue;
    }
    // Only the first "[*]" splits the key, and only the part before it is stored: "trades[*].pnl"
    // registers the prefix "trades".
    const std::size_t at = key.find("[*]");
    if (at == std::string::npos) continue;
    const std::string_view prefix = std::string_view(key).substr(0, at);
    const std::uint64_t ph = core::prefix_hash(prefix);
    if (find(patterns_, ph, prefix) == nullptr) patterns_.emplace(ph, Entry{prefix, &tolerance});
  }
}

const Tolerance* ToleranceIndex::find(const std::unordered_multimap<std::uint64_t, Entry>& map, std::uint64_t hash,
                                      std::string_view text) {
  // Hash equality only narrows the search; the text comparison decides.
  const auto [first, last] = map.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second.key == text) return it->second.tolerance;
  return nullptr;
}

Tolerance ToleranceIndex::resolve(std::string_view path) const {
  // A pattern applies to its prefix itself and to paths going on with "[";
  // later (longer) prefixes win.
  const Tolerance* best = nullptr;
  std::uint64_t h = core::PREFIX_HASH_START;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '[' && !patterns_.empty()) {
      // Here h covers path[0, i): for "trades[3].pnl" it is checked at i = 6 as the hash of
      // "trades". Longer prefixes are met later and replace best.
      if (const Tolerance* t = find(patterns_, h, path.substr(0, i))) best = t;
    }
    h = core::prefix_hash_step(h, path[i]);
  }
  // An exact key wins over any pattern. The path itself may also equal a pattern's prefix, the
  // longest candidate of all.
  if (const Tolerance* t = find(exact_, h, path)) return *t;
  if (const Tolerance* t = find(patterns_, h, path)) best = t;
  if (best != nullptr) return *best;
  if (star_ != nullptr) return *star_;
  return {Tolerance::Kind::Abs, 0.0};
}

Tolerance resolve_tolerance(const ToleranceMap& tolerances, std::string_view path) {
  return ToleranceIndex(tolerances).resolve(path);
}

namespace {

// compare_metric on values already settled.
bool compare_settled(double e, double a, const Tolerance& tolerance) {
  if (std::isnan(e) || std::isnan(a)) return false;
  const double d = a - e;
  if (std::isnan(d)) return true;  // two infinities of the same sign
  double t = tolerance.value;
  // Rel scales by the larger magnitude, never below 1: e = 200, a = 202, value 0.01 gives t = 2.02
  // ≥ 2, a pass. Below magnitude 1 it acts as an absolute tolerance.
  if (tolerance.kind == Tolerance::Kind::Rel) t = tolerance.value * std::max({std::fabs(e), std::fabs(a), 1.0});
  // A negative or NaN t fails every pair, even one whose difference is zero.
  return t >= std::fabs(d);
}

}  // namespace

bool compare_metric(double expected, double actual, const Tolerance& tolerance) {
  return compare_settled(round8_settled(expected), round8_settled(actual), tolerance);
}

bool ToleranceIndex::passes(double expected, double actual, std::string_view path) const {
  const double e = round8_settled(expected);
  const double a = round8_settled(actual);
  // Equal finite values differ by zero; equal infinities pass anyway.
  if (e == a && !negative_) return true;
  return compare_settled(e, a, resolve(path));
}

}  // namespace velmor::strategy_ci
