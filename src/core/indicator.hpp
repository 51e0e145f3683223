#pragma once
// The indicator framework: the per-bar context, the adapter interface every
// configured indicator implements, and the indicator error.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/records.hpp"

namespace velmor::core {

inline constexpr std::uint64_t MAX_PERIOD = 16'777'216;  // 2^24, itself accepted
inline constexpr std::string_view MAX_PERIOD_TEXT =
    "period exceeds the maximum supported window length (see MAX_PERIOD)";

struct IndicatorError {
  enum class Kind : std::uint8_t {
    PeriodZero,
    InvalidPeriod,
    NonFiniteInput,
    InvalidCandle,
    InvalidTick,
    MultiplierNotPositive,
    InvalidOrderBook,
    InvalidTrade,
    InvalidDerivativesTick,
    InvalidCrossSection,
    InvalidParameter,
  };
  Kind kind = Kind::PeriodZero;
  std::string_view text;  // static text; empty for the kinds without payload

  static constexpr IndicatorError period_zero() { return {Kind::PeriodZero, {}}; }
  static constexpr IndicatorError invalid_period(std::string_view t) { return {Kind::InvalidPeriod, t}; }
  static constexpr IndicatorError max_period() { return {Kind::InvalidPeriod, MAX_PERIOD_TEXT}; }
  static constexpr IndicatorError multiplier_not_positive() { return {Kind::MultiplierNotPositive, {}}; }
  static constexpr IndicatorError invalid_parameter(std::string_view t) { return {Kind::InvalidParameter, t}; }
  static constexpr IndicatorError non_finite_input() { return {Kind::NonFiniteInput, {}}; }
  static constexpr IndicatorError invalid_candle(std::string_view t) { return {Kind::InvalidCandle, t}; }
  static constexpr IndicatorError invalid_tick(std::string_view t) { return {Kind::InvalidTick, t}; }
  static constexpr IndicatorError invalid_order_book(std::string_view t) { return {Kind::InvalidOrderBook, t}; }
  static constexpr IndicatorError invalid_trade(std::string_view t) { return {Kind::InvalidTrade, t}; }
  static constexpr IndicatorError invalid_derivatives_tick(std::string_view t) {
    return {Kind::InvalidDerivativesTick, t};
  }
  static constexpr IndicatorError invalid_cross_section(std::string_view t) {
    return {Kind::InvalidCrossSection, t};
  }

  // Appends the displayed form.
  void fmt(std::string& out) const;
  std::string display() const {
    std::string s;
    fmt(s);
    return s;
  }
  friend bool operator==(const IndicatorError&, const IndicatorError&) = default;
};

// What an indicator sees at one bar. References point into data the engine
// keeps for this bar only; an indicator copies what it keeps.
struct BarContext {
  std::optional<double> reference;
  std::optional<DerivativesTick> derivs;
  const Candle& candle;
  std::span<const TradePrint> trades;
  const OrderBook* book = nullptr;
  const CrossSection* section = nullptr;
};

using Output = std::pair<std::string_view, double>;

class IndicatorAdapter {
 public:
  virtual ~IndicatorAdapter() = default;
  // The value at this bar, or none (warming up, or input absent or invalid,
  // in which case the state is exactly as before).
  std::optional<double> update(const BarContext& ctx) {
    double v = 0.0;
    if (!update_value(ctx, v)) return std::nullopt;
    return v;
  }
  // The same step with the value written to `out` when there is one. The
  // virtual hook answers a bool: an optional<double> returned across a
  // call is rebuilt through memory with a byte store and a wider load,
  // which stalls on every bar.
  virtual bool update_value(const BarContext& ctx, double& out) = 0;
  // The named outputs of the latest value, in fixed order; empty for
  // single-output types and before the first value.
  virtual std::span<const Output> outputs() const = 0;
  // Bars needed before the first value; fixed at construction.
  virtual std::uint64_t warm_up() const = 0;
};

// Shared bodies.
inline std::span<const Output> no_outputs() { return {}; }
inline constexpr std::uint64_t warm_up_one() { return 1; }
inline constexpr std::uint64_t warm_up_two() { return 2; }
inline constexpr std::uint64_t warm_up_three() { return 3; }

}  // namespace velmor::core
