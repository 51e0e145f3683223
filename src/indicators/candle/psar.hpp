#pragma once
// Wilder's parabolic stop-and-reverse: "Psar" (one set of acceleration
// factors, the stop level itself) and "SarExt" (factors per side, a chosen
// start, an offset on each reversal, and the side in the sign: + long,
// - short). Both answer from the second valid candle.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// Acceleration factor: where it starts, its rise per new extreme, its cap.
struct SarFactors {
  double init;
  double step;
  double max;
};

struct SarSettings {
  double start_value;  // 0: the side from the first two candles; > 0 long; < 0 short, at |start_value|
  double offset;       // fraction of the stop moved away from price on a reversal
  bool apply_offset;
  SarFactors long_side;
  SarFactors short_side;
};

// The stop-and-reverse walk shared by both types.
class SarState {
 public:
  explicit SarState(const SarSettings& s) : s_(s), af_(s.long_side.init) {}

  // The stop level once two valid candles have been seen.
  std::optional<double> update(const core::Candle& c);
  bool is_short() const noexcept { return short_; }

 private:
  SarSettings s_;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  double prev2_high_ = 0.0;
  double prev2_low_ = 0.0;
  double sar_ = 0.0;
  double ep_ = 0.0;  // extreme point of the current side
  double af_;
  bool has_prev_ = false;
  bool started_ = false;
  bool short_ = false;
};

class Psar {
 public:
  // Each factor not positive, then af_start > af_max.
  static std::expected<Psar, core::IndicatorError> create(double af_start, double af_step, double af_max);
  std::optional<double> update(const core::Candle& c) { return state_.update(c); }
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit Psar(const SarSettings& s) : state_(s) {}
  SarState state_;
};

class SarExt {
 public:
  // Start and offset; the long factors, their order; the short factors,
  // their order.
  static std::expected<SarExt, core::IndicatorError> create(double start_value, double offset, double af_init_long,
                                                            double af_step_long, double af_max_long,
                                                            double af_init_short, double af_step_short,
                                                            double af_max_short);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit SarExt(const SarSettings& s) : state_(s) {}
  SarState state_;
};

}  // namespace velmor::indicators
