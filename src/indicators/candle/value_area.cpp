/*
 * Turns the window's volume histogram into three prices each time the profile's step reports a
 * result. The histogram's heaviest bin gives the point of control, and grow_value_area widens a
 * bin span around it by the fraction pct_. The Edges form reports that span's outer bin edges and
 * the Centres form its end bins' centres; both report the control bin's centre first.
 */
#include "indicators/candle/value_area.hpp"

#include <cmath>

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
constexpr std::string_view PCT_TEXT = "value_area_pct must be in (0, 1]";
}  // namespace

template <AreaBounds Bounds>
std::expected<BasicValueArea<Bounds>, Error> BasicValueArea<Bounds>::create(std::uint64_t period, std::uint64_t bins,
                                                                            double value_area_pct) {
  if (auto ok = check_nonzero({period, bins}); !ok) return std::unexpected(ok.error());
  // isfinite rejects NaN and infinities before the range test; 0.7 and 1.0 pass, while 0.0 and 1.5
  // fail.
  if (!(std::isfinite(value_area_pct) && value_area_pct > 0.0 && value_area_pct <= 1.0))
    return std::unexpected(Bounds == AreaBounds::Edges ? Error::invalid_period(PCT_TEXT)
                                                       : Error::invalid_parameter(PCT_TEXT));
  // Runs after the fraction test, so a bad fraction is reported first when both are wrong.
  if (auto ok = check_profile_size(period, bins); !ok) return std::unexpected(ok.error());
  return BasicValueArea(period, bins, value_area_pct);
}

template <AreaBounds Bounds>
std::optional<double> BasicValueArea<Bounds>::update(const core::Candle& c, std::span<double, 3> out) {
  if (!profile_.step(c)) return std::nullopt;
  const auto [ll, hh] = profile_.price_range();
  const double range = hh - ll;
  // A flat window, or a NaN range (the negated test is true for it), builds no histogram and puts
  // all three prices at the low.
  if (!(range > 0.0)) {
    out[0] = out[1] = out[2] = ll;
    return ll;
  }
  const double width = profile_.width(range);
  const auto histogram = profile_.volume_histogram(ll, width);
  const std::size_t p = point_of_control(histogram);
  const auto [lo, hi] = grow_value_area(histogram, p, pct_);
  out[0] = bin_centre(p, width, ll);
  if constexpr (Bounds == AreaBounds::Edges) {
    // vah is the top edge of the highest bin in the span, val the bottom edge of the lowest.
    out[1] = bin_upper(hi, width, ll);
    out[2] = bin_lower(lo, width, ll);
  } else {
    out[1] = bin_centre(hi, width, ll);
    out[2] = bin_centre(lo, width, ll);
  }
  return out[0];
}

// Instantiates both forms here to match the extern template declarations.
template class BasicValueArea<AreaBounds::Edges>;
template class BasicValueArea<AreaBounds::Centres>;

}  // namespace velmor::indicators
