#pragma once
// The MACD histogram: the MACD line (fast less slow exponential average of
// the close) less its signal average.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"

namespace velmor::indicators {

class MacdHistogram {
 public:
  static std::expected<MacdHistogram, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                   std::uint64_t signal);

  std::optional<double> update(double x) {
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    if (!f || !s) return std::nullopt;
    const double line = *f - *s;
    if (!std::isfinite(line)) return std::nullopt;
    const auto sig = signal_.update(line);
    if (!sig) return std::nullopt;
    return line - *sig;
  }

  // slow + signal - 1; both are at most MAX_PERIOD.
  std::uint64_t warm_up() const noexcept { return slow_.period() + signal_.period() - 1; }

 private:
  MacdHistogram(std::uint64_t fast, std::uint64_t slow, std::uint64_t signal)
      : fast_(fast), slow_(slow), signal_(signal) {}

  Ema fast_;
  Ema slow_;
  Ema signal_;
};

inline std::expected<MacdHistogram, core::IndicatorError> MacdHistogram::create(std::uint64_t fast, std::uint64_t slow,
                                                                         std::uint64_t signal) {
  if (fast == 0 || slow == 0 || signal == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("fast period must be strictly less than slow period"));
  if (fast > core::MAX_PERIOD || slow > core::MAX_PERIOD || signal > core::MAX_PERIOD)
    return std::unexpected(core::IndicatorError::max_period());
  return MacdHistogram(fast, slow, signal);
}

}  // namespace velmor::indicators
