#pragma once
// The dominant cycle phase in degrees, from a one-cycle discrete Fourier
// transform of the smoothed prices, and the sine of that phase.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/close/hilbert_transform.hpp"

namespace velmor::indicators {

// The phase of the last n smoothed prices, n being the smoothed period
// rounded and held within the history; once the front end has completed
// on this bar.
struct CyclePhase {
  double phase;
  std::size_t n;
};
CyclePhase dominant_cycle_phase(const HilbertFrontEnd<true>& front);

class HtDcPhase {
 public:
  static std::expected<HtDcPhase, core::IndicatorError> create() { return HtDcPhase(); }
  std::optional<double> update(double x) {
    if (!front_.step(x) || front_.count() < 50) return std::nullopt;
    return dominant_cycle_phase(front_).phase;
  }
  std::uint64_t warm_up() const noexcept { return 50; }

 private:
  HilbertFrontEnd<true> front_;
};

class SineWave {
 public:
  static std::expected<SineWave, core::IndicatorError> create() { return SineWave(); }
  std::optional<double> update(double x) {
    const auto phase = phase_.update(x);
    if (!phase) return std::nullopt;
    return std::sin(*phase * 0.017453292519943295);
  }
  std::uint64_t warm_up() const noexcept { return 50; }

 private:
  HtDcPhase phase_;
};

}  // namespace velmor::indicators
