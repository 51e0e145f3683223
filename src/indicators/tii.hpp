#pragma once
// The trend intensity index: the share of positive deviations of the close
// from its p0-bar average among the last p1 deviations, 0 to 100.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ring_window.hpp"
#include "indicators/sma.hpp"

namespace velmor::indicators {

class Tii {
 public:
  // p1 is not bounded: its window grows only as deviations arrive.
  static std::expected<Tii, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept;
  std::optional<double> last_value() const noexcept { return last_; }
  double positive_sum() const noexcept { return sd_plus_; }
  double negative_sum() const noexcept { return sd_minus_; }

 private:
  Tii(Sma ring, std::uint64_t p0, std::uint64_t p1);

  std::optional<double> last_;
  RingWindow deviations_;
  Sma ring_;
  std::uint64_t p0_;
  std::uint64_t p1_;
  double sd_plus_ = 0.0;
  double sd_minus_ = 0.0;  // a sum of magnitudes
};

}  // namespace velmor::indicators
