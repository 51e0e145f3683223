#pragma once
// Smoothed volume oscillators: "ForceIndex", "Vzo", "ChaikinOscillator",
// "VolumeOscillator", "TwiggsMoneyFlow" and "VolumeRsi". Each smooths a
// volume-derived series with seeded exponential, Wilder or simple averages
// and reports a difference or a ratio. Every update takes a checked candle.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

// Two series smoothed side by side, seeded together with the plain mean of
// their first n values. The owners step the seeded values themselves, since
// their recurrences round differently.
struct WilderPair {
  explicit WilderPair(std::uint64_t period) : n(static_cast<double>(period)), count_to(period) {}

  // Adds one pair to the seed; true once the pair is seeded (on this call or
  // before). Must not be called once seeded.
  bool seed(double x1, double x2) {
    sum1 += x1;
    sum2 += x2;
    if (++count < count_to) return false;
    s1 = sum1 / n;
    s2 = sum2 / n;
    seeded = true;
    return true;
  }

  double n;
  std::uint64_t count_to;
  double s1 = 0.0;
  double s2 = 0.0;
  double sum1 = 0.0;
  double sum2 = 0.0;
  std::uint64_t count = 0;
  bool seeded = false;
};

// Volume times the change of the close, exponentially smoothed.
class ForceIndex {
 public:
  static std::expected<ForceIndex, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  // The first candle only records its close.
  std::uint64_t warm_up() const noexcept;

 private:
  explicit ForceIndex(std::uint64_t n) : ema_(n) {}
  std::optional<double> prev_close_;
  SeededEma ema_;
};

// Volume signed by the close's direction against the volume, both smoothed,
// as a percentage.
class Vzo {
 public:
  static std::expected<Vzo, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept;

 private:
  explicit Vzo(std::uint64_t n) : signed_(n), volume_(n) {}
  std::optional<double> prev_close_;
  SeededEma signed_;
  SeededEma volume_;
};

// Fast minus slow average of the accumulation/distribution line.
class ChaikinOscillator {
 public:
  // A period 0, then fast >= slow, then a period above MAX_PERIOD.
  static std::expected<ChaikinOscillator, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return slow_.period; }
  double line() const noexcept { return line_; }

 private:
  ChaikinOscillator(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}
  double line_ = 0.0;
  SeededEma fast_;
  SeededEma slow_;
};

// Fast against slow simple average of the volume, as a percentage.
class VolumeOscillator {
 public:
  // A period 0, then fast >= slow, then fast and slow above MAX_PERIOD.
  static std::expected<VolumeOscillator, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return slow_.period(); }

 private:
  VolumeOscillator(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}
  Sma fast_;
  Sma slow_;
};

// Wilder-smoothed accumulation/distribution over the true range against the
// smoothed volume.
class TwiggsMoneyFlow {
 public:
  static std::expected<TwiggsMoneyFlow, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept;

 private:
  explicit TwiggsMoneyFlow(std::uint64_t n) : pair_(n) {}
  std::optional<double> prev_close_;
  WilderPair pair_;
};

// Wilder's relative strength of the volume's changes, 0 to 100.
class VolumeRsi {
 public:
  static std::expected<VolumeRsi, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept;

 private:
  explicit VolumeRsi(std::uint64_t n) : pair_(n), n_minus_1_(-1.0 + pair_.n) {}
  std::optional<double> prev_volume_;
  WilderPair pair_;
  double n_minus_1_;
};

}  // namespace velmor::indicators
