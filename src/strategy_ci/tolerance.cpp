#include "strategy_ci/tolerance.hpp"

#include <charconv>
#include <cmath>

namespace velmor::strategy_ci {
namespace {

void append_index(std::string& path, std::size_t i) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, i);
  path.push_back('[');
  path.append(buf, r.ptr);
  path.push_back(']');
}

void append_key(std::string& path, std::string_view key) {
  if (!path.empty()) path.push_back('.');
  path.append(key);
}

// Walks v with one growing path buffer, calling leaf(path, value) for every
// number or null.
template <class Leaf>
void walk(const json::Value& v, std::string& path, Leaf& leaf) {
  const std::size_t mark = path.size();
  if (v.is_array()) {
    const json::Array& a = v.as_array();
    for (std::size_t i = 0; i < a.size(); ++i) {
      append_index(path, i);
      walk(a[i], path, leaf);
      path.resize(mark);
    }
  } else if (v.is_object()) {
    for (const json::Member& m : v.as_object()) {
      append_key(path, m.first);
      walk(m.second, path, leaf);
      path.resize(mark);
    }
  } else if (v.is_number() || v.is_null()) {
    leaf(path, v);
  }
}

}  // namespace

void flatten_value(const json::Value& v, std::string_view prefix, Flattened& out) {
  std::string path(prefix);
  auto leaf = [&out](const std::string& p, const json::Value& x) {
    if (!x.is_number()) return;
    const double d = x.to_f64();
    if (auto it = out.find(p); it != out.end())
      it->second = d;
    else
      out.emplace(p, d);
  };
  walk(v, path, leaf);
}

void collect_null_paths(const json::Value& v, std::string_view prefix, std::set<std::string, std::less<>>& out) {
  std::string path(prefix);
  auto leaf = [&out](const std::string& p, const json::Value& x) {
    if (x.is_null()) out.insert(p);
  };
  walk(v, path, leaf);
}

double round8(double x) {
  const double product = x * 1e8;
  return std::round(product) / 1e8;
}

}  // namespace velmor::strategy_ci
