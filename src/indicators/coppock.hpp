/*
 * Feeds each close to two rate-of-change stages, adds their outputs once both exist, and passes
 * that sum through a weighted moving average. create checks all three periods for zero first, then
 * builds each stage in turn and returns the first error it meets. warm_up adds the longer
 * look-back to the average's period.
 */
#pragma once
// The Coppock curve: a weighted average of the sum of two rates of change.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"
#include "indicators/roc.hpp"
#include "indicators/wma.hpp"

namespace velmor::indicators {

class Coppock {
 public:
  static std::expected<Coppock, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1, std::uint64_t p2);

  std::optional<double> update(double x) {
    const auto a = first_.update(x);
    // Both stages are updated before the check, so neither skips an input while the other is still
    // warming up.
    const auto b = second_.update(x);
    if (!a || !b) return std::nullopt;
    // The average sees input only once both rates exist, so its own warm-up starts after the
    // longer look-back.
    return average_.update(*a + *b);
  }

  // max(p0, p1) + p2; all three are at most MAX_PERIOD.
  std::uint64_t warm_up() const noexcept;

 private:
  Coppock(LookBack first, LookBack second, Wma average)
      : first_(std::move(first)), second_(std::move(second)), average_(std::move(average)) {}

  Roc first_;
  Roc second_;
  Wma average_;
};

inline std::expected<Coppock, core::IndicatorError> Coppock::create(std::uint64_t p0, std::uint64_t p1,
                                                                    std::uint64_t p2) {
  // A zero is caught here for all three periods before any stage is built; the stage factories
  // then report any other error, first stage to last.
  if (auto ok = check_nonzero({p0, p1, p2}); !ok) return std::unexpected(ok.error());
  auto first = LookBack::create(p0);
  if (!first) return std::unexpected(first.error());
  auto second = LookBack::create(p1);
  if (!second) return std::unexpected(second.error());
  auto average = Wma::create(p2);
  if (!average) return std::unexpected(average.error());
  return Coppock(std::move(*first), std::move(*second), std::move(*average));
}

inline std::uint64_t Coppock::warm_up() const noexcept {
  // With look-back periods of 14 and 11 and an average period of 10, this gives 14 + 10 = 24.
  return std::max(first_.state().period(), second_.state().period()) + average_.period();
}

}  // namespace velmor::indicators
