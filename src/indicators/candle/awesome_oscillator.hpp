#pragma once
// The awesome oscillator: a fast minus a slow simple average of the median
// price. "AwesomeOscillator" is the difference, "AcceleratorOscillator"
// the difference less its own average, "AwesomeOscillatorHistogram" its
// change over lag values.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class AwesomeOscillator {
 public:
  // A zero period, then fast >= slow, then fast and slow above MAX_PERIOD.
  static std::expected<AwesomeOscillator, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow) {
    if (auto ok = check_nonzero({fast, slow}); !ok) return std::unexpected(ok.error());
    if (fast >= slow)
      return std::unexpected(core::IndicatorError::invalid_period("AO fast period must be strictly less than slow"));
    if (auto ok = check_periods({fast, slow}); !ok) return std::unexpected(ok.error());
    return AwesomeOscillator(fast, slow);
  }

  // Both averages step on every valid candle, the fast one first.
  std::optional<double> update(const core::Candle& c) {
    const double m = core::overflow_safe_midpoint(c.high, c.low);
    const auto f = fast_.update(m);
    const auto s = slow_.update(m);
    if (!f || !s) return std::nullopt;
    return *f - *s;
  }

  std::uint64_t warm_up() const noexcept { return slow_.period(); }

 private:
  AwesomeOscillator(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}

  Sma fast_;
  Sma slow_;
};

class AcceleratorOscillator {
 public:
  // The awesome checks, then the signal period's.
  static std::expected<AcceleratorOscillator, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                           std::uint64_t signal) {
    auto ao = AwesomeOscillator::create(fast, slow);
    if (!ao) return std::unexpected(ao.error());
    auto sig = Sma::create(signal);
    if (!sig) return std::unexpected(sig.error());
    return AcceleratorOscillator(std::move(*ao), std::move(*sig));
  }

  // The signal average sees awesome values only.
  std::optional<double> update(const core::Candle& c) {
    const auto ao = ao_.update(c);
    if (!ao) return std::nullopt;
    const auto sig = signal_.update(*ao);
    if (!sig) return std::nullopt;
    return *ao - *sig;
  }

  std::uint64_t warm_up() const noexcept {
    return core::sat_sub(core::sat_add(ao_.warm_up(), signal_.period()), 1);
  }

 private:
  AcceleratorOscillator(AwesomeOscillator ao, Sma signal) : ao_(std::move(ao)), signal_(std::move(signal)) {}

  AwesomeOscillator ao_;
  Sma signal_;
};

class AwesomeOscillatorHistogram {
 public:
  // A zero period, then fast >= slow (in the type's own words), then the
  // awesome checks, then lag above MAX_PERIOD.
  static std::expected<AwesomeOscillatorHistogram, core::IndicatorError> create(std::uint64_t fast,
                                                                                std::uint64_t slow,
                                                                                std::uint64_t lag) {
    if (auto ok = check_nonzero({fast, slow, lag}); !ok) return std::unexpected(ok.error());
    if (fast >= slow)
      return std::unexpected(
          core::IndicatorError::invalid_period("AwesomeOscillatorHistogram fast must be strictly less than slow"));
    auto ao = AwesomeOscillator::create(fast, slow);
    if (!ao) return std::unexpected(ao.error());
    if (lag > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
    return AwesomeOscillatorHistogram(std::move(*ao), lag);
  }

  // The awesome value less the one lag values earlier.
  std::optional<double> update(const core::Candle& c) {
    const auto ao = ao_.update(c);
    if (!ao) return std::nullopt;
    const auto old = window_.push(*ao);
    if (!old) return std::nullopt;
    return *ao - *old;
  }

  std::uint64_t warm_up() const noexcept { return core::sat_add(ao_.warm_up(), window_.capacity()); }

 private:
  AwesomeOscillatorHistogram(AwesomeOscillator ao, std::uint64_t lag) : ao_(std::move(ao)), window_(lag) {}

  AwesomeOscillator ao_;
  RingWindow window_;  // the last lag awesome values
};

}  // namespace velmor::indicators
