#pragma once
// The MESA adaptive moving average (MAMA) and its following average (FAMA):
// the smoothing factor follows the rate of change of the close series'
// phase, measured with a Hilbert transform.
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/close/hilbert_transform.hpp"

namespace velmor::indicators {

struct MamaValue {
  double mama = 0.0;
  double fama = 0.0;
  friend bool operator==(const MamaValue&, const MamaValue&) = default;
};

class Mama {
 public:
  // Both limits finite with 0 < slow <= fast <= 1, checked by the owner.
  Mama(double fast_limit, double slow_limit);
  // The checked construction: both limits finite with 0 < slow <= fast <= 1.
  static std::expected<Mama, core::IndicatorError> create(double fast_limit, double slow_limit);

  // (MAMA, FAMA) from the 33rd finite input on; a non-finite input changes
  // nothing.
  std::optional<MamaValue> update(double x);

  std::optional<MamaValue> last_value() const noexcept { return last_; }
  double fast_limit() const noexcept { return fast_; }
  double slow_limit() const noexcept { return slow_; }
  // The smoothed dominant cycle period in bars and the latest phase in degrees.
  double period() const noexcept { return front_.period(); }
  double phase() const noexcept { return phase_; }

 private:
  HilbertFrontEnd<false> front_;
  std::optional<MamaValue> last_;
  double fast_;
  double slow_;
  double phase_ = 0.0;
  double mama_ = 0.0;
  double fama_ = 0.0;
};

}  // namespace velmor::indicators
