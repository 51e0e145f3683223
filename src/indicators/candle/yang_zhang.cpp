/*
 * Computes Yang-Zhang volatility over the last n steps between candles. Overnight and
 * open-to-close log returns each feed a Moments window of sums shifted by a reference value, and
 * Rogers-Satchell terms feed a recovering sum window. Once the window is full, the three variances
 * are blended with weight k and annualised. The shifted sums are recentred on the window mean
 * every n updates.
 */
#include "indicators/candle/yang_zhang.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/candle/garman_klass.hpp"

namespace velmor::indicators {

void YangZhangVolatility::Moments::push(double x) {
  // The evicted value is removed with the current shift, so shift may change only in recentre,
  // which rebuilds s1 and s2 with it.
  if (auto old = ring.push(x)) {
    const double d = *old - shift;
    s1 = s1 - d;
    s2 = s2 - d * d;
  }
  // The first value becomes the shift, so it adds d = 0.
  if (!has_shift) {
    shift = x;
    has_shift = true;
  }
  const double d = x - shift;
  s1 = s1 + d;
  s2 = s2 + d * d;
}

void YangZhangVolatility::Moments::recentre() {
  double sum = 0.0;
  ring.for_each([&sum](double v) { sum += v; });
  // The ring is not empty here, because recentre runs only after n pushes.
  shift = sum / static_cast<double>(ring.size());
  s1 = 0.0;
  s2 = 0.0;
  ring.for_each([this](double v) {
    const double d = v - shift;
    s1 = s1 + d;
    s2 = s2 + d * d;
  });
}

// Since m is the mean deviation from shift, s2 - n m squared is the sum of squared deviations from
// the mean; for example, values 1 and 3 with shift 1 give s1 2, s2 4, m 1, ss 2 and variance 2.
double YangZhangVolatility::Moments::variance(double n, double n_minus_1) const {
  const double m = s1 / n;
  const double ss = std::fma(n, -(m * m), s2);
  return non_negative(ss / n_minus_1);
}

// k = 0.34 / (1.34 + (n + 1) / (n - 1)); for example, n 2 gives 0.34 / 4.34, about 0.078.
YangZhangVolatility::YangZhangVolatility(std::uint64_t n, std::uint64_t p)
    : overnight_(n),
      open_close_(n),
      rogers_satchell_(n),
      n_(n),
      n_f_(static_cast<double>(n)),
      n_minus_1_(n_f_ + (-1.0)),
      periods_(static_cast<double>(p)),
      k_(0.34 / ((1.0 + n_f_) / (n_f_ + (-1.0)) + 1.34)) {}

std::expected<YangZhangVolatility, core::IndicatorError> YangZhangVolatility::create(std::uint64_t n,
                                                                                     std::uint64_t p) {
  if (auto ok = check_nonzero({n, p}); !ok) return std::unexpected(ok.error());
  // With n 1, n - 1 would be zero in both k and the sample variance.
  if (n < 2) return std::unexpected(core::IndicatorError::invalid_period("Yang-Zhang period must be >= 2"));
  if (auto ok = check_max({n}); !ok) return std::unexpected(ok.error());
  return YangZhangVolatility(n, p);
}

std::optional<double> YangZhangVolatility::update(const core::Candle& c) {
  const auto prev = prev_close_;
  // The close is stored before the early return, so the first candle only seeds prev_close_.
  prev_close_ = c.close;
  if (!prev) return std::nullopt;
  overnight_.push(std::log(c.open / *prev));
  open_close_.push(std::log(c.close / c.open));
  // The count goes up once per push, so both Moments recentre every n candles after the first.
  if (++since_recentre_ == n_) {
    overnight_.recentre();
    open_close_.recentre();
    since_recentre_ = 0;
  }
  // Nothing ever re-adds this sum on a schedule; the window recomputes it
  // while it is not finite, so a zero price does not poison the run.
  rogers_satchell_.push_recovering(rogers_satchell_term(c));
  // All three windows take one value on each update, so overnight_ filling marks all three as
  // full.
  if (!overnight_.ring.full()) return std::nullopt;
  const double on = overnight_.variance(n_f_, n_minus_1_);
  const double oc = open_close_.variance(n_f_, n_minus_1_);
  const double rs = non_negative(rogers_satchell_.sum() / n_f_);
  // The total is on + k x oc + (1 - k) x rs.
  const double total = non_negative((1.0 - k_) * rs + (oc * k_ + on));
  return annualised_percent(periods_, total);
}

std::uint64_t YangZhangVolatility::warm_up() const noexcept { return core::sat_add(n_, 1); }

}  // namespace velmor::indicators
