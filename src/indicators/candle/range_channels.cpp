/*
 * Each type feeds a candle's high and low, and for HurstChannel its close, into windows and fills
 * a fixed-size output span once they are full, returning the first line. Donchian reads its
 * extremes from a MidPriceWindow. HurstChannel puts a multiple of the window's high-low range
 * around an Sma of closes. MurreyMathLines cuts the window's range into eighths.
 * ProjectionBandsIndicator copies the ProjectionBands lines.
 */
#include "indicators/candle/range_channels.hpp"

#include <utility>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

std::expected<Donchian, Error> Donchian::create(std::uint64_t n) {
  auto w = MidPriceWindow::create(n);
  if (!w) return std::unexpected(w.error());
  return Donchian(*w);
}

std::optional<double> Donchian::update(const core::Candle& c, std::span<double, 3> out) {
  const auto v = window_.update(c);
  if (!v) return std::nullopt;
  out[0] = v->highest;
  out[1] = core::overflow_safe_midpoint(v->highest, v->lowest);
  out[2] = v->lowest;
  return v->highest;
}

std::expected<HurstChannel, Error> HurstChannel::create(std::uint64_t n, double multiplier) {
  // The multiplier is checked first, so its error wins when both arguments are bad.
  if (auto ok = check_multiplier(multiplier); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return HurstChannel(n, multiplier);
}

std::optional<double> HurstChannel::update(const core::Candle& c, std::span<double, 3> out) {
  // The candle is pushed before the average is read, so the range includes this bar.
  window_.push(c.high, c.low);
  // The windows and the average fill together.
  const auto mean = average_.update(c.close);
  if (!mean) return std::nullopt;
  // Highest 12, lowest 8 and multiplier 0.5 give w = 2; with a mean of 10 the lines are 12, 10 and
  // 8.
  const double w = (window_.highest() - window_.lowest()) * multiplier_;
  out[0] = *mean + w;
  out[1] = *mean;
  out[2] = *mean - w;
  return out[0];
}

std::expected<MurreyMathLines, Error> MurreyMathLines::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return MurreyMathLines(n);
}

std::optional<double> MurreyMathLines::update(const core::Candle& c, std::span<double, 9> out) {
  window_.push(c.high, c.low);
  if (!window_.full()) return std::nullopt;
  const double ll = window_.lowest();
  // A range of 8 above a low of 100 gives a step of 1, so out[0] is 108, out[4] is 104 and out[8]
  // is 100.
  const double step = (window_.highest() - ll) * 0.125;
  // Line k / 8 is k steps above the low, k = 8 first; the last is the low.
  for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<double>(8 - i) * step + ll;
  // The low is written directly rather than as 0 * step + ll.
  out[8] = ll;
  return out[0];
}

std::expected<ProjectionBandsIndicator, Error> ProjectionBandsIndicator::create(std::uint64_t n) {
  auto c = ProjectionBands::create(n);
  if (!c) return std::unexpected(c.error());
  return ProjectionBandsIndicator(std::move(*c));
}

std::optional<double> ProjectionBandsIndicator::update(const core::Candle& c, std::span<double, 3> out) {
  const auto v = core_.update(c.high, c.low);
  if (!v) return std::nullopt;
  out[0] = v->upper;
  out[1] = v->middle;
  out[2] = v->lower;
  return v->upper;
}

}  // namespace velmor::indicators
