/*
 * Each close enters a history and the Hilbert front end; after a front-end step the phase gives a
 * sine and a 45-degree lead, and the mean of the last n closes joins a 4-3-2-1 weighted trendline.
 * The phase, sine and lead are saved on every step, also before 50 bars.
 */
#include "indicators/close/ht_trendmode.hpp"

#include <cmath>

#include "indicators/close/ht_dcphase.hpp"

namespace velmor::indicators {

std::optional<double> HtTrendMode::update(double x) {
  closes_.push(x);
  if (!front_.step(x)) return std::nullopt;
  const double sp = front_.smooth_period();
  const auto [phase, n] = dominant_cycle_phase(front_);
  const double sine = std::sin(((phase + (-0.0)) * 3.141592653589793) / 180.0);
  const double lead = std::sin(((phase + 45.0) * 3.141592653589793) / 180.0);

  // The mean of as many closes as the phase used.
  double sum = 0.0;
  for (std::size_t j = 0; j < n; ++j) sum = sum + closes_[j];
  const double it0 = sum / static_cast<double>(n);
  const double trendline = (((it2_ + it2_) + ((3.0 * it1_) + (4.0 * it0))) + it3_) / 10.0;
  it3_ = it2_;
  it2_ = it1_;
  it1_ = it0;

  double trend = 1.0;
  // Any sine-lead crossing since the previous bar restarts the trend count.
  if ((sine > lead && prev_lead_ >= prev_sine_) || (lead > sine && prev_sine_ >= prev_lead_)) {
    days_in_trend_ = 0.0;
    trend = 0.0;
  }
  days_in_trend_ += 1.0;
  if (days_in_trend_ < 0.5 * sp) trend = 0.0;
  const double delta = phase - prev_phase_;
  // A phase advance between 0.67 and 1.5 times 360 / sp is read as cycle motion.
  if (sp != 0.0 && delta > 241.20000000000002 / sp && delta < 540.0 / sp) trend = 0.0;
  if (trendline != 0.0 && std::fabs((front_.smooth() - trendline) / trendline) >= 0.015) trend = 1.0;
  prev_phase_ = phase;
  prev_sine_ = sine;
  prev_lead_ = lead;
  if (front_.count() < 50) return std::nullopt;
  return trend;
}

}  // namespace velmor::indicators
