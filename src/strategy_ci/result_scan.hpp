#pragma once
// What the property checks read from a run result, gathered in one walk,
// without a map of every path:
//
//   ResultScan scan(properties);
//   if (scan.scan(result_value)) ...   // or scan.scan(reply_text)
//   scan.metric(i), scan.engine_curve(), scan.first_bad()
//
// A walk keeps the segments of the current leaf's flattened path
// ("metrics.pnl", "equity[3].equity") and writes the path out only where a
// check may read that leaf. It gives up (returns false) where two leaves
// could share a path: a key that is empty, holds '.', '[' or ']', or
// repeats in its object (in a tree: keys not strictly ascending). A text
// walk also gives up on text that does not parse or on an escaped key. The
// caller then falls back to the full path map.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "strategy_ci/property.hpp"

namespace velmor::strategy_ci {

struct CurvePoint {
  std::uint64_t index;
  double value;
};

class ResultScan {
 public:
  explicit ResultScan(std::span<const Property> properties);

  bool scan(const json::Value& result);
  bool scan(std::string_view text);

  // Fed instead by another walk of a result text, which checks its keys
  // as scan() does (in the text, none repeated, none that scan() gives up
  // on) and hands over every value in text order:
  //   feed_start(); feed_key("metrics"); feed_number(1.5); feed_leave(); ... feed_end();
  void feed_start() { reset(); }
  void feed_key(std::string_view key) { push_key(key); }
  void feed_index(std::size_t i) { push_index(i); }
  void feed_leave() { pop(); }
  void feed_number(double d) { number(d); }
  void feed_null() { null(); }
  void feed_end() { sort_curves(); }

  // The number at the threshold property's path: the exact path, else
  // "metrics.{path}"; none when absent. i indexes the properties.
  std::optional<double> metric(std::size_t i) const;
  // "equity_curve[N]" and "equity[N].equity" points, in index order.
  const std::vector<CurvePoint>& named_curve() const { return named_; }
  const std::vector<CurvePoint>& engine_curve() const { return engine_; }
  // The first path in byte order of a null or non-finite number.
  const std::optional<std::string>& first_bad() const { return first_bad_; }

 private:
  // One step of a path: a key, or an array index where key is null.
  struct Segment {
    const char* key;
    std::size_t size;  // of the key, or the index
  };

  void reset();
  bool push_key(std::string_view key);
  void push_index(std::size_t i);
  void pop();
  const std::string& path();  // the current path, written out
  void number(double d);
  void null();
  void bad();
  bool walk(const json::Value& v);
  bool walk(json::Reader& r, std::size_t depth);
  void sort_curves();

  // One per property; only the threshold kinds read a metric.
  struct Wanted {
    bool used = false;
    std::string exact;
    std::string prefixed;  // "metrics." + exact
    std::optional<double> exact_found;
    std::optional<double> prefixed_found;
  };
  std::vector<Wanted> wanted_;
  bool want_bad_ = false;
  bool want_curves_ = false;

  std::vector<Segment> segments_;
  std::size_t path_size_ = 0;  // of the current path's text
  std::vector<std::size_t> sizes_;  // path_size_ before each segment
  std::string path_;
  std::string_view text_;  // of a text walk
  std::vector<CurvePoint> named_;
  std::vector<CurvePoint> engine_;
  std::optional<std::string> first_bad_;
  std::vector<std::vector<std::string_view>> keys_;  // the keys seen so far, per open object of a text walk
};

// An unsigned decimal index below 2^64: an optional '+', then digits,
// leading zeros allowed.
std::optional<std::uint64_t> parse_index(std::string_view s);

}  // namespace velmor::strategy_ci
