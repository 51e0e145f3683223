#pragma once
// The weighted-average ring: weights 1 (oldest) to n (newest), kept by
// running sums and rebuilt exactly on every 16th wrap of the head.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/indicator.hpp"

namespace velmor::indicators {

class Wma {
 public:
  // Zero first, then the upper bound.
  static std::expected<Wma, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (slots_.size() < n_) return fill(x);
    const double old = slots_[head_];
    slots_[head_] = x;
    numerator_ = (nf_ * x) + (numerator_ - sum_);
    sum_ = (sum_ - old) + x;
    if (++head_ == slots_.size()) {
      head_ = 0;
      if (++wraps_ == 16) resum();
    }
    return numerator_ / denominator_;
  }

  std::uint64_t period() const { return n_; }
  std::uint64_t warm_up() const { return n_; }
  double numerator() const { return numerator_; }
  double sum() const { return sum_; }

 private:
  explicit Wma(std::uint64_t n)
      : n_(n), nf_(static_cast<double>(n)), denominator_((1.0 + nf_) * nf_ * 0.5) {}

  std::optional<double> fill(double x);
  void resum();

  // Grows as values arrive until it holds n, then is used as a ring.
  std::vector<double> slots_;
  std::uint64_t n_;
  double nf_;
  std::size_t head_ = 0;
  double numerator_ = 0.0;
  double sum_ = 0.0;
  double denominator_;
  std::uint32_t wraps_ = 0;
};

}  // namespace velmor::indicators
