#pragma once
// The MESA adaptive moving average (MAMA) and its following average (FAMA):
// the smoothing factor follows the rate of change of the close series'
// phase, measured with a Hilbert transform. "Mama" publishes both lines.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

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

inline constexpr std::array<std::string_view, 2> MAMA_OUTPUTS = {"mama", "fama"};

// Answers with MAMA.
class MamaIndicator {
 public:
  static constexpr const auto& output_names = MAMA_OUTPUTS;
  // Both limits finite with 0 < slow_limit <= fast_limit <= 1, else refused.
  static std::expected<MamaIndicator, core::IndicatorError> create(double fast_limit, double slow_limit);

  std::optional<double> update(double x, std::span<double, 2> out);

  // The core answers from the 33rd close whatever the limits.
  std::uint64_t warm_up() const noexcept { return 33; }

 private:
  explicit MamaIndicator(Mama c) : core_(c) {}
  Mama core_;
};

}  // namespace velmor::indicators
