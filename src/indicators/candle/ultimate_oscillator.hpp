#pragma once
// "UltimateOscillator": buying pressure over true range at three horizons,
// weighted 4, 2 and 1 by parameter position, kept as three running sums
// over one shared window of (buying pressure, true range) pairs.
#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class UltimateOscillator {
 public:
  // A zero period, then any period above MAX_PERIOD; no order is required.
  static std::expected<UltimateOscillator, core::IndicatorError> create(std::uint64_t short_p,
                                                                        std::uint64_t medium_p,
                                                                        std::uint64_t long_p) {
    if (auto ok = check_periods({short_p, medium_p, long_p}); !ok) return std::unexpected(ok.error());
    return UltimateOscillator(short_p, medium_p, long_p);
  }

  std::optional<double> update(const core::Candle& c) {
    if (!prev_close_) {
      prev_close_ = c.close;
      return std::nullopt;
    }
    const double pc = *prev_close_;
    prev_close_ = c.close;
    const double true_high = core::nan_max(c.high, pc);
    const double true_low = core::nan_min(c.low, pc);
    const SumPair pair{c.close - true_low, true_high - true_low};
    // The ring keeps m + 1 pairs, so the pair leaving each horizon is
    // still there.
    window_.push(pair);
    for (Horizon& h : horizons_) {
      h.bp += pair.first;
      h.tr += pair.second;
      if (window_.size() > h.period) {
        const SumPair& gone = window_.before_newest(h.period);
        h.bp -= gone.first;
        h.tr -= gone.second;
      }
      // Only added to and subtracted from: each sum is taken again from the
      // horizon's pairs when it is due (RecountDue).
      if (h.bp_due(h.bp, h.period)) h.bp = horizon_sum(h.period, First{});
      if (h.tr_due(h.tr, h.period)) h.tr = horizon_sum(h.period, Second{});
    }
    if (++pairs_ < m_) return std::nullopt;
    const double a_short = average(horizons_[0]) * 4.0;
    const double a_medium = average(horizons_[1]) * 2.0;
    const double a_long = average(horizons_[2]);
    return (((a_medium + a_short) + a_long) * 100.0) / 7.0;
  }

  std::uint64_t warm_up() const noexcept { return core::sat_add(m_, 1); }

 private:
  struct Horizon {
    std::uint64_t period;
    double bp = 0.0;
    double tr = 0.0;
    RecountDue bp_due{};
    RecountDue tr_due{};
  };

  UltimateOscillator(std::uint64_t s, std::uint64_t m, std::uint64_t l)
      : window_(std::max({s, m, l}) + 1), horizons_{{{s}, {m}, {l}}}, m_(std::max({s, m, l})) {}

  // Buying pressure over true range; 0.5 without range.
  static double average(const Horizon& h) { return h.tr == 0.0 ? 0.5 : h.bp / h.tr; }

  // Over the last `period` pairs, oldest first.
  template <class Proj>
  double horizon_sum(std::uint64_t period, Proj proj) const {
    double s = -0.0;
    for (std::uint64_t k = std::min<std::uint64_t>(window_.size(), period); k-- > 0;) s += proj(window_.before_newest(k));
    return s;
  }

  std::optional<double> prev_close_;
  BasicRing<SumPair> window_;
  std::array<Horizon, 3> horizons_;  // short, medium, long
  std::uint64_t m_;                  // the longest horizon
  std::uint64_t pairs_ = 0;
};

}  // namespace velmor::indicators
