#pragma once
// Projection bands: the least-squares slopes of the last n highs and lows
// carry every high and low of the window forward to the newest bar; the
// highest projected high and lowest projected low are the bands.
// "ProjectionOscillator" places the close between them, 0 to 100.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/normal_equations.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

struct ProjectionValue {
  double upper = 0.0;
  double middle = 0.0;
  double lower = 0.0;
  friend bool operator==(const ProjectionValue&, const ProjectionValue&) = default;
};

class ProjectionBands {
 public:
  // A period below 2 (0 included), then above MAX_PERIOD, is refused.
  static std::expected<ProjectionBands, core::IndicatorError> create(std::uint64_t n);

  // The high and low of a checked candle. From the n-th candle on.
  std::optional<ProjectionValue> update(double high, double low);

  // The least-squares slope of the ring's values against their index,
  // oldest 0; the ring must hold n values.
  double ring_regression_slope(const RingWindow& ring) const;

  std::uint64_t period() const noexcept { return period_; }
  std::uint64_t warm_up() const noexcept { return period_; }
  const RingWindow& highs() const noexcept { return highs_; }

 private:
  explicit ProjectionBands(std::uint64_t n);

  RingWindow highs_;
  RingWindow lows_;
  std::uint64_t period_;
  double n_;  // n as a float
  RegressionDenominator den_;
};

class ProjectionOscillator {
 public:
  static std::expected<ProjectionOscillator, core::IndicatorError> create(std::uint64_t n);

  // 50 when the bands coincide.
  std::optional<double> update(const core::Candle& c);

  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }

 private:
  explicit ProjectionOscillator(ProjectionBands c) : core_(std::move(c)) {}
  ProjectionBands core_;
};

}  // namespace velmor::indicators
