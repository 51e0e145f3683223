#pragma once
// The MACD-style oscillators: Apo, Ppo, PpoHistogram, MacdHistogram, Trix,
// Tsi, Pmo, Coppock, Stc and ElderImpulse.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/averages.hpp"
#include "indicators/framework/macd_line.hpp"
#include "indicators/close/momentum.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

// The absolute price oscillator: the fast exponential average of the close
// less the slow one.
class Apo {
 public:
  static std::expected<Apo, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);

  std::optional<double> update(double x) {
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    if (!f || !s) return std::nullopt;
    return *f - *s;
  }

  std::uint64_t warm_up() const noexcept { return slow_.period(); }

 private:
  Apo(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}

  Ema fast_;
  Ema slow_;
};

inline std::expected<Apo, core::IndicatorError> Apo::create(std::uint64_t fast, std::uint64_t slow) {
  if (auto ok = check_nonzero({fast, slow}); !ok) return std::unexpected(ok.error());
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("APO fast period must be strictly less than slow"));
  if (auto ok = check_max({fast, slow}); !ok) return std::unexpected(ok.error());
  return Apo(fast, slow);
}

// The percentage price oscillator, (fast - slow) 100 / slow over exponential
// averages of the close, and its histogram: the line less its own
// exponential average.
class Ppo {
 public:
  static std::expected<Ppo, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);

  std::optional<double> update(double x) {
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    if (!f || !s) return std::nullopt;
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
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("PPO fast period must be < slow period"));
  if (slow > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Ppo(fast, slow);
}

inline std::expected<PpoHistogram, core::IndicatorError> PpoHistogram::create(std::uint64_t fast, std::uint64_t slow,
                                                                       std::uint64_t signal) {
  if (auto ok = check_period(signal); !ok) return std::unexpected(ok.error());
  auto ppo = Ppo::create(fast, slow);
  if (!ppo) return std::unexpected(ppo.error());
  return PpoHistogram(*ppo, signal);
}

// The MACD histogram: the MACD line (fast less slow exponential average of
// the close) less its signal average.
class MacdHistogram {
 public:
  static std::expected<MacdHistogram, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                   std::uint64_t signal);

  std::optional<double> update(double x) {
    const auto f = fast_.update(x);
    const auto s = slow_.update(x);
    const auto lines = macd_lines(f, s, signal_);
    if (!lines) return std::nullopt;
    return lines->macd - lines->signal;
  }

  // slow + signal - 1; both are at most MAX_PERIOD.
  std::uint64_t warm_up() const noexcept { return slow_.period() + signal_.period() - 1; }

 private:
  MacdHistogram(std::uint64_t fast, std::uint64_t slow, std::uint64_t signal)
      : fast_(fast), slow_(slow), signal_(signal) {}

  Ema fast_;
  Ema slow_;
  Ema signal_;
};

inline std::expected<MacdHistogram, core::IndicatorError> MacdHistogram::create(std::uint64_t fast, std::uint64_t slow,
                                                                         std::uint64_t signal) {
  if (auto ok = check_macd_periods(fast, slow, signal, MACD_FAST_SLOW); !ok) return std::unexpected(ok.error());
  return MacdHistogram(fast, slow, signal);
}

// TRIX: the one-bar percent change of a triple exponential average.
class Trix {
 public:
  // n must already be checked (non-zero, within MAX_PERIOD).
  explicit Trix(std::uint64_t n) : first_(n), second_(n), third_(n), n_(n) {}
  static std::expected<Trix, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Trix(n);
  }

  std::optional<double> update(double x) {
    const auto a = first_.update(x);
    if (!a || !std::isfinite(*a)) return std::nullopt;
    const auto b = second_.update(*a);
    if (!b || !std::isfinite(*b)) return std::nullopt;
    const auto c = third_.update(*b);
    if (!c) return std::nullopt;
    const auto prev = prev_;
    prev_ = *c;
    if (!prev) return std::nullopt;
    if (*prev == 0.0) return 0.0;
    return ((*c - *prev) * 100.0) / *prev;
  }

  // One bar after the third average is seeded: 3 n - 1.
  std::uint64_t warm_up() const noexcept { return 3 * n_ - 1; }

 private:
  Ema first_;
  Ema second_;
  Ema third_;
  std::optional<double> prev_;
  std::uint64_t n_;
};

// The true strength index: 100 times the double-smoothed one-bar momentum
// over the double-smoothed absolute momentum.
class Tsi {
 public:
  // Both periods must already be checked (non-zero, within MAX_PERIOD).
  Tsi(std::uint64_t p0, std::uint64_t p1) : mom_(p0), mom2_(p1), abs_(p0), abs2_(p1) {}
  // Either period 0 first, then either above MAX_PERIOD.
  static std::expected<Tsi, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1) {
    if (auto ok = check_nonzero({p0, p1}); !ok) return std::unexpected(ok.error());
    if (auto ok = check_max({p0, p1}); !ok) return std::unexpected(ok.error());
    return Tsi(p0, p1);
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double m = x - *prev_;
    prev_ = x;
    if (!std::isfinite(m)) return std::nullopt;
    std::optional<double> numerator;
    if (const auto a = mom_.update(m); a && std::isfinite(*a)) {
      if (const auto b = mom2_.update(*a)) numerator = 100.0 * *b;
    }
    const auto c = abs_.update(std::fabs(m));
    if (!c || !std::isfinite(*c)) return std::nullopt;
    const auto d = abs2_.update(*c);
    if (!d || !numerator) return std::nullopt;
    if (*d == 0.0) return 0.0;
    return *numerator / *d;
  }

  std::uint64_t warm_up() const noexcept { return mom_.period() + mom2_.period(); }

 private:
  std::optional<double> prev_;
  Ema mom_;
  Ema mom2_;
  Ema abs_;
  Ema abs2_;
};

// The price momentum oscillator: ten times the smoothed one-bar percent
// change, smoothed again. Its averages start from their first input and
// blend with alpha = 2 / p.
// An exponential average seeded by one input, with alpha = 2 / p.
class PmoAverage {
 public:
  explicit PmoAverage(std::uint64_t p) : alpha_(2.0 / static_cast<double>(p)), beta_(1.0 - alpha_) {}

  double update(double x) {
    if (ready_) {
      value_ = std::fma(alpha_, x, beta_ * value_);
    } else {
      value_ = (x + -0.0) / 1.0;
      ready_ = true;
    }
    return value_;
  }

  double alpha() const noexcept { return alpha_; }

 private:
  double alpha_;
  double beta_;
  double value_ = 0.0;
  bool ready_ = false;
};

class Pmo {
 public:
  static std::expected<Pmo, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double prev = *prev_;
    const double r = prev == 0.0 ? 0.0 : (x / prev + (-1.0)) * 100.0;
    prev_ = x;
    if (!std::isfinite(r)) return std::nullopt;
    const double s = 10.0 * first_.update(r);
    if (!std::isfinite(s)) return std::nullopt;
    return second_.update(s);
  }

  std::uint64_t warm_up() const noexcept { return core::warm_up_two(); }

 private:
  Pmo(std::uint64_t p0, std::uint64_t p1) : first_(p0), second_(p1) {}

  std::optional<double> prev_;
  PmoAverage first_;
  PmoAverage second_;
};

inline std::expected<Pmo, core::IndicatorError> Pmo::create(std::uint64_t p0, std::uint64_t p1) {
  if (auto ok = check_nonzero({p0, p1}); !ok) return std::unexpected(ok.error());
  if (p0 < 2 || p1 < 2)
    return std::unexpected(core::IndicatorError::invalid_period("PMO smoothing periods must be >= 2"));
  return Pmo(p0, p1);
}

// The Coppock curve: a weighted average of the sum of two rates of change.
class Coppock {
 public:
  static std::expected<Coppock, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1, std::uint64_t p2);

  std::optional<double> update(double x) {
    const auto a = first_.update(x);
    const auto b = second_.update(x);
    if (!a || !b) return std::nullopt;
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
  return std::max(first_.state().period(), second_.state().period()) + average_.period();
}

// The Schaff trend cycle: a stochastic of the MACD line over p2 values,
// smoothed, then a stochastic of that smoothed line, smoothed again and
// clamped to [0, 100].
class Stc {
 public:
  // The cycle length p2 is not bounded: both windows grow only as values
  // arrive.
  static std::expected<Stc, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                         std::uint64_t cycle, double factor);

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept;
  // The second-stage value as smoothed, before the clamp.
  std::optional<double> second_stage() const noexcept { return d2_; }

 private:
  Stc(std::uint64_t fast, std::uint64_t slow, std::uint64_t cycle, double factor)
      : fast_(fast), slow_(slow), macd_(cycle), stage_(cycle), slow_n_(slow), cycle_(cycle), factor_(factor) {}

  Ema fast_;
  Ema slow_;
  WindowExtremes macd_;   // the last p2 MACD values
  WindowExtremes stage_;  // the last p2 first-stage values
  std::optional<double> d1_;
  std::optional<double> d2_;
  std::uint64_t slow_n_;
  std::uint64_t cycle_;
  double factor_;
};

// The Elder impulse system: +1 when both the trend average and the MACD
// histogram rise, -1 when both fall, 0 otherwise.
class ElderImpulse {
 public:
  static std::expected<ElderImpulse, core::IndicatorError> create(std::uint64_t trend, std::uint64_t fast,
                                                                  std::uint64_t slow, std::uint64_t signal);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const auto trend = trend_.update(x);
    const auto hist = histogram_.update(x);
    if (!hist || !trend) return std::nullopt;
    const auto prev_trend = prev_trend_;
    const auto prev_hist = prev_hist_;
    prev_trend_ = *trend;
    prev_hist_ = *hist;
    if (!prev_trend || !prev_hist) return std::nullopt;
    // Without branches: the directions are a coin toss. At most one holds.
    const bool up = (*trend > *prev_trend) & (*hist > *prev_hist);
    const bool down = (*trend < *prev_trend) & (*hist < *prev_hist);
    return static_cast<double>(up) - static_cast<double>(down);
  }

  // max(trend, slow + signal - 1) + 1: one bar after both lines exist.
  std::uint64_t warm_up() const noexcept;

 private:
  ElderImpulse(std::uint64_t trend, MacdHistogram histogram) : trend_(trend), histogram_(std::move(histogram)) {}

  Ema trend_;
  MacdHistogram histogram_;
  std::optional<double> prev_trend_;
  std::optional<double> prev_hist_;
};

}  // namespace velmor::indicators
