#include "strategy_ci/property_check.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "strategy_ci/result_scan.hpp"

namespace velmor::strategy_ci {
namespace {

using Points = std::vector<CurvePoint>;

// The points of the keys "{head}N{tail}", in index order (keys of one index
// in byte order).
Points gather_points(const Flattened& map, std::string_view head, std::string_view tail) {
  Points points;
  for (auto it = map.lower_bound(head); it != map.end() && it->first.starts_with(head); ++it) {
    std::string_view key = it->first;
    if (key.size() < head.size() + tail.size() || !key.ends_with(tail)) continue;
    key.remove_prefix(head.size());
    key.remove_suffix(tail.size());
    if (auto index = parse_index(key)) points.push_back({*index, it->second});
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const CurvePoint& a, const CurvePoint& b) { return a.index < b.index; });
  return points;
}

// What the checks read, taken from the full path map: the general form for
// results whose paths are not one-to-one with their leaves.
class MapFindings {
 public:
  MapFindings(std::span<const Property> properties, const json::Value& result) : properties_(properties) {
    flatten_value(result, "", map_);
    if (std::ranges::any_of(properties, [](const Property& p) { return p.kind == Property::Kind::MonotoneEquity; })) {
      named_ = gather_points(map_, "equity_curve[", "]");
      engine_ = gather_points(map_, "equity[", "].equity");
    }
    if (std::ranges::any_of(properties, [](const Property& p) { return p.kind == Property::Kind::NoNaN; }))
      first_bad_ = first_bad_path(result);
  }

  std::optional<double> metric(std::size_t i) const {
    const Property& p = properties_[i];
    using K = Property::Kind;
    switch (p.kind) {
      case K::MaxDrawdownLe: return lookup_metric(map_, "max_drawdown");
      case K::MinTradesGe: return lookup_metric(map_, "num_trades");
      case K::SharpeGe: return lookup_metric(map_, "sharpe");
      case K::PnlGe: return lookup_metric(map_, "pnl");
      case K::FieldInRange: return lookup_metric(map_, p.field);
      case K::NoNaN:
      case K::MonotoneEquity: break;
    }
    return std::nullopt;
  }
  const Points& named_curve() const { return named_; }
  const Points& engine_curve() const { return engine_; }
  const std::optional<std::string>& first_bad() const { return first_bad_; }

 private:
  // A null in the result is a number the engine could not write: it counts
  // like a non-finite value, whichever path comes first in byte order.
  std::optional<std::string> first_bad_path(const json::Value& result) const {
    std::set<std::string, std::less<>> nulls;
    collect_null_paths(result, "", nulls);
    const std::string* first = nullptr;
    for (const auto& [key, value] : map_) {
      if (!std::isfinite(value)) {
        first = &key;
        break;
      }
    }
    if (!nulls.empty() && (first == nullptr || *nulls.begin() < *first)) first = &*nulls.begin();
    if (first == nullptr) return std::nullopt;
    return *first;
  }

  std::span<const Property> properties_;
  Flattened map_;
  Points named_;
  Points engine_;
  std::optional<std::string> first_bad_;
};

void append_decimal(std::string& out, std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The first drop of more than 1e-9 between consecutive points.
std::optional<std::string> first_drop(const Points& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const CurvePoint& prev = points[i - 1];
    const CurvePoint& cur = points[i];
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
template <class Findings>
PropertyResult monotone_equity(const Property& p, const Findings& f) {
  if (f.named_curve().empty() && f.engine_curve().empty()) return {p, false, "no equity_curve"};
  if (auto drop = first_drop(f.named_curve())) return {p, false, std::move(drop)};
  if (auto drop = first_drop(f.engine_curve())) return {p, false, std::move(drop)};
  return {p, true, std::nullopt};
}

template <class Findings>
PropertyResult no_nan(const Property& p, const Findings& f) {
  if (!f.first_bad()) return {p, true, std::nullopt};
  return {p, false, *f.first_bad()};
}

template <class Findings, class Pass>
PropertyResult threshold(const Property& p, const Findings& f, std::size_t i, std::string_view name, Pass pass) {
  const auto m = f.metric(i);
  if (!m || std::isnan(*m)) return {p, false, "missing: " + std::string(name)};
  return {p, pass(*m), std::nullopt};
}

template <class Findings>
PropertyResult check_one(const Property& p, std::size_t i, const Findings& f) {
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
      return threshold(p, f, i, p.field, [&](double m) { return p.min <= m && m <= p.max; });
  }
  return {p, false, std::nullopt};
}

template <class Findings>
std::vector<PropertyResult> check_all(std::span<const Property> properties, const Findings& f) {
  std::vector<PropertyResult> results;
  results.reserve(properties.size());
  for (std::size_t i = 0; i < properties.size(); ++i) results.push_back(check_one(properties[i], i, f));
  return results;
}

}  // namespace

std::optional<double> lookup_metric(const Flattened& map, std::string_view name) {
  if (auto it = map.find(name); it != map.end()) return it->second;
  std::string key = "metrics.";
  key += name;
  if (auto it = map.find(key); it != map.end()) return it->second;
  return std::nullopt;
}

std::vector<PropertyResult> check_properties(std::span<const Property> properties, const ResultScan& scan) {
  return check_all(properties, scan);
}

std::vector<PropertyResult> check_properties(std::span<const Property> properties, const json::Value& result) {
  if (properties.empty()) return {};
  ResultScan scan(properties);
  if (scan.scan(result)) return check_all(properties, scan);
  return check_all(properties, MapFindings(properties, result));
}

std::expected<std::vector<PropertyResult>, CiError> check_properties_text(std::span<const Property> properties,
                                                                          std::string_view text) {
  if (properties.empty()) return std::vector<PropertyResult>{};
  ResultScan scan(properties);
  if (scan.scan(text)) return check_all(properties, scan);
  // Text whose paths a walk cannot tell apart, or that does not parse, is
  // read the general way (which reports the reader's error).
  auto result = json::parse(text);
  if (!result) return std::unexpected(CiError::from_json(std::move(result.error())));
  return check_properties(properties, *result);
}

}  // namespace velmor::strategy_ci
