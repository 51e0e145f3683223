/*
 * Each study wraps one PriceProfile. Its update feeds the candle to step and returns nothing until
 * step reports a result. It then reads the window's price range and, where needed, a histogram per
 * bin of volume or of candle counts. make_profile holds the shared checks for three factories,
 * while ProfileShape checks its own with a minimum of 3 bins.
 */
#include "indicators/candle/volume_profile.hpp"

#include <limits>
#include <utility>

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

std::expected<PriceProfile, Error> make_profile(std::uint64_t period, std::uint64_t bins) {
  if (auto ok = check_nonzero({period, bins}); !ok) return std::unexpected(ok.error());
  // Runs only after both sizes are non-zero, so a zero is reported first.
  if (auto ok = check_profile_size(period, bins); !ok) return std::unexpected(ok.error());
  return PriceProfile(period, bins);
}

std::expected<TpoProfile, Error> TpoProfile::create(std::uint64_t period, std::uint64_t bins) {
  auto p = make_profile(period, bins);
  if (!p) return std::unexpected(p.error());
  return TpoProfile(std::move(*p));
}

std::optional<double> TpoProfile::update(const core::Candle& c, std::span<double, 2> out) {
  if (!profile_.step(c)) return std::nullopt;
  const auto [ll, hh] = profile_.price_range();
  // Only the range is reported; no histogram is built.
  out[0] = ll;
  out[1] = hh;
  return ll;
}

std::expected<HighLowVolumeNodes, Error> HighLowVolumeNodes::create(std::uint64_t period, std::uint64_t bins) {
  auto p = make_profile(period, bins);
  if (!p) return std::unexpected(p.error());
  return HighLowVolumeNodes(std::move(*p));
}

std::optional<double> HighLowVolumeNodes::update(const core::Candle& c, std::span<double, 2> out) {
  if (!profile_.step(c)) return std::nullopt;
  const auto [ll, hh] = profile_.price_range();
  const double range = hh - ll;
  // A flat or NaN range puts both nodes at the low.
  if (!(range > 0.0)) {
    out[0] = out[1] = ll;
    return ll;
  }
  const double width = profile_.width(range);
  const auto histogram = profile_.volume_histogram(ll, width);
  const std::size_t h = point_of_control(histogram);
  std::size_t l = h;
  // Starts at infinity so that the first non-empty bin is taken. The strict < keeps the lowest
  // index among equal bins, and empty bins are skipped. With no non-empty bin, l stays at h.
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < histogram.size(); ++i) {
    if (histogram[i] > 0.0 && histogram[i] < least) {
      least = histogram[i];
      l = i;
    }
  }
  out[0] = bin_centre(h, width, ll);
  out[1] = bin_centre(l, width, ll);
  return out[0];
}

std::expected<ProfileShape, Error> ProfileShape::create(std::uint64_t period, std::uint64_t bins) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  // A bins value below 3 is reported as invalid_period.
  if (bins < 3) return std::unexpected(Error::invalid_period("profile shape needs bins >= 3"));
  if (auto ok = check_profile_size(period, bins); !ok) return std::unexpected(ok.error());
  return ProfileShape(PriceProfile(period, bins));
}

std::optional<double> ProfileShape::update(const core::Candle& c) {
  if (!profile_.step(c)) return std::nullopt;
  const auto [ll, hh] = profile_.price_range();
  const double range = hh - ll;
  const auto histogram =
      range > 0.0 ? profile_.volume_histogram(ll, profile_.width(range)) : profile_.zero_histogram();
  const std::size_t p = point_of_control(histogram);
  const std::size_t bins = profile_.bins();
  // With 10 bins, third is 3: p of 7 or more gives +1, p below 3 gives -1, and 3 to 6 give 0. With
  // 3 bins, p of 2, 0 and 1 give +1, -1 and 0.
  const std::size_t third = bins / 3;
  if (p >= bins - third) return 1.0;
  if (p < third) return -1.0;
  return 0.0;
}

std::expected<SinglePrints, Error> SinglePrints::create(std::uint64_t period, std::uint64_t bins) {
  auto p = make_profile(period, bins);
  if (!p) return std::unexpected(p.error());
  return SinglePrints(std::move(*p));
}

std::optional<double> SinglePrints::update(const core::Candle& c) {
  if (!profile_.step(c)) return std::nullopt;
  const auto [ll, hh] = profile_.price_range();
  const double range = hh - ll;
  // A flat window reports 0 singles.
  if (!(range > 0.0)) return 0.0;
  std::uint64_t singles = 0;
  // Counts bins whose candle count is exactly 1.
  for (std::uint32_t n : profile_.tpo_histogram(ll, profile_.width(range)))
    if (n == 1) ++singles;
  return static_cast<double>(singles);
}

}  // namespace velmor::indicators
