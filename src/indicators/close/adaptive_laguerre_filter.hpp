#pragma once
// Ehlers' adaptive Laguerre filter: a four-stage Laguerre filter whose
// alpha is the median of the last five normalised distances between the
// close and the filter, each placed within the range of the last n
// distances.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/ehlers_steps.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

class AdaptiveLaguerreFilter {
 public:
  static std::expected<AdaptiveLaguerreFilter, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return n_; }
  double alpha() const noexcept { return alpha_; }

 private:
  explicit AdaptiveLaguerreFilter(std::uint64_t n) : distances_(n), n_(n) {}
  double median() const;

  WindowExtremes distances_;  // the range of the last n distances
  std::uint64_t n_;
  double last_ = 0.0;
  bool started_ = false;
  LaguerreStages stages_;
  double alpha_ = 1.0;
  std::array<double, 5> recent_{};  // the last five normalised distances
  std::uint8_t held_ = 0;
  std::uint8_t next_ = 0;  // the slot the next one takes
};

}  // namespace velmor::indicators
