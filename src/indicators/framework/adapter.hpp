#pragma once
// The adapter shapes every indicator type is wrapped in, written once.
//
// A core is a plain state with `update(In)` (or `update(In, std::span<double, N>)`
// for several outputs, filling the span when it answers) returning
// std::optional<double>. A feed picks the core's input out of the bar and
// refuses a bar the core must not see; a refused bar leaves the core
// untouched. In is `double` for CloseFeed, `const core::Candle&` for
// CandleFeed and `const core::BarContext&` for ContextFeed.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <string_view>
#include <utility>

#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators {

// What a type's update reads from the bar.
enum class InputKind : std::uint8_t {
  None,  // aliases only
  Close,
  Candle,
  Pair,  // the candle and the reference-series close
  Derivatives,
  CrossSection,
  Trades,
  OrderBook,
  TradesBook,
};

// One parameter as its reader produced it, tagged with the reader's letter
// (U: count, F: number, I: i32, W: u32). Reading it as another kind is a
// programming error and stops the program.
struct Param {
  char kind = 'U';
  std::uint64_t count = 0;
  double number = 0.0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;

  static Param of_count(std::uint64_t v) { return {'U', v, 0.0, 0, 0}; }
  static Param of_number(double v) { return {'F', 0, v, 0, 0}; }
  static Param of_i32(std::int32_t v) { return {'I', 0, 0.0, v, 0}; }
  static Param of_u32(std::uint32_t v) { return {'W', 0, 0.0, 0, v}; }

  template <class A>
  A as() const;
};

// The reader letter of a constructor argument type.
template <class A>
inline constexpr char param_letter = '?';
template <>
inline constexpr char param_letter<std::uint64_t> = 'U';
template <>
inline constexpr char param_letter<double> = 'F';
template <>
inline constexpr char param_letter<std::int32_t> = 'I';
template <>
inline constexpr char param_letter<std::uint32_t> = 'W';

[[noreturn]] void wrong_param_kind(char have, char want);

template <class A>
A Param::as() const {
  static_assert(param_letter<A> != '?', "constructor arguments are u64, f64, i32 or u32");
  if (kind != param_letter<A>) wrong_param_kind(kind, param_letter<A>);
  if constexpr (std::is_same_v<A, std::uint64_t>) return count;
  else if constexpr (std::is_same_v<A, double>) return number;
  else if constexpr (std::is_same_v<A, std::int32_t>) return i32;
  else return u32;
}

// Builds one type from the values read, in position order, running the
// type's construction checks.
using BuildResult = std::expected<std::unique_ptr<core::IndicatorAdapter>, core::IndicatorError>;
using Builder = BuildResult (*)(std::span<const Param> params);

using Check = std::expected<void, core::IndicatorError>;

// The usual window-length checks: zero first, then the upper bound.
inline Check check_period(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return {};
}

// Several periods checked together: any zero first, then any above
// MAX_PERIOD.
inline Check check_nonzero(std::initializer_list<std::uint64_t> ns) {
  for (auto n : ns)
    if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  return {};
}
inline Check check_max(std::initializer_list<std::uint64_t> ns) {
  for (auto n : ns)
    if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return {};
}

// Every period checked: any zero first, then any above MAX_PERIOD.
inline Check check_periods(std::initializer_list<std::uint64_t> ns) {
  if (auto ok = check_nonzero(ns); !ok) return ok;
  return check_max(ns);
}

// A window length with a minimum of its own: below it the type's text,
// above MAX_PERIOD the MAX_PERIOD error, in that order.
inline Check check_min_period(std::uint64_t n, std::uint64_t min, std::string_view text) {
  if (n < min) return std::unexpected(core::IndicatorError::invalid_period(text));
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return {};
}

// Zero, then above MAX_PERIOD, then below the minimum with the type's text.
inline Check check_period_then_min(std::uint64_t n, std::uint64_t min, std::string_view text) {
  if (auto ok = check_period(n); !ok) return ok;
  if (n < min) return std::unexpected(core::IndicatorError::invalid_period(text));
  return {};
}

// A multiplier must be a positive finite number; positive subnormals pass.
inline Check check_multiplier(double k) {
  if (!(k > 0.0 && std::isfinite(k))) return std::unexpected(core::IndicatorError::multiplier_not_positive());
  return {};
}

// The bar's close; a NaN or infinite close is no input at all.
struct CloseFeed {
  static std::optional<double> get(const core::BarContext& ctx) {
    double x = ctx.candle.close;
    if (!std::isfinite(x)) return std::nullopt;
    return x;
  }
};

// The whole candle, once it passes the record rules.
struct CandleFeed {
  static const core::Candle* get(const core::BarContext& ctx) {
    return core::candle_ok(ctx.candle) ? &ctx.candle : nullptr;
  }
};

// What the types of the other input kinds see. Each carries the bar's
// candle as it came (unchecked): a few types fall back on its close.
struct PairBar {
  const core::Candle& candle;  // a finite close; the other fields unchecked
  double reference;            // finite
};
struct DerivativesBar {
  const core::DerivativesTick& tick;
  const core::Candle& candle;
};
struct BookBar {
  const core::OrderBook& book;
  const core::Candle& candle;
};
struct SectionBar {
  const core::CrossSection& section;
  const core::Candle& candle;
};
struct TradesBar {
  std::span<const core::TradePrint> trades;  // at least one print
  const core::Candle& candle;
};
struct TradesBookBar {
  std::span<const core::TradePrint> trades;  // at least one print
  const core::OrderBook* book;                // absent without a valid book
  const core::Candle& candle;
};

// A finite close with a finite reference close; anything else leaves a pair
// type untouched. The pair types read nothing else of the candle, so a bar
// whose high, low or volume fails the candle rules still counts.
struct PairFeed {
  static std::optional<PairBar> get(const core::BarContext& ctx) {
    if (!ctx.reference || !std::isfinite(*ctx.reference) || !std::isfinite(ctx.candle.close)) return std::nullopt;
    return PairBar{ctx.candle, *ctx.reference};
  }
};

// The engine hands over feed records only once they pass their rules, so a
// feed type only asks whether its record is there.
struct DerivativesFeed {
  static std::optional<DerivativesBar> get(const core::BarContext& ctx) {
    if (!ctx.derivs) return std::nullopt;
    return DerivativesBar{*ctx.derivs, ctx.candle};
  }
};
struct BookFeed {
  static std::optional<BookBar> get(const core::BarContext& ctx) {
    if (ctx.book == nullptr) return std::nullopt;
    return BookBar{*ctx.book, ctx.candle};
  }
};
struct SectionFeed {
  static std::optional<SectionBar> get(const core::BarContext& ctx) {
    if (ctx.section == nullptr) return std::nullopt;
    return SectionBar{*ctx.section, ctx.candle};
  }
};
struct TradesFeed {
  static std::optional<TradesBar> get(const core::BarContext& ctx) {
    if (ctx.trades.empty()) return std::nullopt;
    return TradesBar{ctx.trades, ctx.candle};
  }
};
struct TradesBookFeed {
  static std::optional<TradesBookBar> get(const core::BarContext& ctx) {
    if (ctx.trades.empty()) return std::nullopt;
    return TradesBookBar{ctx.trades, ctx.book, ctx.candle};
  }
};

// The feed of each input kind, and the kind a core's input type belongs to.
template <class In>
struct FeedOf;
template <>
struct FeedOf<double> {
  using type = CloseFeed;
  static constexpr InputKind kind = InputKind::Close;
};
template <>
struct FeedOf<core::Candle> {
  using type = CandleFeed;
  static constexpr InputKind kind = InputKind::Candle;
};
template <>
struct FeedOf<PairBar> {
  using type = PairFeed;
  static constexpr InputKind kind = InputKind::Pair;
};
template <>
struct FeedOf<DerivativesBar> {
  using type = DerivativesFeed;
  static constexpr InputKind kind = InputKind::Derivatives;
};
template <>
struct FeedOf<BookBar> {
  using type = BookFeed;
  static constexpr InputKind kind = InputKind::OrderBook;
};
template <>
struct FeedOf<SectionBar> {
  using type = SectionFeed;
  static constexpr InputKind kind = InputKind::CrossSection;
};
template <>
struct FeedOf<TradesBar> {
  using type = TradesFeed;
  static constexpr InputKind kind = InputKind::Trades;
};
template <>
struct FeedOf<TradesBookBar> {
  using type = TradesBookFeed;
  static constexpr InputKind kind = InputKind::TradesBook;
};

// A single-output type: the core's value is the adapter's value.
template <class Core, class Feed>
class SingleAdapter final : public core::IndicatorAdapter {
 public:
  SingleAdapter(Core c, std::uint64_t warm_up) : core_(std::move(c)), warm_up_(warm_up) {}

  bool update_value(const core::BarContext& ctx, double& out) override {
    auto in = Feed::get(ctx);
    if (!in) return false;
    const std::optional<double> v = core_.update(*in);
    if (!v) return false;
    out = *v;
    return true;
  }
  std::span<const core::Output> outputs() const override { return core::no_outputs(); }
  std::uint64_t warm_up() const override { return warm_up_; }

  const Core& state() const { return core_; }

 private:
  Core core_;
  std::uint64_t warm_up_;
};

// A type with N named outputs. The held list is empty until the first value
// and then replaced whole by every value; between values it keeps the last.
template <class Core, class Feed, std::size_t N>
class MultiAdapter final : public core::IndicatorAdapter {
 public:
  MultiAdapter(Core c, std::uint64_t warm_up, const std::array<std::string_view, N>& names)
      : core_(std::move(c)), warm_up_(warm_up) {
    for (std::size_t i = 0; i < N; ++i) held_[i] = {names[i], 0.0};
  }

  bool update_value(const core::BarContext& ctx, double& out) override {
    auto in = Feed::get(ctx);
    if (!in) return false;
    std::array<double, N> values{};
    const std::optional<double> v = core_.update(*in, std::span<double, N>(values));
    if (!v) return false;
    for (std::size_t i = 0; i < N; ++i) held_[i].second = values[i];
    has_value_ = true;
    out = *v;
    return true;
  }
  std::span<const core::Output> outputs() const override {
    if (!has_value_) return {};
    return std::span<const core::Output>(held_);
  }
  std::uint64_t warm_up() const override { return warm_up_; }

  const Core& state() const { return core_; }

 private:
  Core core_;
  std::uint64_t warm_up_;
  std::array<core::Output, N> held_{};
  bool has_value_ = false;
};

}  // namespace velmor::indicators
