#pragma once
// The seed state shared by Smma, McGinleyDynamic, FisherTransform and Tsv
// (one constructor, FisherTransform::new, builds it for all four): an
// optional last value, a first-in-first-out window of up to n values, the
// period and a running sum.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>


#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

struct SeedState {
  // Zero first, then the upper bound.
  static std::expected<SeedState, core::IndicatorError> create(std::uint64_t n);

  // Appends x; once n values are held the oldest leaves first.
  void push(double x) { window.push(x); }
  // Takes one of the first n values; with the n-th their mean, the sum
  // divided by nf (n as a float), becomes the last value and is returned.
  std::optional<double> seed(double x, double nf) {
    push(x);
    sum = x + sum;
    if (size() < period) return std::nullopt;
    const double v = sum / nf;
    last = v;
    return v;
  }
  std::size_t size() const { return window.size(); }
  // The i-th held value, oldest first.
  double at(std::size_t i) const { return window.at(i); }
  // The held values summed again, oldest first from -0.0.
  double resummed() const {
    double s = -0.0;
    window.for_each([&s](double v) { s += v; });
    return s;
  }

  std::optional<double> last;
  // Grows as values arrive, never reserved from the period.
  RingWindow window{0};
  std::uint64_t period = 0;
  double sum = 0.0;
};

}  // namespace velmor::indicators
