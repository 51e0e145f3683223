#pragma once
// What the property checks read from a run result, heard from the one walk
// of its text (TextWalk), without a map of every path:
//
//   ResultScan scan(properties);
//   walk.walk(walk.root(), scan);
//   scan.finish();
//   scan.metric(i), scan.engine_curve(), scan.first_bad()
//
// It keeps the segments of the current leaf's flattened path
// ("metrics.pnl", "equity[3].equity") and writes the path out only where a
// check may read that leaf. The engine writes every key itself: none is
// empty, holds '.', '[' or ']', or repeats, so no two leaves share a path.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/number.hpp"
#include "strategy_ci/property.hpp"
#include "strategy_ci/text_walk.hpp"

namespace velmor::strategy_ci {

struct CurvePoint {
  std::uint64_t index;
  double value;
};

class ResultScan : public WalkListener {
 public:
  explicit ResultScan(std::span<const Property> properties);

  void key(std::string_view k) { push_key(k); }
  void index(std::size_t i) { push_index(i); }
  void leave() { pop(); }
  void number(const json::Number& n) { number(n.to_f64()); }
  void null();
  // After the walk.
  void finish();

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

  void push_key(std::string_view key);
  void push_index(std::size_t i);
  void pop();
  const std::string& path();  // the current path, written out
  void number(double d);
  void bad();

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
  std::vector<CurvePoint> named_;
  std::vector<CurvePoint> engine_;
  std::optional<std::string> first_bad_;
};

}  // namespace velmor::strategy_ci
