#pragma once
// Ehlers' autocorrelation periodogram: the dominant cycle period, in bars,
// of a roofing-filtered close. Each bar correlates the newest three values
// with the three at every lag 3..b, takes the spectral power of those
// correlations at every period a..b, smooths it and returns the centre of
// gravity of the periods holding at least half the peak power.
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/ehlers_steps.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class AutocorrelationPeriodogram {
 public:
  // Up to this many cosine-sine terms per bar are read from a table built
  // once; above it they are computed on every bar, with the same values.
  static constexpr std::uint64_t kTableTerms = 65'536;
  // More terms per bar than this are refused: a run could not finish.
  static constexpr std::uint64_t kMaxTerms = std::uint64_t{1} << 28;

  static std::expected<AutocorrelationPeriodogram, core::IndicatorError> create(std::uint64_t a, std::uint64_t b) {
    return create_with_table_limit(a, b, kTableTerms);
  }
  // As create, with another table limit (tests compare the two ways).
  static std::expected<AutocorrelationPeriodogram, core::IndicatorError> create_with_table_limit(
      std::uint64_t a, std::uint64_t b, std::uint64_t table_limit);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  bool uses_table() const noexcept { return use_table_; }

 private:
  AutocorrelationPeriodogram(std::uint64_t a, std::uint64_t b, bool use_table)
      : roofing_(10, b), window_(b + 3), a_(a), b_(b), use_table_(use_table) {}
  void prepare();
  void correlate();
  double power(std::uint64_t period, const double* table_row) const;

  RoofingStage roofing_;
  RingWindow window_;         // the last b + 3 roofing outputs
  std::vector<double> y_;     // the window, newest first
  std::vector<double> corr_;  // by lag, 3..b used
  std::vector<double> r_;     // smoothed power by period, a..b used
  std::vector<double> table_; // cos, sin pairs by period a..b, then lag 3..b
  double max_power_ = 0.0;
  std::uint64_t a_;
  std::uint64_t b_;
  bool use_table_;
};

}  // namespace velmor::indicators
