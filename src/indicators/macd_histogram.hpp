/*
 * Steps the three Ema cores on each close and hands the fast and slow results, with the signal
 * core, to macd_lines. It returns the histogram only once macd_lines yields both lines. create
 * validates periods with check_macd_periods before any core is built.
 */
#pragma once
// The MACD histogram: the MACD line (fast less slow exponential average of
// the close) less its signal average.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"
#include "indicators/macd_line.hpp"

namespace velmor::indicators {

class MacdHistogram {
 public:
  static std::expected<MacdHistogram, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                   std::uint64_t signal);

  std::optional<double> update(double x) {
    // Both averages advance on every close, even before either has an answer.
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    const auto lines = macd_lines(f, s, signal_);
    if (!lines) return std::nullopt;
    // A MACD of 1.5 against a signal of 1.2 gives 0.3.
    return lines->macd - lines->signal;
  }

  // slow + signal - 1; both are at most MAX_PERIOD.
  std::uint64_t warm_up() const noexcept { return slow_.period() + signal_.period() - 1; }

 private:
  // Private, so any instance comes through create with checked periods.
  MacdHistogram(std::uint64_t fast, std::uint64_t slow, std::uint64_t signal)
      : fast_(fast), slow_(slow), signal_(signal) {}

  Ema fast_;
  Ema slow_;
  Ema signal_;
};

inline std::expected<MacdHistogram, core::IndicatorError> MacdHistogram::create(std::uint64_t fast, std::uint64_t slow,
                                                                         std::uint64_t signal) {
  // Uses MACD_FAST_SLOW as the order message, the same fast-below-slow rule as the other MACDs.
  if (auto ok = check_macd_periods(fast, slow, signal, MACD_FAST_SLOW); !ok) return std::unexpected(ok.error());
  return MacdHistogram(fast, slow, signal);
}

}  // namespace velmor::indicators
