#include "strategy_ci/result_scan.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

void sort_points(std::vector<CurvePoint>& points) {
  const auto by_index = [](const CurvePoint& a, const CurvePoint& b) { return a.index < b.index; };
  if (!std::ranges::is_sorted(points, by_index)) std::ranges::stable_sort(points, by_index);
}

}  // namespace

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
    w.used = properties[i].kind != K::NoNaN && properties[i].kind != K::MonotoneEquity;
    if (w.used) w.prefixed = "metrics." + w.exact;
  }
}

std::optional<double> ResultScan::metric(std::size_t i) const {
  const Wanted& w = wanted_[i];
  return w.exact_found ? w.exact_found : w.prefixed_found;
}

void ResultScan::reset() {
  segments_.clear();
  sizes_.clear();
  path_size_ = 0;
  named_.clear();
  engine_.clear();
  first_bad_.reset();
  for (Wanted& w : wanted_) {
    w.exact_found.reset();
    w.prefixed_found.reset();
  }
}

bool ResultScan::push_key(std::string_view key) {
  // Such a key could give two leaves one path.
  if (!plain_path_key(key)) return false;
  sizes_.push_back(path_size_);
  path_size_ += (segments_.empty() ? 0 : 1) + key.size();
  segments_.push_back({key.data(), key.size()});
  return true;
}

void ResultScan::push_index(std::size_t i) {
  std::size_t digits = 1;
  for (std::size_t v = i; v >= 10; v /= 10) ++digits;
  sizes_.push_back(path_size_);
  path_size_ += digits + 2;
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
    if (s.key != nullptr) {
      if (!path_.empty()) path_.push_back('.');
      path_.append(s.key, s.size);
    } else {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, s.size);
      path_.push_back('[');
      path_.append(buf, r.ptr);
      path_.push_back(']');
    }
  }
  return path_;
}

void ResultScan::bad() {
  const std::string& p = path();
  if (!first_bad_ || p < *first_bad_) first_bad_ = p;
}

void ResultScan::number(double d) {
  if (want_bad_ && !std::isfinite(d)) bad();
  bool written = false;
  for (Wanted& w : wanted_) {
    // Only a path of the right length is written out and compared.
    if (!w.used || (path_size_ != w.exact.size() && path_size_ != w.prefixed.size())) continue;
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
    if (segments_.size() == 2 && segments_[1].key == nullptr && is_key(0, "equity_curve"))
      named_.push_back({segments_[1].size, d});
    if (segments_.size() == 3 && segments_[1].key == nullptr && is_key(0, "equity") && is_key(2, "equity"))
      engine_.push_back({segments_[1].size, d});
  }
}

void ResultScan::null() {
  if (want_bad_) bad();
}

void ResultScan::sort_curves() {
  sort_points(named_);
  sort_points(engine_);
}

bool ResultScan::walk(const json::Value& v) {
  if (v.is_array()) {
    const json::Array& a = v.as_array();
    for (std::size_t i = 0; i < a.size(); ++i) {
      push_index(i);
      if (!walk(a[i])) return false;
      pop();
    }
  } else if (v.is_object()) {
    const std::string* prev = nullptr;
    for (const json::Member& m : v.as_object()) {
      // Strictly ascending keys repeat none.
      if (prev != nullptr && !(*prev < m.first)) return false;
      prev = &m.first;
      if (!push_key(m.first)) return false;
      if (!walk(m.second)) return false;
      pop();
    }
  } else if (v.is_number()) {
    number(v.to_f64());
  } else if (v.is_null()) {
    null();
  }
  return true;
}

bool ResultScan::scan(const json::Value& result) {
  reset();
  if (!walk(result)) return false;
  sort_curves();
  return true;
}

// The reader bounds the depth of the recursion.
bool ResultScan::walk(json::Reader& r, std::size_t depth) {
  auto c = r.peek_value();
  if (!c) return false;
  switch (*c) {
    case '{': {
      if (keys_.size() <= depth) keys_.resize(depth + 1);
      keys_[depth].clear();
      // A path keeps pointing at its keys, which stand in the text.
      return r.kept_members([&](std::string_view key) {
        auto& seen = keys_[depth];
        if (std::ranges::find(seen, key) != seen.end()) return false;
        seen.push_back(key);
        if (!push_key(key) || !r.colon() || !walk(r, depth + 1)) return false;
        pop();
        return true;
      });
    }
    case '[': {
      if (!r.begin_array()) return false;
      bool first = true;
      for (std::size_t i = 0;; ++i) {
        auto more = r.next_element(first);
        if (!more) return false;
        if (!*more) break;
        push_index(i);
        if (!walk(r, depth + 1)) return false;
        pop();
      }
      return r.end_array().has_value();
    }
    case 'n': {
      auto taken = r.take_null();
      if (!taken || !*taken) return false;
      null();
      return true;
    }
    case 't':
    case 'f': return r.read_bool().has_value();
    case '"': return r.read_str().has_value();
    default: {
      auto n = r.read_number("a number");
      if (!n) return false;
      number(n->to_f64());
      return true;
    }
  }
}

bool ResultScan::scan(std::string_view text) {
  reset();
  text_ = text;
  json::Reader r(text);
  if (!walk(r, 0) || !r.finish()) return false;
  sort_curves();
  return true;
}

}  // namespace velmor::strategy_ci
