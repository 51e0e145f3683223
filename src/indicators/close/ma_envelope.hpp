#pragma once
// "MaEnvelope": the simple average of the close times 1 + and 1 - a
// fraction; publishes "upper", "middle", "lower" and answers with the
// upper line.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/indicator.hpp"
#include "indicators/framework/envelope_lines.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class MaEnvelope {
 public:
  static constexpr const auto& output_names = ENVELOPE_OUTPUTS;
  static std::expected<MaEnvelope, core::IndicatorError> create(std::uint64_t period, double fraction);
  // x is a finite close.
  std::optional<double> update(double x, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return sma_.period(); }

 private:
  MaEnvelope(std::uint64_t p0, double fraction) : sma_(p0), fraction_(fraction) {}
  Sma sma_;
  double fraction_;
};

}  // namespace velmor::indicators
