/*
 * Steps the cycle oscillators one close at a time; each update returns nullopt until its window or
 * filter history is ready. EhlersStochastic and FisherTransform place the value in its window's
 * range through fma(frac, 2, -1), which maps 0..1 onto -1..1. The filter-based oscillators keep
 * their previous-bar values in members and shift them only after using them. clamp_from_below
 * bounds the correlation trend and the Fisher smoothing.
 */
#include "indicators/close/ehlers_oscillators.hpp"

#include <algorithm>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {

// The larger of lo and v, then the smaller of hi and that; NaN gives lo.
double clamp_from_below(double v, double lo, double hi) { return core::nan_min(hi, core::nan_max(lo, v)); }

}  // namespace

std::expected<CyberneticCycle, core::IndicatorError> CyberneticCycle::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  // alpha = 2 / (n + 1); for example, n = 9 gives 0.2.
  return CyberneticCycle(2.0 / (static_cast<double>(n) + 1.0));
}

std::optional<double> CyberneticCycle::update(double x) {
  // count_ stops at 4, so the small counter never wraps.
  if (count_ < 4) ++count_;
  // From the fourth close on, the smoothing is (x + 2 x1 + 2 x2 + x3) / 6. Before then the raw
  // close stands in, because the older closes are still zero.
  const double s = count_ >= 4 ? (x3_ + ((x2_ + x2_) + ((x1_ + x1_) + x))) / 6.0 : x;
  s2_ = s1_;
  s1_ = s0_;
  s0_ = s;
  double cycle;
  if (count_ >= 3) {
    // From the third close on, the highpass takes the smoothed series' second difference, s0 - 2
    // s1 + s2, together with its own last two outputs.
    cycle = hp_.next(c1_, c2_, s2_ + (s0_ - (s1_ + s1_)));
  } else {
    // On the first close x1 is the close itself, so the cycle is 0. Closes 10 then 12 give (12 -
    // 20 + 12) / 4 = 1 on the second close.
    const double x1 = count_ >= 2 ? x1_ : x;
    cycle = ((x - (x1 + x1)) + x) * 0.25;  // two bars back is absent too
  }
  // The shifts come after the cycle is computed, so this bar's calculation used the previous bars'
  // values.
  c2_ = c1_;
  c1_ = cycle;
  x3_ = x2_;
  x2_ = x1_;
  x1_ = x;
  return cycle;
}

std::expected<CenterOfGravity, core::IndicatorError> CenterOfGravity::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return CenterOfGravity(n);
}

std::optional<double> CenterOfGravity::update(double x) {
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  double num = 0.0;
  double den = 0.0;
  const std::size_t n = window_.size();
  // w = 0 is the newest value, with weight 1. For n = 3 and closes 1, 2, 3 (3 newest): num = 3 + 4
  // + 3 = 10, den = 6, and the result is 2 - 10/6 ≈ 0.333.
  for (std::size_t w = 0; w < n; ++w) {
    const double y = window_.before_newest(w);
    num += (static_cast<double>(w) + 1.0) * y;
    den += y;
  }
  // A sum near zero returns 0 instead of dividing; the negated test also catches a NaN sum.
  if (!(std::fabs(den) > core::EPS)) return 0.0;
  return (static_cast<double>(n) + 1.0) * 0.5 - num / den;
}

std::expected<CorrelationTrendIndicator, core::IndicatorError> CorrelationTrendIndicator::create(std::uint64_t n) {
  if (n < 2) return std::unexpected(core::IndicatorError::invalid_period("CTI needs period >= 2"));
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return CorrelationTrendIndicator(n);
}

CorrelationTrendIndicator::CorrelationTrendIndicator(std::uint64_t n)
    : window_(n), nf_(static_cast<double>(n)), den_(n) {}

std::optional<double> CorrelationTrendIndicator::update(double x) {
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const CentredSums c = centred_sums<true>(window_, nf_);
  const double den = den_.d * (c.dd * nf_ - c.d * c.d);
  // A zero denominator returns 0. A NaN quotient comes out as -1 through clamp_from_below.
  if (den == 0.0) return 0.0;
  return clamp_from_below((c.id * nf_ - den_.sx * c.d) / std::sqrt(den), -1.0, 1.0);
}

std::expected<EhlersStochastic, core::IndicatorError> EhlersStochastic::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return EhlersStochastic(n);
}

std::optional<double> EhlersStochastic::update(double x) {
  const auto f = roofing_.step(x);
  // Nothing is pushed until the roofing stage yields a value, so the window counts filter outputs,
  // not closes.
  if (!f) return std::nullopt;
  extremes_.push(*f);
  if (extremes_.pushed() < n_) return std::nullopt;
  const double hh = extremes_.max();
  const double ll = extremes_.min();
  // For example, f = 3, ll = 1 and hh = 5 give 0.5 * 2 - 1 = 0. A flat range gives 0.
  const double v = hh - ll > 0.0 ? std::fma((*f - ll) / (hh - ll), 2.0, -1.0) : 0.0;
  const double out = has_prev_ ? core::overflow_safe_midpoint(v, prev_) : v;
  // prev_ keeps the unaveraged value, so each output is the mean of two raw values, not a running
  // average.
  prev_ = v;
  has_prev_ = true;
  return out;
}

// The highpass period has no bound: it sizes nothing.
std::expected<EvenBetterSinewave, core::IndicatorError> EvenBetterSinewave::create(std::uint64_t hp_period,
                                                                                   std::uint64_t lp_period) {
  if (hp_period == 0 || lp_period == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (lp_period > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return EvenBetterSinewave(hp_period, lp_period);
}

EvenBetterSinewave::EvenBetterSinewave(std::uint64_t hp_period, std::uint64_t lp_period)
    : smoother_(static_cast<double>(lp_period)) {
  const double t = 6.283185307179586 / static_cast<double>(hp_period);
  alpha1_ = (1.0 - std::sin(t)) / std::cos(t);
  // t = 2 pi / hp, alpha1 = (1 - sin t) / cos t, gain = (1 + alpha1) / 2. For example, hp = 40
  // gives alpha1 ≈ 0.854 and gain ≈ 0.927.
  gain_ = core::overflow_safe_midpoint(1.0, alpha1_);
}

std::optional<double> EvenBetterSinewave::update(double x) {
  // The first close has no previous close, so its highpass is 0.
  const double hp = has_prev_ ? alpha1_ * hp_ + (x - prev_close_) * gain_ : 0.0;
  prev_close_ = x;
  has_prev_ = true;
  // hp_ is stored before the finiteness check, so a non-finite value feeds the next bar's
  // recursion, while the smoother is never stepped with it.
  hp_ = hp;
  if (!std::isfinite(hp)) return std::nullopt;
  const double f = smoother_.step(hp);
  // ready is read before counting, so the first two smoother outputs only fill f1 and f2, and the
  // third output gets the first value.
  const bool ready = outputs_ >= 2;
  const double f1 = f1_;
  const double f2 = f2_;
  f2_ = f1_;
  f1_ = f;
  if (!ready) {
    ++outputs_;
    return std::nullopt;
  }
  // The three-bar mean over the root of the three-bar mean square cannot exceed 1 in size; the
  // clamp below absorbs rounding.
  const double pwr = ((f2 * f2) + ((f1 * f1) + (f * f))) / 3.0;
  const double wave = (f2 + (f + f1)) / 3.0;
  if (!(pwr > 0.0)) return 0.0;
  return std::min(std::max(wave / std::sqrt(pwr), -1.0), 1.0);
}

std::expected<FisherTransform, core::IndicatorError> FisherTransform::create(std::uint64_t n) {
  // SeedState::create checks n, and its error is passed on unchanged.
  auto s = SeedState::create(n);
  if (!s) return std::unexpected(s.error());
  return FisherTransform(std::move(*s));
}

std::optional<double> FisherTransform::update(double x) {
  extremes_.push(x);
  if (extremes_.pushed() < seed_.period) return std::nullopt;
  const double hh = extremes_.max();
  const double ll = extremes_.min();
  const double raw = hh - ll > 0.0 ? std::fma((x - ll) / (hh - ll), 2.0, -1.0) : 0.0;
  // v = 0.33 raw + 0.67 previous v, clamped to ±0.999. At v = 0.999 the term log(1999) / 2 is
  // about 3.80, so it stays finite.
  const double v = clamp_from_below(std::fma(raw, 0.33, seed_.sum * 0.67), -0.999, 0.999);
  seed_.sum = v;
  // Half the previous Fisher value is added; on the first output there is none, so the term is 0.
  const double h = seed_.last ? *seed_.last * 0.5 : 0.0;
  const double fisher = std::fma(std::log((v + 1.0) / (1.0 - v)), 0.5, h);
  seed_.last = fisher;
  return fisher;
}

std::expected<InverseFisherTransform, core::IndicatorError> InverseFisherTransform::create(double scale) {
  // The negated test rejects NaN and infinity as well as zero and negative scales.
  if (!(scale > 0.0 && std::isfinite(scale)))
    return std::unexpected(core::IndicatorError::invalid_period("scale must be a positive finite number"));
  return InverseFisherTransform(scale);
}

std::expected<UniversalOscillator, core::IndicatorError> UniversalOscillator::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return UniversalOscillator(n);
}

std::optional<double> UniversalOscillator::update(double x) {
  // Every path calls shift, so the two-bar history advances even when nothing is returned.
  const auto shift = [&] {
    x2_ = x1_;
    x1_ = x;
  };
  if (closes_ < 2) {
    ++closes_;
    shift();
    return std::nullopt;
  }
  // wn is half the change from the close two bars back.
  const double wn = (x - x2_) * 0.5;
  // A non-finite change never reaches the smoother, and the previous output is repeated; before
  // any output, that is nullopt.
  if (!std::isfinite(wn)) {
    shift();
    return last_;
  }
  const double f = smoother_.step(wn);
  // The peak decays by 0.9% per bar. A larger |f| replaces it, and so does any |f| when the peak
  // is NaN.
  peak_ = peak_ * 0.991;
  if (std::isnan(peak_) || std::fabs(f) > peak_) peak_ = std::fabs(f);
  // A zero peak gives 0 instead of dividing.
  const double v = peak_ > 0.0 ? std::min(std::max(f / peak_, -1.0), 1.0) : 0.0;
  shift();
  last_ = v;
  return v;
}

}  // namespace velmor::indicators
