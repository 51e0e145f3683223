#pragma once
// "Smi", the stochastic momentum index: the close's distance from the
// middle of the lookback high-low range and that range, each smoothed
// twice by seeded exponential averages, as a percentage of half the range.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

class Smi {
 public:
  // A zero period, then lookback, smooth1 and smooth2 above MAX_PERIOD.
  static std::expected<Smi, core::IndicatorError> create(std::uint64_t lookback, std::uint64_t smooth1,
                                                         std::uint64_t smooth2) {
    if (auto ok = check_periods({lookback, smooth1, smooth2}); !ok) return std::unexpected(ok.error());
    return Smi(lookback, smooth1, smooth2);
  }

  std::optional<double> update(const core::Candle& c) {
    highs_.push(c.high);
    lows_.push(c.low);
    if (highs_.pushed() < lookback_) return std::nullopt;
    const double hh = highs_.max();
    const double ll = lows_.min();
    const double d = c.close - core::overflow_safe_midpoint(hh, ll);
    const double r = hh - ll;
    const auto d1 = std::isfinite(d) ? d1_.update(d) : std::nullopt;
    const auto r1 = std::isfinite(r) ? r1_.update(r) : std::nullopt;
    const auto d2 = d1 && std::isfinite(*d1) ? d2_.update(*d1) : std::nullopt;
    const auto r2 = r1 && std::isfinite(*r1) ? r2_.update(*r1) : std::nullopt;
    if (!d2 || !r2) return std::nullopt;
    // A range that smooths to nothing repeats the last value.
    if (!(*r2 > 0.0)) return last_;
    const double v = (*d2 * 100.0) / (*r2 * 0.5);
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept {
    return core::sat_sub(core::sat_add(core::sat_add(lookback_, d1_.period), d2_.period), 2);
  }

 private:
  Smi(std::uint64_t lookback, std::uint64_t smooth1, std::uint64_t smooth2)
      : highs_(lookback), lows_(lookback), d1_(smooth1), r1_(smooth1), d2_(smooth2), r2_(smooth2),
        lookback_(lookback) {}

  // The extremes equal a scan of the windows from the oldest value.
  WindowExtremes highs_;
  WindowExtremes lows_;
  SeededEma d1_;
  SeededEma r1_;
  SeededEma d2_;
  SeededEma r2_;
  std::optional<double> last_;
  std::uint64_t lookback_;
};

}  // namespace velmor::indicators
