/*
 * Runs three smoothed moving averages of the bar midpoint (jaw, teeth and lips) and derives the
 * gator oscillator's two histograms from their gaps. Each candle feeds all three lines in the same
 * order, and a value appears only once every line has one.
 */
#include "indicators/candle/alligator.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<AlligatorCore, core::IndicatorError> AlligatorCore::create(std::uint64_t jaw, std::uint64_t teeth,
                                                                         std::uint64_t lips) {
  // Zero periods are refused before any line is built.
  if (auto ok = check_nonzero({jaw, teeth, lips}); !ok) return std::unexpected(ok.error());
  auto j = Smma::create(jaw);
  if (!j) return std::unexpected(j.error());
  auto t = Smma::create(teeth);
  if (!t) return std::unexpected(t.error());
  auto l = Smma::create(lips);
  if (!l) return std::unexpected(l.error());
  return AlligatorCore(std::move(*j), std::move(*t), std::move(*l));
}

std::uint64_t AlligatorCore::warm_up() const noexcept {
  return std::max({lines_[0].warm_up(), lines_[1].warm_up(), lines_[2].warm_up()});
}

std::optional<std::array<double, 3>> AlligatorCore::update(double high, double low) {
  const double m = core::overflow_safe_midpoint(high, low);
  // A non-finite midpoint is dropped before any line sees it, so the three lines stay in step.
  if (!std::isfinite(m)) return std::nullopt;
  const auto jaw = lines_[0].update(m);
  const auto teeth = lines_[1].update(m);
  const auto lips = lines_[2].update(m);
  // Lines with shorter periods answer earlier, and their values are discarded until the longest
  // one is ready.
  if (!jaw || !teeth || !lips) return std::nullopt;
  return std::array<double, 3>{*jaw, *teeth, *lips};
}

std::optional<double> GatorOscillator::update(const core::Candle& c, std::span<double, 2> out) {
  const auto lines = core_.update(c.high, c.low);
  if (!lines) return std::nullopt;
  // The upper bar is the jaw-teeth gap and is never negative.
  out[0] = std::fabs((*lines)[0] - (*lines)[1]);
  // Sign forced on: equal teeth and lips give -0.0.
  out[1] = -std::fabs((*lines)[1] - (*lines)[2]);
  return out[0];
}

}  // namespace velmor::indicators
