#pragma once
// "Vwap" and "AnchoredVwap": the volume-weighted typical price over every
// valid candle since the first. Nothing moves the anchor, so the anchored
// form is the same state.
// Volume-weighted averages of the typical price ((high + low) + close) / 3:
// "SessionVwap" restarts at each local calendar day, "RollingVwap" covers
// the last n candles, "VwapStdDevBands" runs from the first candle with
// bands at a multiple of the volume-weighted standard deviation.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/candle/cci.hpp"
#include "indicators/framework/session_day.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class Vwap {
 public:
  static std::expected<Vwap, core::IndicatorError> create() { return Vwap(); }
  // Nothing while no volume has been seen; the sums keep going through
  // bars without volume.
  std::optional<double> update(const core::Candle& c) {
    pv_sum_ = typical_price(c) * c.volume + pv_sum_;
    volume_sum_ = c.volume + volume_sum_;
    if (volume_sum_ == 0.0) return std::nullopt;
    return pv_sum_ / volume_sum_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  double pv_sum_ = 0.0;
  double volume_sum_ = 0.0;
};

// Anchored at the first valid candle it receives.
using AnchoredVwap = Vwap;


class SessionVwap {
 public:
  // Every offset is accepted.
  static std::expected<SessionVwap, core::IndicatorError> create(std::int32_t utc_offset_minutes) {
    return SessionVwap(utc_offset_minutes);
  }
  // The day's VWAP so far; the typical price while the day has no volume.
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit SessionVwap(std::int32_t offset) : day_(offset) {}

  SessionDay day_;
  double sum_pv_ = 0.0;
  double sum_v_ = 0.0;
};

class RollingVwap {
 public:
  // n zero, then above MAX_PERIOD.
  static std::expected<RollingVwap, core::IndicatorError> create(std::uint64_t n);
  // Once n candles are held and any of them has volume.
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  std::size_t allocated() const noexcept { return window_.allocated(); }

 private:
  struct Pair {
    double pv;
    double volume;
  };
  static std::array<double, 2> terms(const Pair& p) { return {p.pv, p.volume}; }

  // Re-summed every n updates, so the running sums cannot drift.
  explicit RollingVwap(std::uint64_t n) : window_(n, n) {}

  SumWindow<Pair, 2, &RollingVwap::terms> window_;
  std::uint64_t volumes_held_ = 0;  // pairs in the window with a positive volume
};

inline constexpr std::array<std::string_view, 4> VWAP_BAND_OUTPUTS = {"upper", "middle", "lower", "stddev"};

class VwapStdDevBands {
 public:
  static constexpr const auto& output_names = VWAP_BAND_OUTPUTS;
  // A multiplier that is not positive is refused.
  static std::expected<VwapStdDevBands, core::IndicatorError> create(double multiplier);
  // From the first candle with positive cumulative volume; returns upper.
  std::optional<double> update(const core::Candle& c, std::span<double, 4> out);
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit VwapStdDevBands(double multiplier) : multiplier_(multiplier) {}

  double multiplier_;
  // Moments are taken about the first typical price to keep the sums small.
  std::optional<double> anchor_;
  double sum_vd_ = 0.0;
  double sum_vd2_ = 0.0;
  double sum_v_ = 0.0;
};

}  // namespace velmor::indicators
