/*
 * SarState walks the parabolic stop. The first candle is only stored. The second chooses the side
 * and the first stop, either from the two candles' moves or from a non-zero start_value. After
 * that, the stop moves toward the extreme point by the acceleration factor, is kept outside the
 * two previous bars, and reverses when price reaches it. Psar and SarExt each check their inputs,
 * build one SarSettings and wrap a SarState. SarExt reports the side as the sign of the stop.
 */
#include "indicators/candle/psar.hpp"

#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {

using Error = core::IndicatorError;
using core::nan_max;
using core::nan_min;

// Each factor finite and positive, then init <= max.
Check check_factors(const SarFactors& f) {
  // The first factor that fails check_multiplier decides the error, before the init <= max test.
  for (double x : {f.init, f.step, f.max})
    if (auto ok = check_multiplier(x); !ok) return ok;
  if (f.init > f.max) return std::unexpected(Error::invalid_period("acceleration init must be <= max"));
  return {};
}

}  // namespace

std::optional<double> SarState::update(const core::Candle& c) {
  if (!has_prev_) {
    prev_high_ = c.high;
    prev_low_ = c.low;
    has_prev_ = true;
    return std::nullopt;
  }
  double ref_high = prev_high_;
  double ref_low = prev_low_;
  if (!started_) {
    // A zero start picks the side from the two bars: prev H 10, L 8 and new H 10.5, L 7 give up
    // 0.5 and down 1, so the walk goes short with the stop at 10.
    if (s_.start_value == 0.0) {
      const double up = c.high - prev_high_;
      const double down = prev_low_ - c.low;
      short_ = down > 0.0 && up < down;  // equal moves start long
      sar_ = short_ ? prev_high_ : prev_low_;
    } else {
      short_ = s_.start_value < 0.0;
      sar_ = std::fabs(s_.start_value);
    }
    ep_ = short_ ? c.low : c.high;
    af_ = short_ ? s_.short_side.init : s_.long_side.init;
    // The second candle stands in for the bar before it.
    ref_high = c.high;
    ref_low = c.low;
  } else {
    // The stop closes a fraction af of its gap to the extreme point: sar 9, ep 11, af 0.02 gives
    // 9.04.
    sar_ = (ep_ - sar_) * af_ + sar_;
    // Never inside the two previous bars' range.
    sar_ = short_ ? nan_max(nan_max(sar_, prev_high_), prev2_high_) : nan_min(nan_min(sar_, prev_low_), prev2_low_);
  }
  // A long stop reached by the low flips the side to short, and the new stop is the highest of the
  // old extreme, the reference high and this high; a short stop flips in the mirror way.
  if (!short_ && sar_ >= c.low) {
    sar_ = nan_max(nan_max(ep_, ref_high), c.high);
    // The offset moves the stop away from price by a fraction of its size: a stop of 10 with
    // offset 0.01 becomes 10.1.
    if (s_.apply_offset) sar_ = sar_ + std::fabs(sar_) * s_.offset;
    ep_ = c.low;
    af_ = s_.short_side.init;
    short_ = true;
  } else if (short_ && c.high >= sar_) {
    sar_ = nan_min(nan_min(ep_, ref_low), c.low);
    if (s_.apply_offset) sar_ = sar_ - std::fabs(sar_) * s_.offset;
    ep_ = c.high;
    af_ = s_.long_side.init;
    short_ = false;
  } else if (!short_) {
    if (c.high > ep_) {
      ep_ = c.high;
      // The factor grows only on a new extreme, by one step, and never past the side's max.
      af_ = nan_min(af_ + s_.long_side.step, s_.long_side.max);
    }
  } else if (c.low < ep_) {
    ep_ = c.low;
    af_ = nan_min(af_ + s_.short_side.step, s_.short_side.max);
  }
  // On the first started bar there is no older bar, so both history slots take this candle and the
  // next clamp uses it twice.
  if (started_) {
    prev2_high_ = prev_high_;
    prev2_low_ = prev_low_;
  } else {
    prev2_high_ = c.high;
    prev2_low_ = c.low;
  }
  prev_high_ = c.high;
  prev_low_ = c.low;
  started_ = true;
  return sar_;
}

std::expected<Psar, Error> Psar::create(double af_start, double af_step, double af_max) {
  for (double x : {af_start, af_step, af_max})
    if (auto ok = check_multiplier(x); !ok) return std::unexpected(ok.error());
  if (af_start > af_max) return std::unexpected(Error::invalid_period("af_start must be <= af_max"));
  const SarFactors f{af_start, af_step, af_max};
  // Psar uses no start value and no offset, and gives both sides the same factors.
  return Psar(SarSettings{0.0, 0.0, false, f, f});
}

std::expected<SarExt, Error> SarExt::create(double start_value, double offset, double af_init_long,
                                            double af_step_long, double af_max_long, double af_init_short,
                                            double af_step_short, double af_max_short) {
  // start_value may take any finite sign; offset must be finite and not negative.
  if (!std::isfinite(start_value) || !std::isfinite(offset) || offset < 0.0)
    return std::unexpected(Error::multiplier_not_positive());
  const SarFactors up{af_init_long, af_step_long, af_max_long};
  const SarFactors down{af_init_short, af_step_short, af_max_short};
  if (auto ok = check_factors(up); !ok) return std::unexpected(ok.error());
  if (auto ok = check_factors(down); !ok) return std::unexpected(ok.error());
  return SarExt(SarSettings{start_value, offset, true, up, down});
}

std::optional<double> SarExt::update(const core::Candle& c) {
  const auto sar = state_.update(c);
  if (!sar) return std::nullopt;
  return state_.is_short() ? -*sar : *sar;
}

}  // namespace velmor::indicators
