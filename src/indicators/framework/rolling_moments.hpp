#pragma once
// Rolling moments of the last n values: sums of powers of d = x - K about a
// shift K, kept in constant time per value and re-centred on the exact
// window mean every n values so the sums cannot drift. K is the first value
// until the first re-centring, which comes when the window first fills.
//
// Two forms: Two keeps s1, s2 (mean, variance); Four also keeps s3 and s4
// (skewness, kurtosis). Storage grows as values arrive, so an unbounded
// window costs nothing until it fills.
#include <cmath>
#include <cstdint>
#include <expected>

#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

enum class MomentForm : std::uint8_t { Two, Four };

template <MomentForm Form>
class RollingMoments {
 public:
  static constexpr bool kFour = Form == MomentForm::Four;

  // n >= 1; callers bound it as their type requires.
  explicit RollingMoments(std::uint64_t n) : window_(n), n_(n), nf_(static_cast<double>(n)) {}

  // The checked state for a period: 0, then a period above MAX_PERIOD, are
  // refused.
  static std::expected<RollingMoments, core::IndicatorError> create(std::uint64_t n) {
    if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
    if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
    return RollingMoments(n);
  }

  // Takes a finite x and reports whether the window is full. Re-centres once
  // n values have come since the last re-centring (or more, after
  // append_only while filling).
  bool push(double x) {
    append_only(x);
    // The re-centring also rebuilds a sum that an overflowing deviation
    // left infinite or NaN, at most n values after it has left; the other
    // sums keep their running bits until then.
    if (since_ >= n_) recentre();
    return full();
  }

  // push without the re-centring check, for owners that defer the first
  // re-centring until the window has been full for one value.
  void append_only(double x) {
    if (const auto old = window_.push(x)) remove(*old);
    if (!shift_set_) {
      shift_ = x;
      shift_set_ = true;
    }
    const double d = x - shift_;
    const double dd = d * d;
    s1_ = s1_ + d;
    s2_ = s2_ + dd;
    if constexpr (kFour) {
      s3_ = s3_ + d * dd;
      s4_ = s4_ + dd * dd;
    }
    ++since_;
  }

  bool full() const noexcept { return window_.full(); }
  std::uint64_t period() const noexcept { return n_; }
  std::uint64_t size() const noexcept { return window_.size(); }
  const RingWindow& window() const noexcept { return window_; }

  double shift() const noexcept { return shift_; }
  double s1() const noexcept { return s1_; }
  double s2() const noexcept { return s2_; }
  double s3() const noexcept requires kFour { return s3_; }
  double s4() const noexcept requires kFour { return s4_; }
  // The divisor is always n, not the fill: meaningful once full.
  double m1() const noexcept { return s1_ / nf_; }
  double m2() const noexcept { return s2_ / nf_; }
  double m3() const noexcept requires kFour { return s3_ / nf_; }
  double m4() const noexcept requires kFour { return s4_ / nf_; }

  // K + s1 / n.
  double mean() const noexcept { return shift_ + m1(); }
  // Population variance s2/n - (s1/n)^2; a negative or NaN residue is 0.
  double variance() const noexcept {
    const double a = m1();
    const double b = m2();
    const double v = b - a * a;
    return v > 0.0 ? v : 0.0;
  }
  // Sample deviation (divisor n - 1): one fused step, then a division; a
  // negative or NaN residue gives 0.
  double sample_deviation() const noexcept {
    const double m = m1();
    const double t = (-m) * m;
    const double v = std::fma(nf_, t, s2_) / (nf_ + (-1.0));
    return v > 0.0 ? std::sqrt(v) : 0.0;
  }

 private:
  void remove(double v) {
    const double d = v - shift_;
    const double dd = d * d;
    s1_ = s1_ - d;
    s2_ = s2_ - dd;
    if constexpr (kFour) {
      s3_ = s3_ - dd * d;
      s4_ = s4_ - dd * dd;
    }
  }

  // K becomes the exact window mean and the sums are rebuilt about it.
  void recentre() {
    double sum = 0.0;
    window_.for_each([&](double v) { sum = sum + v; });
    shift_ = sum / static_cast<double>(window_.size());
    resum();
    since_ = 0;
  }

  // The sums from the window about the current shift, oldest first.
  void resum() {
    double a = 0.0, b = 0.0, c = 0.0, e = 0.0;
    window_.for_each([&](double v) {
      const double d = v - shift_;
      const double dd = d * d;
      a = a + d;
      b = b + dd;
      if constexpr (kFour) {
        c = c + d * dd;
        e = e + dd * dd;
      }
    });
    s1_ = a;
    s2_ = b;
    s3_ = c;
    s4_ = e;
  }

  RingWindow window_;
  std::uint64_t n_;
  double nf_;
  double shift_ = 0.0;
  bool shift_set_ = false;
  double s1_ = 0.0;
  double s2_ = 0.0;
  double s3_ = 0.0;
  double s4_ = 0.0;
  std::uint64_t since_ = 0;
};

using TwoMoments = RollingMoments<MomentForm::Two>;
using FourMoments = RollingMoments<MomentForm::Four>;

// The sample deviation of a full two-moment window.
inline double moment_sample_deviation(const TwoMoments& m) { return m.sample_deviation(); }

}  // namespace velmor::indicators
