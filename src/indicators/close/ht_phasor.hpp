#pragma once
// The in-phase and quadrature components of the Hilbert transform of the
// smoothed, detrended close, as the dominant-cycle front end computes them.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/close/hilbert_transform.hpp"

namespace velmor::indicators {

class HtPhasor {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"inphase", "quadrature"};
  static std::expected<HtPhasor, core::IndicatorError> create() { return HtPhasor{}; }

  std::optional<double> update(double x, std::span<double, 2> out) {
    if (!front_.step(x)) return std::nullopt;
    out[0] = front_.in_phase();
    out[1] = front_.quadrature();
    return out[0];
  }
  std::uint64_t warm_up() const noexcept { return 22; }

 private:
  HilbertFrontEnd<false> front_;
};

}  // namespace velmor::indicators
