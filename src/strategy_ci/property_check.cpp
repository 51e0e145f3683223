#include "strategy_ci/property_check.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

namespace velmor::strategy_ci {
namespace {

struct Point {
  std::uint64_t index;
  double value;
};

// An unsigned decimal index below 2^64: an optional '+', then digits,
// leading zeros allowed.
std::optional<std::uint64_t> parse_index(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// The points of the keys "{head}N{tail}", in index order.
std::vector<Point> gather_points(const Flattened& map, std::string_view head, std::string_view tail) {
  std::vector<Point> points;
  for (auto it = map.lower_bound(head); it != map.end() && it->first.starts_with(head); ++it) {
    std::string_view key = it->first;
    if (key.size() < head.size() + tail.size() || !key.ends_with(tail)) continue;
    key.remove_prefix(head.size());
    key.remove_suffix(tail.size());
    if (auto index = parse_index(key)) points.push_back({*index, it->second});
  }
  std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.index < b.index; });
  return points;
}

void append_decimal(std::string& out, std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The first drop of more than 1e-9 between consecutive points.
std::optional<std::string> first_drop(const std::vector<Point>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point& prev = points[i - 1];
    const Point& cur = points[i];
    if (prev.value + (-1e-9) > cur.value) {
      std::string detail = "equity_curve[";
      append_decimal(detail, cur.index);
      detail += "] < [";
      append_decimal(detail, prev.index);
      detail += "]";
      return detail;
    }
  }
  return std::nullopt;
}

// The curve is taken from "equity_curve[N]" keys where a result has them and
// from the engine's own "equity[N].equity" points; each curve must not drop.
PropertyResult monotone_equity(const Property& p, const Flattened& map) {
  const auto named = gather_points(map, "equity_curve[", "]");
  const auto engine = gather_points(map, "equity[", "].equity");
  if (named.empty() && engine.empty()) return {p, false, "no equity_curve"};
  if (auto drop = first_drop(named)) return {p, false, std::move(drop)};
  if (auto drop = first_drop(engine)) return {p, false, std::move(drop)};
  return {p, true, std::nullopt};
}

// A null in the result is a number the engine could not write: it fails the
// check like a non-finite value, whichever path comes first in byte order.
PropertyResult no_nan(const Property& p, const Flattened& map, const std::set<std::string, std::less<>>& nulls) {
  const std::string* first = nullptr;
  for (const auto& [key, value] : map) {
    if (!std::isfinite(value)) {
      first = &key;
      break;
    }
  }
  if (!nulls.empty() && (first == nullptr || *nulls.begin() < *first)) first = &*nulls.begin();
  if (first == nullptr) return {p, true, std::nullopt};
  return {p, false, *first};
}

template <class Pass>
PropertyResult threshold(const Property& p, const Flattened& map, std::string_view name, Pass pass) {
  const auto m = lookup_metric(map, name);
  if (!m || std::isnan(*m)) return {p, false, "missing: " + std::string(name)};
  return {p, pass(*m), std::nullopt};
}

PropertyResult check_one(const Property& p, const Flattened& map, const std::set<std::string, std::less<>>& nulls) {
  using K = Property::Kind;
  switch (p.kind) {
    case K::NoNaN: return no_nan(p, map, nulls);
    case K::MonotoneEquity: return monotone_equity(p, map);
    case K::MaxDrawdownLe:
      // The engine's drawdown is a percentage of at least 0: it is bounded by
      // the threshold's magnitude, whichever sign the test gave it.
      return threshold(p, map, "max_drawdown", [&](double m) { return std::fabs(m) <= std::fabs(p.value); });
    case K::MinTradesGe: return threshold(p, map, "num_trades", [&](double m) { return m >= p.value; });
    case K::SharpeGe: return threshold(p, map, "sharpe", [&](double m) { return m >= p.value; });
    case K::PnlGe: return threshold(p, map, "pnl", [&](double m) { return m >= p.value; });
    case K::FieldInRange:
      return threshold(p, map, p.field, [&](double m) { return p.min <= m && m <= p.max; });
  }
  return {p, false, std::nullopt};
}

}  // namespace

std::optional<double> lookup_metric(const Flattened& map, std::string_view name) {
  if (auto it = map.find(name); it != map.end()) return it->second;
  std::string key = "metrics.";
  key += name;
  if (auto it = map.find(key); it != map.end()) return it->second;
  return std::nullopt;
}

std::vector<PropertyResult> check_properties(std::span<const Property> properties, const json::Value& result) {
  std::vector<PropertyResult> results;
  if (properties.empty()) return results;
  Flattened map;
  flatten_value(result, "", map);
  std::set<std::string, std::less<>> nulls;
  if (std::ranges::any_of(properties, [](const Property& p) { return p.kind == Property::Kind::NoNaN; }))
    collect_null_paths(result, "", nulls);
  results.reserve(properties.size());
  for (const Property& p : properties) results.push_back(check_one(p, map, nulls));
  return results;
}

}  // namespace velmor::strategy_ci
