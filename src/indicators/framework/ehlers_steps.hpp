#pragma once
// The recursive steps several cycle filters are built from: the two-pole
// super smoother, the two-pole highpass, the one-pole highpass of the
// roofing filter, the bandpass and the Laguerre stages. Coefficients are
// fixed at construction; every operation is rounded on its own, in the
// order written.
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/numeric.hpp"

namespace velmor::indicators {

// The last two inputs and outputs of a second-order recurrence, which
// needs two earlier inputs before it applies.
struct TwoBack {
  // Whether two earlier inputs exist; counts the input while they do not.
  bool primed() {
    if (seen >= 2) return true;
    ++seen;
    return false;
  }
  double shift(double x, double y) {
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

  double x1 = 0.0;
  double x2 = 0.0;
  double y1 = 0.0;
  double y2 = 0.0;
  std::uint8_t seen = 0;
};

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
    const double f = s_.primed() ? c3_ * s_.y2 + (c2_ * s_.y1 + c1_ * core::overflow_safe_midpoint(v, s_.x1)) : v;
    return s_.shift(v, f);
  }

  double c1() const noexcept { return c1_; }
  double c2() const noexcept { return c2_; }
  double c3() const noexcept { return c3_; }

 private:
  double c1_ = 0.0;
  double c2_ = 0.0;
  double c3_ = 0.0;
  TwoBack s_;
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
    const double h = s_.primed() ? coef_.next(s_.y1, s_.y2, (u - (s_.x1 + s_.x1)) + s_.x2) : 0.0;
    return s_.shift(u, h);
  }

 private:
  TwoPoleHighpass coef_;
  TwoBack s_;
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
    const double bp = s_.primed() ? (feedback_ * s_.y1 + (x - s_.x2) * gain_) - alpha_ * s_.y2 : 0.0;
    return s_.shift(x, bp);
  }

 private:
  double alpha_;
  double feedback_;
  double gain_;
  TwoBack s_;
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
