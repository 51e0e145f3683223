#pragma once
// What every MACD form shares: the check of its three periods, the step
// from the fast and slow answers to the macd line and its signal, and the
// three published lines.
#include <array>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// Zero periods first, then the fast-below-slow rule (order_text), then each
// period against MAX_PERIOD.
inline std::expected<void, core::IndicatorError> check_macd_periods(std::uint64_t fast, std::uint64_t slow,
                                                                    std::uint64_t signal,
                                                                    std::string_view order_text) {
  using Error = core::IndicatorError;
  if (auto ok = check_nonzero({fast, slow, signal}); !ok) return std::unexpected(ok.error());
  if (fast >= slow) return std::unexpected(Error::invalid_period(order_text));
  if (auto ok = check_max({fast, slow, signal}); !ok) return std::unexpected(ok.error());
  return {};
}

inline constexpr std::string_view MACD_FAST_SLOW = "fast period must be strictly less than slow period";

struct MacdLines {
  double macd;
  double signal;
};

// fast and slow are what the two averages answered this bar (both have
// stepped already); the signal steps only on a finite macd line.
template <class Signal>
std::optional<MacdLines> macd_lines(std::optional<double> fast, std::optional<double> slow, Signal& signal) {
  if (!fast || !slow) return std::nullopt;
  const double macd = *fast - *slow;
  if (!std::isfinite(macd)) return std::nullopt;
  const auto sig = signal.update(macd);
  if (!sig) return std::nullopt;
  return MacdLines{macd, *sig};
}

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

// One bar of a MACD form: both averages step on every input, whatever the
// first answers, then the lines are published.
template <class Average, class Signal, class... Input>
std::optional<double> step_macd(Average& fast, Average& slow, Signal& signal, std::span<double, 3> out,
                                Input... in) {
  const auto f = fast.update(in...);
  const auto s = slow.update(in...);
  return publish_macd(macd_lines(f, s, signal), out);
}

}  // namespace velmor::indicators
