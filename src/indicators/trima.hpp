#pragma once
// The triangular average: a simple average of simple averages, over
// n - floor(n/2) and then floor(n/2) + 1 values.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/sma.hpp"

namespace velmor::indicators {

class Trima {
 public:
  std::uint64_t warm_up() const { return n_; }
  // Zero first, then the upper bound.
  static std::expected<Trima, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    auto v = first_.update(x);
    if (!v) return std::nullopt;
    return second_.update(*v);
  }

  std::uint64_t period() const { return n_; }

 private:
  explicit Trima(std::uint64_t n) : first_(n - n / 2), second_(n / 2 + 1), n_(n) {}

  Sma first_;
  Sma second_;
  std::uint64_t n_;
};

}  // namespace velmor::indicators
