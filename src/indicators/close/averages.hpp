#pragma once
// The window and exponential averages beside Sma: Ema, Wma, Smma, Trima and
// McGinleyDynamic.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/seed_state.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

// The exponential average: the plain mean of the first n inputs, then one
// fused step per input. A non-finite input is skipped.
class Ema {
 public:
  // n must already be checked (non-zero, within MAX_PERIOD).
  explicit Ema(std::uint64_t n) : ema_(n) {}
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<Ema, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Ema(n);
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    return ema_.update(x);
  }

  std::uint64_t warm_up() const { return ema_.period; }
  std::uint64_t period() const { return ema_.period; }
  double alpha() const { return ema_.alpha; }
  double beta() const { return ema_.beta; }
  double value() const { return ema_.value; }
  bool ready() const { return ema_.seeded; }

 private:
  SeededEma ema_;
};

// The weighted-average ring: weights 1 (oldest) to n (newest), kept by
// running sums and rebuilt exactly on every 16th wrap of the head.
class Wma {
 public:
  // Zero first, then the upper bound.
  static std::expected<Wma, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (slots_.size() < n_) return fill(x);
    const double old = slots_[head_];
    slots_[head_] = x;
    numerator_ = (nf_ * x) + (numerator_ - sum_);
    sum_ = (sum_ - old) + x;
    if (++head_ == slots_.size()) {
      head_ = 0;
      if (++wraps_ == 16) resum();
    }
    return numerator_ / denominator_;
  }

  std::uint64_t period() const { return n_; }
  std::uint64_t warm_up() const { return n_; }
  double numerator() const { return numerator_; }
  double sum() const { return sum_; }

 private:
  explicit Wma(std::uint64_t n)
      : n_(n), nf_(static_cast<double>(n)), denominator_((1.0 + nf_) * nf_ * 0.5) {}

  std::optional<double> fill(double x);
  void resum();

  // Grows as values arrive until it holds n, then is used as a ring.
  std::vector<double> slots_;
  std::uint64_t n_;
  double nf_;
  std::size_t head_ = 0;
  double numerator_ = 0.0;
  double sum_ = 0.0;
  double denominator_;
  std::uint32_t wraps_ = 0;
};

// The smoothed (Wilder) average: the mean of the first n closes, then
// (x + (n - 1) * last) / n.
class Smma {
 public:
  explicit Smma(SeedState s)
      : s_(std::move(s)), nf_(static_cast<double>(s_.period)), n_minus_one_(nf_ + (-1.0)) {}

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (s_.last) {
      const double v = (x + n_minus_one_ * *s_.last) / nf_;
      s_.last = v;
      return v;
    }
    return s_.seed(x, nf_);
  }

  static std::expected<Smma, core::IndicatorError> create(std::uint64_t n) {
    auto s = SeedState::create(n);
    if (!s) return std::unexpected(s.error());
    return Smma(std::move(*s));
  }
  std::uint64_t warm_up() const { return s_.period; }
  const SeedState& state() const { return s_; }

 private:
  SeedState s_;
  double nf_;
  double n_minus_one_;
};

// The triangular average: a simple average of simple averages, over
// n - floor(n/2) and then floor(n/2) + 1 values.
class Trima {
 public:
  std::uint64_t warm_up() const { return n_; }
  // Zero first, then the upper bound.
  static std::expected<Trima, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    auto v = first_.update(x);
    if (!v) return std::nullopt;
    return second_.update(*v);
  }

  std::uint64_t period() const { return n_; }

 private:
  explicit Trima(std::uint64_t n) : first_(n - n / 2), second_(n / 2 + 1), n_(n) {}

  Sma first_;
  Sma second_;
  std::uint64_t n_;
};

// McGinley's dynamic average: seeded by the mean of the first n closes,
// then m + (x - m) / ((x / m)^4 * n * 0.6); a non-positive close or average,
// or a step that is not finite, holds the average.
class McGinleyDynamic {
 public:
  explicit McGinleyDynamic(SeedState s)
      : s_(std::move(s)), nf_(static_cast<double>(s_.period)), k_(nf_ * 0.6) {}
  static std::expected<McGinleyDynamic, core::IndicatorError> create(std::uint64_t n) {
    auto s = SeedState::create(n);
    if (!s) return std::unexpected(s.error());
    return McGinleyDynamic(std::move(*s));
  }
  std::uint64_t warm_up() const { return s_.period; }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (s_.last) {
      const double m = *s_.last;
      if (x <= 0.0 || m <= 0.0) return m;
      const double r = x / m;
      const double q = (r * r) * (r * r);
      const double d = q * k_;
      const double next = m + (x - m) / d;
      // A close tiny against the average underflows d to zero (or next to
      // an infinity), which would pin the average at -inf for good: such a
      // step holds the average, as a non-positive close does.
      if (!std::isfinite(next)) return m;
      s_.last = next;
      return next;
    }
    return s_.seed(x, nf_);
  }

  const SeedState& state() const { return s_; }

 private:
  SeedState s_;
  double nf_;
  double k_;  // n * 0.6
};

}  // namespace velmor::indicators
