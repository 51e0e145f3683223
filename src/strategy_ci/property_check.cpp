/*
 * Evaluates each Property against a ResultScan filled from one walk of a result. The text overload
 * builds the scan for these properties, walks the result, calls finish so the curves come in index
 * order, then delegates. check_one dispatches on the kind: no_nan reports the scan's first bad
 * path, and monotone_equity looks for the first drop in each curve. Each threshold kind reads
 * metric(i) at its own position and fails with "missing: name" when the metric is absent or NaN.
 */
#include "strategy_ci/property_check.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "json/writer.hpp"
#include "strategy_ci/result_scan.hpp"

namespace velmor::strategy_ci {
namespace {

using Points = std::vector<CurvePoint>;

// The first drop of more than 1e-9 between consecutive points.
std::optional<std::string> first_drop(const Points& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const CurvePoint& prev = points[i - 1];
    const CurvePoint& cur = points[i];
    // The 1e-9 slack absorbs float noise: prev 100.0 with cur 99.9999999995 is no drop, while cur
    // 99.999999998 is one.
    if (prev.value + (-1e-9) > cur.value) {
      std::string detail = "equity_curve[";
      json::write_u64(detail, cur.index);
      detail += "] < [";
      json::write_u64(detail, prev.index);
      detail += "]";
      // Both curves report under the "equity_curve[...]" label, e.g. "equity_curve[3] < [2]".
      return detail;
    }
  }
  return std::nullopt;
}

// The curve is taken from "equity_curve[N]" keys where a result has them and
// from the engine's own "equity[N].equity" points; each curve must not drop.
PropertyResult monotone_equity(const Property& p, const ResultScan& f) {
  // The property fails only when both curves are empty; either one alone is enough.
  if (f.named_curve().empty() && f.engine_curve().empty()) return {p, false, "no equity_curve"};
  // The named curve is checked first, so its drop is the one reported when both curves drop.
  if (auto drop = first_drop(f.named_curve())) return {p, false, std::move(drop)};
  if (auto drop = first_drop(f.engine_curve())) return {p, false, std::move(drop)};
  return {p, true, std::nullopt};
}

PropertyResult no_nan(const Property& p, const ResultScan& f) {
  if (!f.first_bad()) return {p, true, std::nullopt};
  return {p, false, *f.first_bad()};
}

template <class Pass>
PropertyResult threshold(const Property& p, const ResultScan& f, std::size_t i, std::string_view name, Pass pass) {
  const auto m = f.metric(i);
  // NaN counts as missing, so pass never sees a NaN and the failure carries a detail.
  if (!m || std::isnan(*m)) return {p, false, "missing: " + std::string(name)};
  return {p, pass(*m), std::nullopt};
}

PropertyResult check_one(const Property& p, std::size_t i, const ResultScan& f) {
  using K = Property::Kind;
  switch (p.kind) {
    case K::NoNaN: return no_nan(p, f);
    case K::MonotoneEquity: return monotone_equity(p, f);
    case K::MaxDrawdownLe:
      // The engine's drawdown is a percentage of at least 0: it is bounded by
      // the threshold's magnitude, whichever sign the test gave it.
      return threshold(p, f, i, "max_drawdown", [&](double m) { return std::fabs(m) <= std::fabs(p.value); });
    case K::MinTradesGe: return threshold(p, f, i, "num_trades", [&](double m) { return m >= p.value; });
    case K::SharpeGe: return threshold(p, f, i, "sharpe", [&](double m) { return m >= p.value; });
    case K::PnlGe: return threshold(p, f, i, "pnl", [&](double m) { return m >= p.value; });
    case K::FieldInRange:
      // Both bounds are inclusive; the detail names the property's own field.
      return threshold(p, f, i, p.field, [&](double m) { return p.min <= m && m <= p.max; });
  }
  // Reached only by a kind value outside the enumerators.
  return {p, false, std::nullopt};
}

}  // namespace

std::vector<PropertyResult> check_properties(std::span<const Property> properties, const ResultScan& scan) {
  std::vector<PropertyResult> results;
  results.reserve(properties.size());
  // Position i must match the property's position in the span the scan was built from, since
  // metric(i) reads that slot.
  for (std::size_t i = 0; i < properties.size(); ++i) results.push_back(check_one(properties[i], i, scan));
  return results;
}

std::vector<PropertyResult> check_properties(std::span<const Property> properties, std::string_view result) {
  // An empty list returns at once, without walking the result.
  if (properties.empty()) return {};
  ResultScan scan(properties);
  TextWalk walk(result);
  walk.walk(walk.root(), scan);
  // Must come before the checks: first_drop compares neighbours in index order.
  scan.finish();
  return check_properties(properties, scan);
}

}  // namespace velmor::strategy_ci
