/*
 * Refits a least-squares line to the whole window on each finite close and reports three bands
 * around the line's value at the newest close. The band half-width is the root of the summed
 * squared residuals over n, or over n - 2, times the multiplier. LinRegChannel and
 * StandardErrorBands share all of this and differ only in that divisor and in the least period
 * their factories accept.
 */
#include "indicators/close/regression_channels.hpp"

#include <cmath>

#include "indicators/framework/adapter.hpp"
#include "indicators/framework/normal_equations.hpp"

namespace velmor::indicators {

Check RegressionChannel::check(std::uint64_t n, double multiplier, std::uint64_t least, std::string_view text) {
  if (auto ok = check_min_period(n, least, text); !ok) return ok;
  return check_multiplier(multiplier);
}

std::optional<double> RegressionChannel::update(double x, std::span<double, 3> out) {
  // A non-finite close is turned away before the push, so it never enters the window or the fit.
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double nf = static_cast<double>(window_.capacity());
  const CentredSums c = centred_sums(window_, nf);
  const double mean = c.mean;
  const double slope = c.slope(den_, nf);
  // The fit is made to the mean-centred values against the indices 0 to n - 1, the order for_each
  // visits them in.
  const double intercept = (c.d - den_.sx * slope) / nf;
  double sse = 0.0;
  double i = 0.0;
  window_.for_each([&](double y) {
    const double r = (y - mean) - (i * slope + intercept);
    sse += r * r;
    i += 1.0;
  });
  // StandardErrorBands requires n >= 3, so n - 2 is at least 1; with n = 3 the squared residuals
  // are divided by 1.
  const double divisor = divisor_ == Divisor::Count ? nf : nf + (-2.0);
  const double w = std::sqrt(sse / divisor) * multiplier_;
  // The line is evaluated at index n - 1, the newest close, and the mean removed before the fit is
  // added back.
  const double middle = (nf + (-1.0)) * slope + (mean + intercept);
  out[0] = middle + w;
  out[1] = middle;
  out[2] = middle - w;
  // The upper band doubles as the single returned value; all three are in out.
  return out[0];
}

std::expected<LinRegChannel, core::IndicatorError> LinRegChannel::create(std::uint64_t n, double multiplier) {
  if (auto ok = check(n, multiplier, 2, "linear regression channel needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  return LinRegChannel(n, multiplier);
}

std::expected<StandardErrorBands, core::IndicatorError> StandardErrorBands::create(std::uint64_t n,
                                                                                  double multiplier) {
  if (auto ok = check(n, multiplier, 3, "standard error bands need period >= 3"); !ok)
    return std::unexpected(ok.error());
  return StandardErrorBands(n, multiplier);
}

}  // namespace velmor::indicators
