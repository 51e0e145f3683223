#include "strategy_ci/metric_compare.hpp"

#include <algorithm>
#include <cmath>

#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {

double round8_settled(double x) {
  // Settles within a step or two in practice; the bound only guards the loop.
  for (int i = 0; i < 64; ++i) {
    const double r = round8(x);
    if (r == x || std::isnan(r)) return r;
    x = r;
  }
  return x;
}

Tolerance resolve_tolerance(const ToleranceMap& tolerances, std::string_view path) {
  const Tolerance* star = nullptr;
  const Tolerance* best = nullptr;
  std::size_t best_len = 0;
  for (const auto& [key, tolerance] : tolerances) {
    if (key == path) return tolerance;
    if (key == "*") {
      star = &tolerance;
      continue;
    }
    const std::size_t at = key.find("[*]");
    if (at == std::string::npos) continue;
    const std::string_view prefix = std::string_view(key).substr(0, at);
    const bool applies = path == prefix || (path.starts_with(prefix) && path.size() > at && path[at] == '[');
    if (applies && (best == nullptr || at > best_len)) {
      best = &tolerance;
      best_len = at;
    }
  }
  if (best != nullptr) return *best;
  if (star != nullptr) return *star;
  return {Tolerance::Kind::Abs, 0.0};
}

bool compare_metric(double expected, double actual, const Tolerance& tolerance) {
  const double e = round8_settled(expected);
  const double a = round8_settled(actual);
  if (std::isnan(e) || std::isnan(a)) return false;
  const double d = a - e;
  if (std::isnan(d)) return true;  // two infinities of the same sign
  double t = tolerance.value;
  if (tolerance.kind == Tolerance::Kind::Rel) t = tolerance.value * std::max({std::fabs(e), std::fabs(a), 1.0});
  return t >= std::fabs(d);
}

}  // namespace velmor::strategy_ci
