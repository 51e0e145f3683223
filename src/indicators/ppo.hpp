/*
 * Ppo feeds each close to a fast and a slow Ema and returns their percent spread once both report.
 * PpoHistogram feeds each finite line value to a signal Ema and returns the line less that
 * average. Both types are built only through create, which validates the periods before calling
 * the private constructor.
 */
#pragma once
// The percentage price oscillator, (fast - slow) 100 / slow over exponential
// averages of the close, and its histogram: the line less its own
// exponential average.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"
#include "indicators/ema.hpp"

namespace velmor::indicators {

class Ppo {
 public:
  static std::expected<Ppo, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);

  std::optional<double> update(double x) {
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    // Both averages have already taken this input, so they stay in step even while one is not yet
    // reporting.
    if (!f || !s) return std::nullopt;
    // A zero slow average yields 0 instead of a division by zero. Otherwise, fast 10.2 and slow 10
    // give (0.2 × 100) / 10 = 2.
    if (*s == 0.0) return 0.0;
    return ((*f - *s) * 100.0) / *s;
  }

  std::uint64_t warm_up() const noexcept { return slow_.period(); }

 private:
  Ppo(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}

  Ema fast_;
  Ema slow_;
};

class PpoHistogram {
 public:
  static std::expected<PpoHistogram, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                  std::uint64_t signal);

  std::optional<double> update(double x) {
    const auto line = ppo_.update(x);
    // A non-finite line is never fed to signal_, so it cannot carry into later histogram values.
    if (!line || !std::isfinite(*line)) return std::nullopt;
    const auto sig = signal_.update(*line);
    if (!sig) return std::nullopt;
    return *line - *sig;
  }

  // slow + signal - 1; both are at most MAX_PERIOD.
  std::uint64_t warm_up() const noexcept { return ppo_.warm_up() + signal_.period() - 1; }

 private:
  PpoHistogram(const Ppo& ppo, std::uint64_t signal) : ppo_(ppo), signal_(signal) {}

  Ppo ppo_;
  Ema signal_;
};

inline std::expected<Ppo, core::IndicatorError> Ppo::create(std::uint64_t fast, std::uint64_t slow) {
  if (auto ok = check_nonzero({fast, slow}); !ok) return std::unexpected(ok.error());
  // Equal periods are rejected too. Zero periods are caught first, so that error wins.
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("PPO fast period must be < slow period"));
  // Because slow is greater than fast, this one test bounds both periods.
  if (slow > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Ppo(fast, slow);
}

inline std::expected<PpoHistogram, core::IndicatorError> PpoHistogram::create(std::uint64_t fast, std::uint64_t slow,
                                                                       std::uint64_t signal) {
  // The signal period is checked before fast and slow, so its error is the one returned when
  // several periods are bad.
  if (auto ok = check_period(signal); !ok) return std::unexpected(ok.error());
  auto ppo = Ppo::create(fast, slow);
  if (!ppo) return std::unexpected(ppo.error());
  return PpoHistogram(*ppo, signal);
}

}  // namespace velmor::indicators
