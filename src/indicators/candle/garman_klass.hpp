#pragma once
// Log-range volatility over the last n candles, annualised by P periods a
// year, as a percentage: "GarmanKlassVolatility", "ParkinsonVolatility" and
// "RogersSatchellVolatility" share one constructor and one window of
// per-bar terms, re-summed every n appends.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

// The Rogers-Satchell term of one bar: the second product rounded, the first
// fused with the sum.
inline double rogers_satchell_term(const core::Candle& c) {
  return std::fma(std::log(c.high / c.close), std::log(c.high / c.open),
                  std::log(c.low / c.close) * std::log(c.low / c.open));
}

// max(v, 0) that also turns NaN into 0.
inline double non_negative(double v) { return v > 0.0 ? v : 0.0; }

// sqrt(P) * sqrt(variance) * 100.
inline double annualised_percent(double periods_per_year, double variance) {
  return std::sqrt(periods_per_year) * std::sqrt(variance) * 100.0;
}

enum class LogRange : std::uint8_t { GarmanKlass, Parkinson, RogersSatchell };

template <LogRange K>
class LogRangeVolatility {
 public:
  // n or P zero, then n above MAX_PERIOD; P is a scalar and has no bound.
  static std::expected<LogRangeVolatility, core::IndicatorError> create(std::uint64_t n, std::uint64_t p) {
    if (auto ok = check_nonzero({n, p}); !ok) return std::unexpected(ok.error());
    if (auto ok = check_max({n}); !ok) return std::unexpected(ok.error());
    return LogRangeVolatility(n, p);
  }

  std::optional<double> update(const core::Candle& c) {
    window_.push(bar_term(c));
    if (!window_.full()) return std::nullopt;
    const double sum = window_.sum();
    double variance = 0.0;
    if constexpr (K == LogRange::Parkinson) variance = non_negative((sum * 0.3606737602222412) / divisor_);
    else variance = non_negative(sum / divisor_);
    return annualised_percent(periods_, variance);
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  LogRangeVolatility(std::uint64_t n, std::uint64_t p)
      : window_(n, n), divisor_(static_cast<double>(n)), periods_(static_cast<double>(p)) {}

  static double bar_term(const core::Candle& c) {
    if constexpr (K == LogRange::RogersSatchell) {
      return rogers_satchell_term(c);
    } else {
      const double a = std::log(c.high / c.low);
      if constexpr (K == LogRange::Parkinson) {
        return a * a;
      } else {
        const double b = std::log(c.close / c.open);
        // -(2 ln 2 - 1) written out.
        return ((-0.3862943611198906) * b) * b + (0.5 * a) * a;
      }
    }
  }

  ValueSumWindow<> window_;  // re-summed every n appends
  double divisor_;
  double periods_;
};

using GarmanKlassVolatility = LogRangeVolatility<LogRange::GarmanKlass>;
using ParkinsonVolatility = LogRangeVolatility<LogRange::Parkinson>;
using RogersSatchellVolatility = LogRangeVolatility<LogRange::RogersSatchell>;

}  // namespace velmor::indicators
