/*
 * Listens to the walk of a run result and keeps only what the property checks read. The
 * constructor turns each threshold property into a Wanted holding an exact and a
 * "metrics."-prefixed path, and flags whether NaNs or curves are needed. push_key, push_index and
 * pop track the path's segments and the length its text would have. number writes the text out
 * only when that length matches a wanted path. finish sorts the curve points by index and must run
 * before the curves are read.
 */
#include "strategy_ci/result_scan.hpp"

#include <algorithm>
#include <cmath>

#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

void sort_points(std::vector<CurvePoint>& points) {
  const auto by_index = [](const CurvePoint& a, const CurvePoint& b) { return a.index < b.index; };
  // The is_sorted check skips sorting for curves already in order; stable_sort keeps arrival order
  // among equal indices.
  if (!std::ranges::is_sorted(points, by_index)) std::ranges::stable_sort(points, by_index);
}

}  // namespace

ResultScan::ResultScan(std::span<const Property> properties) {
  wanted_.resize(properties.size());
  for (std::size_t i = 0; i < properties.size(); ++i) {
    using K = Property::Kind;
    Wanted& w = wanted_[i];
    switch (properties[i].kind) {
      case K::NoNaN: want_bad_ = true; break;
      case K::MonotoneEquity: want_curves_ = true; break;
      case K::MaxDrawdownLe: w.exact = "max_drawdown"; break;
      case K::MinTradesGe: w.exact = "num_trades"; break;
      case K::SharpeGe: w.exact = "sharpe"; break;
      case K::PnlGe: w.exact = "pnl"; break;
      case K::FieldInRange: w.exact = properties[i].field; break;
    }
    // Every property gets a slot so indexes line up, but NoNaN and MonotoneEquity read no metric
    // and leave theirs unused.
    w.used = properties[i].kind != K::NoNaN && properties[i].kind != K::MonotoneEquity;
    if (w.used) w.prefixed = "metrics." + w.exact;
  }
}

std::optional<double> ResultScan::metric(std::size_t i) const {
  const Wanted& w = wanted_[i];
  // The exact path wins even when both are present: with "sharpe" and "metrics.sharpe" both in the
  // result, the top-level "sharpe" is returned.
  return w.exact_found ? w.exact_found : w.prefixed_found;
}

void ResultScan::push_key(std::string_view key) {
  sizes_.push_back(path_size_);
  // Each key after the first adds a '.': "metrics" then "pnl" gives 7 + 1 + 3 = 11, the size of
  // "metrics.pnl".
  path_size_ += (segments_.empty() ? 0 : 1) + key.size();
  segments_.push_back({key.data(), key.size()});
}

void ResultScan::push_index(std::size_t i) {
  std::size_t digits = 1;
  // Counts the decimal digits; i = 123 gives 3, plus 2 brackets for "[123]".
  for (std::size_t v = i; v >= 10; v /= 10) ++digits;
  sizes_.push_back(path_size_);
  path_size_ += digits + 2;
  // A null key marks an index step, and size then holds the index.
  segments_.push_back({nullptr, i});
}

void ResultScan::pop() {
  path_size_ = sizes_.back();
  sizes_.pop_back();
  segments_.pop_back();
}

const std::string& ResultScan::path() {
  path_.clear();
  for (const Segment& s : segments_) {
    if (s.key != nullptr)
      append_path_key(path_, std::string_view(s.key, s.size));
    else
      append_path_index(path_, s.size);
  }
  return path_;
}

void ResultScan::bad() {
  const std::string& p = path();
  // Keeps the smallest path in byte order, not the first seen: "b" and then "a[0]" leaves "a[0]".
  if (!first_bad_ || p < *first_bad_) first_bad_ = p;
}

void ResultScan::number(double d) {
  if (want_bad_ && !std::isfinite(d)) bad();
  bool written = false;
  for (Wanted& w : wanted_) {
    // Only a path of the right length is written out and compared.
    if (!w.used || (path_size_ != w.exact.size() && path_size_ != w.prefixed.size())) continue;
    // The path is written out at most once per number, however many properties are checked.
    if (!written) path();
    written = true;
    if (path_ == w.exact) w.exact_found = d;
    if (path_ == w.prefixed) w.prefixed_found = d;
  }
  if (want_curves_) {
    // With no '.', '[' or ']' in any key, "equity_curve[N]" is the key
    // "equity_curve" and an index, and "equity[N].equity" the key "equity",
    // an index and the key "equity".
    const auto is_key = [this](std::size_t i, std::string_view k) {
      const Segment& s = segments_[i];
      return s.key != nullptr && std::string_view(s.key, s.size) == k;
    };
    // The index segment's size is the point's N.
    if (segments_.size() == 2 && segments_[1].key == nullptr && is_key(0, "equity_curve"))
      named_.push_back({segments_[1].size, d});
    // Matches only when all three steps are exactly key, index, key.
    if (segments_.size() == 3 && segments_[1].key == nullptr && is_key(0, "equity") && is_key(2, "equity"))
      engine_.push_back({segments_[1].size, d});
  }
}

void ResultScan::null() {
  // A null counts as bad, as does a non-finite number, infinities included.
  if (want_bad_) bad();
}

void ResultScan::finish() {
  sort_points(named_);
  sort_points(engine_);
}

}  // namespace velmor::strategy_ci
