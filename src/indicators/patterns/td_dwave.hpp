#pragma once
// "TdDWave": the DeMark wave count. A candle is a pivot high (low) when its
// high (low) is strictly beyond every other of the `period` candles either
// side; alternating pivots number the waves 1 to 8 and round again. The
// value is the current wave, held between pivots.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class TdDWave {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<TdDWave, core::IndicatorError> create(std::uint64_t period);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

  std::size_t allocated() const noexcept { return window_.allocated(); }

 private:
  enum class Pivot : std::uint8_t { None, High, Low };
  // Only the prices the pivot test reads.
  struct Range {
    double high;
    double low;
  };

  explicit TdDWave(std::uint64_t period) : window_(2 * period + 1), period_(period) {}

  BasicRing<Range> window_;
  std::uint64_t period_;
  Pivot last_pivot_ = Pivot::None;
  std::uint32_t wave_ = 0;
  std::optional<double> last_value_;
};

}  // namespace velmor::indicators
