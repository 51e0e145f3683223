#pragma once
// Stops a multiple of Wilder's ATR away from price that move only in the
// trade's favour: "AtrTrailingStop", "SuperTrend", "AtrRatchet",
// "VoltyStop" and "YoyoExit". Each yields from the n-th valid candle, when
// its ATR is seeded; before that only the ATR state moves.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/atr_state.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 2> STOP_DIRECTION_OUTPUTS = {"value", "direction"};

// Multipliers before the period: a multiplier not above 0, then period 0,
// then above MAX_PERIOD.
inline Check check_stop_params(double m, std::uint64_t n) {
  if (auto ok = check_multiplier(m); !ok) return ok;
  return check_period(n);
}

class AtrTrailingStop {
 public:
  static std::expected<AtrTrailingStop, core::IndicatorError> create(std::uint64_t n, double m) {
    if (auto ok = check_stop_params(m, n); !ok) return std::unexpected(ok.error());
    return AtrTrailingStop(n, m);
  }

  std::optional<double> update(const core::Candle& c) {
    const auto atr = atr_.update(c);
    if (!atr) return std::nullopt;
    const double band = *atr * m_;
    const double close = c.close;
    double stop;
    if (!last_stop_) {
      stop = close - band;
    } else {
      const double ls = *last_stop_;
      const double lc = last_close_;
      if (close > ls && lc > ls) stop = core::nan_max(close - band, ls);
      else if (close > ls) stop = close - band;
      else if (close < ls && lc < ls) stop = core::nan_min(close + band, ls);
      else stop = close + band;  // crossed down, or a close exactly on the stop
    }
    last_close_ = close;
    last_stop_ = stop;
    return stop;
  }

  std::uint64_t warm_up() const noexcept { return atr_.n; }

 private:
  AtrTrailingStop(std::uint64_t n, double m) : atr_(n), m_(m) {}

  AtrState atr_;
  double m_;
  double last_close_ = 0.0;  // set with last_stop_
  std::optional<double> last_stop_;
};

class SuperTrend {
 public:
  static constexpr const auto& output_names = STOP_DIRECTION_OUTPUTS;
  static std::expected<SuperTrend, core::IndicatorError> create(std::uint64_t n, double m) {
    if (auto ok = check_stop_params(m, n); !ok) return std::unexpected(ok.error());
    return SuperTrend(n, m);
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    const auto atr = atr_.update(c);
    if (!atr) return std::nullopt;
    const double mid = core::overflow_safe_midpoint(c.high, c.low);
    const double band = *atr * m_;
    const double basic_upper = mid + band;
    const double basic_lower = mid - band;
    if (!bands_) {
      bands_ = Bands{basic_upper, basic_lower, c.close, 1.0};
    } else {
      const Bands p = *bands_;
      const double upper = (basic_upper < p.upper || p.close > p.upper) ? basic_upper : p.upper;
      const double lower = (basic_lower > p.lower || p.close < p.lower) ? basic_lower : p.lower;
      double direction;
      if (p.direction < 0.0) direction = c.close > upper ? 1.0 : -1.0;
      else direction = c.close < lower ? -1.0 : 1.0;
      bands_ = Bands{upper, lower, c.close, direction};
    }
    const double value = bands_->direction > 0.0 ? bands_->lower : bands_->upper;
    out[0] = value;
    out[1] = bands_->direction;
    return value;
  }

  std::uint64_t warm_up() const noexcept { return atr_.n; }

 private:
  SuperTrend(std::uint64_t n, double m) : atr_(n), m_(m) {}

  struct Bands {
    double upper;
    double lower;
    double close;
    double direction;
  };
  AtrState atr_;
  double m_;
  std::optional<Bands> bands_;
};

// A stop that moves k2 ATRs a bar towards price whatever price does, and is
// placed afresh k1 ATRs from the close only when price crosses it.
class AtrRatchet {
 public:
  static constexpr const auto& output_names = STOP_DIRECTION_OUTPUTS;
  // k1 and k2 are checked together, before the period.
  static std::expected<AtrRatchet, core::IndicatorError> create(std::uint64_t n, double k1, double k2) {
    if (auto ok = check_multiplier(k1); !ok) return std::unexpected(ok.error());
    if (auto ok = check_stop_params(k2, n); !ok) return std::unexpected(ok.error());
    return AtrRatchet(n, k1, k2);
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    const auto got = atr_.update(c);
    if (!got) return std::nullopt;
    const double atr = *got;
    const double close = c.close;
    // One branch a bar: a fresh or flipped stop is not moved again until
    // the next bar.
    if (direction_ == 0.0) {
      direction_ = 1.0;
      stop_ = close - atr * k1_;
    } else if (direction_ > 0.0) {
      stop_ = stop_ + k2_ * atr;
      if (stop_ > close) {
        direction_ = -1.0;
        stop_ = close + atr * k1_;
      }
    } else {
      stop_ = stop_ - k2_ * atr;
      if (close > stop_) {
        direction_ = 1.0;
        stop_ = close - atr * k1_;
      }
    }
    out[0] = stop_;
    out[1] = direction_;
    return stop_;
  }

  std::uint64_t warm_up() const noexcept { return atr_.n; }

 private:
  AtrRatchet(std::uint64_t n, double k1, double k2) : atr_(n), k1_(k1), k2_(k2) {}

  AtrState atr_;
  double k1_;
  double k2_;
  double direction_ = 0.0;
  double stop_ = 0.0;
};

// A band around the most favourable close since the side began.
class VoltyStop {
 public:
  static std::expected<VoltyStop, core::IndicatorError> create(std::uint64_t n, double m) {
    if (auto ok = check_stop_params(m, n); !ok) return std::unexpected(ok.error());
    return VoltyStop(n, m);
  }

  std::optional<double> update(const core::Candle& c) {
    const auto atr = atr_.update(c);
    if (!atr) return std::nullopt;
    const double band = *atr * m_;
    const double close = c.close;
    double value;
    if (!extreme_) {
      extreme_ = close;
      long_ = true;
      value = close - band;
    } else if (long_) {
      // Against the stored extreme, before this close is folded in.
      if (*extreme_ - band > close) {
        long_ = false;
        extreme_ = close;
        value = close + band;
      } else {
        extreme_ = core::nan_max(*extreme_, close);
        value = *extreme_ - band;
      }
    } else {
      if (close > *extreme_ + band) {
        long_ = true;
        extreme_ = close;
        value = close - band;
      } else {
        extreme_ = core::nan_min(*extreme_, close);
        value = *extreme_ + band;
      }
    }
    return value;
  }

  std::uint64_t warm_up() const noexcept { return atr_.n; }

 private:
  VoltyStop(std::uint64_t n, double m) : atr_(n), m_(m) {}

  AtrState atr_;
  double m_;
  std::optional<double> extreme_;
  bool long_ = true;
};

// A long-side stop that freezes where it was hit and re-arms once a close
// clears it by a band.
class YoyoExit {
 public:
  static std::expected<YoyoExit, core::IndicatorError> create(std::uint64_t n, double m) {
    if (auto ok = check_stop_params(m, n); !ok) return std::unexpected(ok.error());
    return YoyoExit(n, m);
  }

  std::optional<double> update(const core::Candle& c) {
    const auto atr = atr_.update(c);
    if (!atr) return std::nullopt;
    const double band = *atr * m_;
    const double close = c.close;
    if (!stop_) {
      stop_ = close - band;
    } else if (long_) {
      if (*stop_ > close) long_ = false;  // the value is the stop that was hit
      else stop_ = core::nan_max(*stop_, close - band);
    } else if (close > *stop_ + band) {
      long_ = true;
      stop_ = close - band;
    }
    return *stop_;
  }

  std::uint64_t warm_up() const noexcept { return atr_.n; }

 private:
  YoyoExit(std::uint64_t n, double m) : atr_(n), m_(m) {}

  AtrState atr_;
  double m_;
  std::optional<double> stop_;
  bool long_ = true;
};

}  // namespace velmor::indicators
