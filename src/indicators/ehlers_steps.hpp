#pragma once
// The recursive steps several cycle filters are built from: the two-pole
// super smoother, the two-pole highpass, the one-pole highpass of the
// roofing filter, the bandpass and the Laguerre stages. Coefficients are fixed at construction;
// every operation is rounded on its own, in the order written.
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/numeric.hpp"

namespace velmor::indicators {

// The two-pole super smoother for a period given as a float. The first two
// outputs are the inputs themselves.
class SuperSmootherStep {
 public:
  explicit SuperSmootherStep(double period) {
    const double t = 4.442882938158366 / period;  // sqrt(2) * pi / period
    const double a = std::exp(-t);
    c2_ = std::cos(t) * (a + a);
    c3_ = (-a) * a;
    c1_ = (1.0 - c2_) - c3_;
  }

  double step(double v) {
    double f = v;
    if (seen_ >= 2) f = c3_ * f2_ + (c2_ * f1_ + c1_ * core::overflow_safe_midpoint(v, prev_));
    else ++seen_;
    f2_ = f1_;
    f1_ = f;
    prev_ = v;
    return f;
  }

  double c1() const noexcept { return c1_; }
  double c2() const noexcept { return c2_; }
  double c3() const noexcept { return c3_; }

 private:
  double c1_ = 0.0;
  double c2_ = 0.0;
  double c3_ = 0.0;
  double prev_ = 0.0;
  double f1_ = 0.0;
  double f2_ = 0.0;
  std::uint8_t seen_ = 0;  // inputs so far, up to 2: the recurrence needs two outputs
};

// The two-pole highpass recurrence on an already differenced input d:
// ((k + k) * h1 + d * s) - (k * k) * h2, with k = 1 - alpha and
// s = (1 - alpha / 2)^2. Callers difference their input in their own order.
struct TwoPoleHighpass {
  explicit TwoPoleHighpass(double alpha) : k(1.0 - alpha) {
    const double b = alpha * (-0.5) + 1.0;
    s = b * b;
  }
  double next(double h1, double h2, double d) const { return ((k + k) * h1 + d * s) - (k * k) * h2; }

  double k;
  double s = 0.0;
};

// The highpass of period n on raw inputs: 0.0 for the first two, then the
// recurrence on the second difference.
class HighpassStep {
 public:
  explicit HighpassStep(std::uint64_t n) : coef_(alpha_for(n)) {}

  // alpha = ((sin t + cos t) - 1) / cos t with t = 1.414 * pi / n.
  static double alpha_for(std::uint64_t n) {
    const double t = 4.442212012175967 / static_cast<double>(n);
    return ((std::sin(t) + std::cos(t)) + (-1.0)) / std::cos(t);
  }

  double step(double u) {
    double h = 0.0;
    if (seen_ >= 2) h = coef_.next(h1_, h2_, (u - (u1_ + u1_)) + u2_);
    else ++seen_;
    u2_ = u1_;
    u1_ = u;
    h2_ = h1_;
    h1_ = h;
    return h;
  }

 private:
  TwoPoleHighpass coef_;
  double u1_ = 0.0;
  double u2_ = 0.0;
  double h1_ = 0.0;
  double h2_ = 0.0;
  std::uint8_t seen_ = 0;
};

// The roofing filter's stages: a one-pole highpass of period hp_period
// (2 pi / period), then a super smoother of period lp_period.
class RoofingStage {
 public:
  RoofingStage(std::uint64_t lp_period, std::uint64_t hp_period)
      : smoother_(static_cast<double>(lp_period)) {
    const double t = 6.283185307179586 / static_cast<double>(hp_period);
    alpha_ = ((std::sin(t) + std::cos(t)) + (-1.0)) / std::cos(t);
    keep_ = 1.0 - alpha_;
    gain_ = -0.5 * alpha_ + 1.0;
  }

  // The smoothed value; nothing when the highpass value is not finite (the
  // highpass has advanced, the smoother has not).
  std::optional<double> step(double x) {
    double hp = 0.0;
    if (has_prev_) hp = keep_ * hp1_ + (x - prev_) * gain_;
    hp1_ = hp;
    prev_ = x;
    has_prev_ = true;
    if (!std::isfinite(hp)) return std::nullopt;
    return smoother_.step(hp);
  }

  double alpha() const noexcept { return alpha_; }
  const SuperSmootherStep& smoother() const noexcept { return smoother_; }

 private:
  SuperSmootherStep smoother_;
  double alpha_ = 0.0;
  double keep_ = 0.0;
  double gain_ = 0.0;
  double prev_ = 0.0;
  double hp1_ = 0.0;
  bool has_prev_ = false;
};

// The two-pole bandpass: 0.0 until two earlier inputs exist, then
// ((1 + alpha) beta) bp1 + (x - x2)((1 - alpha) / 2) - alpha bp2.
class BandpassStep {
 public:
  BandpassStep(double beta, double alpha)
      : alpha_(alpha), feedback_((1.0 + alpha) * beta), gain_((1.0 - alpha) * 0.5) {}

  double step(double x) {
    double bp = 0.0;
    if (seen_ >= 2) bp = (feedback_ * bp1_ + (x - x2_) * gain_) - alpha_ * bp2_;
    else ++seen_;
    x2_ = x1_;
    x1_ = x;
    bp2_ = bp1_;
    bp1_ = bp;
    return bp;
  }

 private:
  double alpha_;
  double feedback_;
  double gain_;
  double x1_ = 0.0;
  double x2_ = 0.0;
  double bp1_ = 0.0;
  double bp2_ = 0.0;
  std::uint8_t seen_ = 0;
};

// Four Laguerre stages: L0' = g L0 + x h, then each later stage
// Lk' = g Lk + (L(k-1) - g L(k-1)'), from the stages' previous values.
struct LaguerreStages {
  void fill(double x) { l0 = l1 = l2 = l3 = x; }
  void step(double x, double g, double h) {
    const double n0 = g * l0 + x * h;
    const double n1 = g * l1 + (l0 - g * n0);
    const double n2 = g * l2 + (l1 - g * n1);
    const double n3 = g * l3 + (l2 - g * n2);
    l0 = n0;
    l1 = n1;
    l2 = n2;
    l3 = n3;
  }

  double l0 = 0.0;
  double l1 = 0.0;
  double l2 = 0.0;
  double l3 = 0.0;
};

}  // namespace velmor::indicators
