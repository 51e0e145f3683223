#pragma once
// The MACD family: "MacdIndicator", "MacdFix", "ZeroLagMacd" and
// "VolumeWeightedMacd". Each publishes "macd", "signal" and "histogram"
// and answers with the macd line.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/macd_line.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/candle/vwma.hpp"
#include "indicators/close/zlema.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 3> MACD_OUTPUTS = {"macd", "signal", "histogram"};

// Fills the three outputs and answers with the macd line; nothing (and the
// outputs untouched) without lines.
inline std::optional<double> publish_macd(std::optional<MacdLines> lines, std::span<double, 3> out) {
  if (!lines) return std::nullopt;
  out[0] = lines->macd;
  out[1] = lines->signal;
  out[2] = lines->macd - lines->signal;
  return lines->macd;
}

// Three seeded exponential averages; also the state of "MacdFix", whose
// fast and slow weights are fixed constants.
class MacdIndicator {
 public:
  static constexpr const auto& output_names = MACD_OUTPUTS;
  // Any period 0, then fast >= slow, then a period above MAX_PERIOD.
  static std::expected<MacdIndicator, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                   std::uint64_t signal);
  // Fast 12 (alpha 0.15), slow 26 (alpha 0.075) and signal; a signal
  // above MAX_PERIOD is refused.
  static std::expected<MacdIndicator, core::IndicatorError> create_fix(std::uint64_t signal);

  // x is a finite close.
  std::optional<double> update(double x, std::span<double, 3> out) {
    // Both averages step on every close, whatever the first answers.
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    return publish_macd(macd_lines(f, s, signal_), out);
  }

  // slow + signal - 1.
  std::uint64_t warm_up() const noexcept;

 private:
  MacdIndicator(SeededEma fast, SeededEma slow, SeededEma signal)
      : fast_(fast), slow_(slow), signal_(signal) {}

  SeededEma fast_;
  SeededEma slow_;
  SeededEma signal_;
};

// The same lines from zero-lag averages; the signal is one too.
class ZeroLagMacd {
 public:
  static constexpr const auto& output_names = MACD_OUTPUTS;
  static std::expected<ZeroLagMacd, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                 std::uint64_t signal);

  std::optional<double> update(double x, std::span<double, 3> out) {
    // Both averages step on every close, whatever the first answers.
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    return publish_macd(macd_lines(f, s, signal_), out);
  }

  // (slow + lag_slow) + (signal + lag_signal) - 1.
  std::uint64_t warm_up() const noexcept;

 private:
  ZeroLagMacd(Zlema fast, Zlema slow, Zlema signal) : fast_(fast), slow_(slow), signal_(signal) {}

  Zlema fast_;
  Zlema slow_;
  Zlema signal_;
};

// The macd line from two volume-weighted averages of the candles.
class VolumeWeightedMacd {
 public:
  static constexpr const auto& output_names = MACD_OUTPUTS;
  static std::expected<VolumeWeightedMacd, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                        std::uint64_t signal);

  // c has passed the candle check.
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out) {
    const auto f = fast_.update(c.close, c.volume);
    const auto s = slow_.update(c.close, c.volume);
    return publish_macd(macd_lines(f, s, signal_), out);
  }

  // slow + signal - 1.
  std::uint64_t warm_up() const noexcept;

 private:
  VolumeWeightedMacd(Vwma fast, Vwma slow, SeededEma signal)
      : fast_(std::move(fast)), slow_(std::move(slow)), signal_(signal) {}

  Vwma fast_;
  Vwma slow_;
  SeededEma signal_;
};

}  // namespace velmor::indicators
