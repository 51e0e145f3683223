/*
 * Every close goes to both exponential averages on each update so neither falls behind, and a
 * value comes only once both answer; create checks the periods as nonzero, then fast below slow,
 * then within the maximum, in that order.
 */
#pragma once
// The absolute price oscillator: the fast exponential average of the close
// less the slow one.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"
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

  // Reports the slow period; create keeps fast strictly below it.
  std::uint64_t warm_up() const noexcept { return slow_.period(); }

 private:
  Apo(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}

  Ema fast_;
  Ema slow_;
};

inline std::expected<Apo, core::IndicatorError> Apo::create(std::uint64_t fast, std::uint64_t slow) {
  if (auto ok = check_nonzero({fast, slow}); !ok) return std::unexpected(ok.error());
  // Equal periods are rejected: fast 10 with slow 10 fails here.
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("APO fast period must be strictly less than slow"));
  if (auto ok = check_max({fast, slow}); !ok) return std::unexpected(ok.error());
  return Apo(fast, slow);
}

}  // namespace velmor::indicators
