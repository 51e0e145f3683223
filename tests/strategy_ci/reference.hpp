#pragma once
// Reference versions of what the command path works out from text in one
// walk, each the plain way through a parsed tree: results flattened into a
// map of paths, compared by a merge of two maps, rounded as trees, the
// property checks' findings read from the map, envelopes read from the
// parsed command. The tests send documents through both and compare.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/messages.hpp"
#include "json/value.hpp"
#include "json/value_reader.hpp"
#include "strategy_ci/envelope.hpp"
#include "strategy_ci/metric_compare.hpp"
#include "strategy_ci/result_scan.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/test_run.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci::reference {

// Metric path to value, keys in byte order.
using Flattened = std::map<std::string, double, std::less<>>;

// Calls leaf(path, value) for every number or null under v, one growing path.
template <class Leaf>
void walk_leaves(const json::Value& v, std::string& path, Leaf& leaf) {
  const std::size_t mark = path.size();
  if (v.is_array()) {
    const json::Array& a = v.as_array();
    for (std::size_t i = 0; i < a.size(); ++i) {
      char buf[24];
      path.push_back('[');
      path.append(buf, std::to_chars(buf, buf + sizeof buf, i).ptr);
      path.push_back(']');
      walk_leaves(a[i], path, leaf);
      path.resize(mark);
    }
  } else if (v.is_object()) {
    for (const json::Member& m : v.as_object()) {
      if (!path.empty()) path.push_back('.');
      path += m.first;
      walk_leaves(m.second, path, leaf);
      path.resize(mark);
    }
  } else if (v.is_number() || v.is_null()) {
    leaf(path, v);
  }
}

// Every number of v under its path below prefix; of two values with the same
// path the one visited later wins.
inline void flatten_value(const json::Value& v, std::string_view prefix, Flattened& out) {
  std::string path(prefix);
  auto leaf = [&out](const std::string& p, const json::Value& x) {
    if (x.is_number()) out.insert_or_assign(p, x.to_f64());
  };
  walk_leaves(v, path, leaf);
}

// The paths of every null in v.
inline void collect_null_paths(const json::Value& v, std::string_view prefix, std::set<std::string, std::less<>>& out) {
  std::string path(prefix);
  auto leaf = [&out](const std::string& p, const json::Value& x) {
    if (x.is_null()) out.insert(p);
  };
  walk_leaves(v, path, leaf);
}

// The differences of two documents: one merge of their path maps.
inline std::vector<DiffEntry> diff_results(const json::Value& expected, const json::Value& actual,
                                           const ToleranceMap& tolerances) {
  Flattened want;
  Flattened got;
  flatten_value(expected, "", want);
  flatten_value(actual, "", got);
  std::vector<DiffEntry> diff;
  const ToleranceIndex index(tolerances);
  auto w = want.begin();
  auto g = got.begin();
  while (w != want.end() || g != got.end()) {
    if (g == got.end() || (w != want.end() && w->first < g->first)) {
      diff.push_back({w->first, round8(w->second), std::nullopt, false, DiffKind::Missing});
      ++w;
    } else if (w == want.end() || g->first < w->first) {
      diff.push_back({g->first, std::nullopt, round8(g->second), false, DiffKind::Extra});
      ++g;
    } else {
      if (!index.passes(w->second, g->second, w->first))
        diff.push_back({w->first, round8(w->second), round8(g->second), false, DiffKind::Mismatch});
      ++w;
      ++g;
    }
  }
  return diff;
}

// Every number through round8, as a float; one whose rounding is not finite
// keeps its own form.
inline json::Value round_value(const json::Value& v) {
  if (v.is_number()) {
    const double r = round8(v.to_f64());
    return std::isfinite(r) ? json::Value::from_float(r) : v;
  }
  if (v.is_array()) {
    json::Array out;
    for (const json::Value& e : v.as_array()) out.push_back(round_value(e));
    return json::Value(std::move(out));
  }
  if (v.is_object()) {
    json::Object out;
    for (const json::Member& m : v.as_object()) out.emplace_back(m.first, round_value(m.second));
    return json::Value(std::move(out));
  }
  return v;
}

// The engine's result as a tree.
inline std::expected<json::Value, CiError> run_backtest(const json::Value& strategy,
                                                        std::span<const core::Candle> candles) {
  RunBuffers buffers = RunBuffers::for_one_test();
  auto reply = run_backtest_text(strategy, candles, buffers);
  if (!reply) return std::unexpected(std::move(reply.error()));
  auto result = json::parse(*reply);
  if (!result) return std::unexpected(CiError::from_json(std::move(result.error())));
  return std::move(*result);
}

// The blessed test: the rounded result tree as its expectation.
inline std::expected<StrategyTest, CiError> bless(const StrategyTest& test, const DatasetMap& data) {
  const auto* candles = data.find(test.dataset_ref);
  if (candles == nullptr) return std::unexpected(CiError::data("missing dataset: " + test.dataset_ref));
  auto result = run_backtest(test.strategy, *candles);
  if (!result) return std::unexpected(std::move(result.error()));
  StrategyTest out = test;
  out.expected = round_value(*result);
  out.expected_text.reset();
  return out;
}

// An unsigned decimal index below 2^64: an optional '+', then digits.
inline std::optional<std::uint64_t> parse_index(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// What the property checks read (ResultScan's findings), from the path map.
struct MapFindings {
  std::vector<std::optional<double>> metrics;  // per property
  std::vector<CurvePoint> named;
  std::vector<CurvePoint> engine;
  std::optional<std::string> first_bad;
};

inline std::optional<double> lookup_metric(const Flattened& map, std::string_view name) {
  if (auto it = map.find(name); it != map.end()) return it->second;
  if (auto it = map.find("metrics." + std::string(name)); it != map.end()) return it->second;
  return std::nullopt;
}

inline std::vector<CurvePoint> gather_points(const Flattened& map, std::string_view head, std::string_view tail) {
  std::vector<CurvePoint> points;
  for (auto it = map.lower_bound(head); it != map.end() && it->first.starts_with(head); ++it) {
    std::string_view key = it->first;
    if (key.size() < head.size() + tail.size() || !key.ends_with(tail)) continue;
    key.remove_prefix(head.size());
    key.remove_suffix(tail.size());
    if (auto index = parse_index(key)) points.push_back({*index, it->second});
  }
  std::ranges::stable_sort(points, [](const CurvePoint& a, const CurvePoint& b) { return a.index < b.index; });
  return points;
}

inline MapFindings map_findings(std::span<const Property> properties, const json::Value& result) {
  Flattened map;
  flatten_value(result, "", map);
  MapFindings f;
  for (const Property& p : properties) {
    using K = Property::Kind;
    switch (p.kind) {
      case K::MaxDrawdownLe: f.metrics.push_back(lookup_metric(map, "max_drawdown")); break;
      case K::MinTradesGe: f.metrics.push_back(lookup_metric(map, "num_trades")); break;
      case K::SharpeGe: f.metrics.push_back(lookup_metric(map, "sharpe")); break;
      case K::PnlGe: f.metrics.push_back(lookup_metric(map, "pnl")); break;
      case K::FieldInRange: f.metrics.push_back(lookup_metric(map, p.field)); break;
      case K::NoNaN:
      case K::MonotoneEquity: f.metrics.push_back(std::nullopt); break;
    }
  }
  f.named = gather_points(map, "equity_curve[", "]");
  f.engine = gather_points(map, "equity[", "].equity");
  // A null counts like a non-finite number: the first path in byte order.
  std::set<std::string, std::less<>> bad;
  collect_null_paths(result, "", bad);
  for (const auto& [key, value] : map)
    if (!std::isfinite(value)) bad.insert(key);
  if (!bad.empty()) f.first_bad = *bad.begin();
  return f;
}

// A command's envelope read from its parsed tree: the members in byte order
// of their keys, "data" and the required one, every other skipped.
template <class T, class ReadKey>
std::expected<void, json::Error> read_envelope(json::Value& command, std::string_view key, T& out, ReadKey read_key,
                                               DatasetMap* data) {
  if (!command.is_object()) return std::unexpected(json::value_invalid_type(command, "a map"));
  bool found = false;
  for (json::Member& m : command.as_object()) {
    std::expected<void, json::Error> ok;
    if (data != nullptr && m.first == "data") {
      auto d = DatasetMap::from_value(m.second);
      if (!d) return std::unexpected(std::move(d.error()));
      *data = std::move(*d);
    } else if (m.first == key) {
      found = true;
      ok = read_key(m.second, out);
    }
    if (!ok) return ok;
  }
  if (!found) return std::unexpected(json::Error::plain(json::missing_field(key)));
  return {};
}

inline std::expected<void, json::Error> read_test(json::Value& v, StrategyTest& out) {
  auto t = StrategyTest::from_value(std::move(v));
  if (!t) return std::unexpected(std::move(t.error()));
  out = std::move(*t);
  return {};
}

inline std::expected<void, json::Error> read_tests(json::Value& v, std::vector<StrategyTest>& out) {
  if (!v.is_array()) return std::unexpected(json::value_invalid_type(v, "a sequence"));
  for (json::Value& e : v.as_array()) {
    auto t = StrategyTest::from_value(std::move(e));
    if (!t) return std::unexpected(std::move(t.error()));
    out.push_back(std::move(*t));
  }
  return {};
}

inline std::expected<TestEnvelope, json::Error> test_envelope(json::Value&& command) {
  TestEnvelope env;
  if (auto ok = read_envelope(command, "test", env.test, read_test, &env.data); !ok)
    return std::unexpected(std::move(ok.error()));
  return env;
}

inline std::expected<SuiteEnvelope, json::Error> suite_envelope(json::Value&& command) {
  SuiteEnvelope env;
  if (auto ok = read_envelope(command, "tests", env.tests, read_tests, &env.data); !ok)
    return std::unexpected(std::move(ok.error()));
  return env;
}

inline std::expected<ListEnvelope, json::Error> list_envelope(json::Value&& command) {
  ListEnvelope env;
  if (auto ok = read_envelope(command, "tests", env.tests, read_tests, nullptr); !ok)
    return std::unexpected(std::move(ok.error()));
  return env;
}

}  // namespace velmor::strategy_ci::reference
