#pragma once
// The absolute price oscillator: the fast exponential average of the close
// less the slow one.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"

namespace velmor::indicators {

class Apo {
 public:
  static std::expected<Apo, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);

  std::optional<double> update(double x) {
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    if (!f || !s) return std::nullopt;
    return *f - *s;
  }

  std::uint64_t warm_up() const noexcept { return slow_.period(); }

 private:
  Apo(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}

  Ema fast_;
  Ema slow_;
};

inline std::expected<Apo, core::IndicatorError> Apo::create(std::uint64_t fast, std::uint64_t slow) {
  if (fast == 0 || slow == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("APO fast period must be strictly less than slow"));
  if (fast > core::MAX_PERIOD || slow > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Apo(fast, slow);
}

}  // namespace velmor::indicators
