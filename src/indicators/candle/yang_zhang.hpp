#pragma once
// "YangZhangVolatility": overnight, open-to-close and Rogers-Satchell
// variances of the last n candles combined with Yang and Zhang's weight,
// annualised by P periods a year, as a percentage.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class YangZhangVolatility {
 public:
  // n or P zero, then n < 2, then n above MAX_PERIOD; P has no bound.
  static std::expected<YangZhangVolatility, core::IndicatorError> create(std::uint64_t n, std::uint64_t p);
  std::optional<double> update(const core::Candle& c);
  // The first candle only records its close: n + 1.
  std::uint64_t warm_up() const noexcept;

 private:
  // A window of log returns with sums of deviations from a shift K (the
  // first value, then the window mean at each re-centring).
  struct Moments {
    explicit Moments(std::uint64_t n) : ring(n) {}
    void push(double x);
    void recentre();
    // Sample variance, fma(n, -(m m), s2) / (n - 1), at least 0.
    double variance(double n, double n_minus_1) const;

    RingWindow ring;
    double shift = 0.0;
    bool has_shift = false;
    double s1 = 0.0;
    double s2 = 0.0;
  };

  YangZhangVolatility(std::uint64_t n, std::uint64_t p);

  std::optional<double> prev_close_;
  Moments overnight_;
  Moments open_close_;
  ValueSumWindow<> rogers_satchell_;
  std::uint64_t n_;
  double n_f_;
  double n_minus_1_;
  double periods_;
  double k_;
  std::uint64_t since_recentre_ = 0;
};

}  // namespace velmor::indicators
