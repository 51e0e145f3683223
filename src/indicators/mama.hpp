#pragma once
// The MESA adaptive moving average (MAMA) and its following average (FAMA):
// the smoothing factor follows the rate of change of the close series'
// phase, measured with a Hilbert transform.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"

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
  double period() const noexcept { return period_; }
  double phase() const noexcept { return phase_; }

 private:
  // The last M values, newest first.
  template <std::size_t M>
  struct Recent {
    std::array<double, M> v{};
    std::size_t size = 0;

    void push(double x) {
      for (std::size_t i = (size < M ? size : M - 1); i > 0; --i) v[i] = v[i - 1];
      v[0] = x;
      if (size < M) ++size;
    }
    bool full() const { return size == M; }
    double operator[](std::size_t i) const { return v[i]; }
  };
  static double hilbert(const Recent<7>& h);

  std::optional<MamaValue> last_;
  Recent<4> prices_;
  Recent<7> smooths_;
  Recent<7> detrenders_;
  Recent<7> quadratures_;
  Recent<7> in_phases_;
  double fast_;
  double slow_;
  double i2_ = 0.0;
  double q2_ = 0.0;
  double re_ = 0.0;
  double im_ = 0.0;
  double period_ = 0.0;
  double phase_ = 0.0;
  double mama_ = 0.0;
  double fama_ = 0.0;
  std::uint64_t count_ = 0;
};

}  // namespace velmor::indicators
