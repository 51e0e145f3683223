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
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators {

// One parameter as its reader produced it; only the member of the
// position's kind is set (U: count, F: number, I: i32, W: u32).
struct Param {
  std::uint64_t count = 0;
  double number = 0.0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
};

// Builds one type from the values read, in position order, running the
// type's construction checks.
using BuildResult = std::expected<std::unique_ptr<core::IndicatorAdapter>, core::IndicatorError>;
using Builder = BuildResult (*)(std::span<const Param> params);

// The usual window-length checks: zero first, then the upper bound.
inline std::expected<void, core::IndicatorError> check_period(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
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
    return core::validate(ctx.candle) ? &ctx.candle : nullptr;
  }
};

// The context itself, for cores that read several feeds and guard them.
struct ContextFeed {
  static const core::BarContext* get(const core::BarContext& ctx) { return &ctx; }
};

// A single-output type: the core's value is the adapter's value.
template <class Core, class Feed>
class SingleAdapter final : public core::IndicatorAdapter {
 public:
  SingleAdapter(Core c, std::uint64_t warm_up) : core_(std::move(c)), warm_up_(warm_up) {}

  std::optional<double> update(const core::BarContext& ctx) override {
    auto in = Feed::get(ctx);
    if (!in) return std::nullopt;
    return core_.update(*in);
  }
  std::span<const core::Output> outputs() const override { return core::no_outputs(); }
  std::uint64_t warm_up() const override { return warm_up_; }

  const Core& state() const { return core_; }

 private:
  Core core_;
  std::uint64_t warm_up_;
};

template <class Core>
using CloseAdapter = SingleAdapter<Core, CloseFeed>;
template <class Core>
using CandleAdapter = SingleAdapter<Core, CandleFeed>;

// A type with N named outputs. The held list is empty until the first value
// and then replaced whole by every value; between values it keeps the last.
template <class Core, class Feed, std::size_t N>
class MultiAdapter final : public core::IndicatorAdapter {
 public:
  MultiAdapter(Core c, std::uint64_t warm_up, const std::array<std::string_view, N>& names)
      : core_(std::move(c)), warm_up_(warm_up) {
    for (std::size_t i = 0; i < N; ++i) held_[i] = {names[i], 0.0};
  }

  std::optional<double> update(const core::BarContext& ctx) override {
    auto in = Feed::get(ctx);
    if (!in) return std::nullopt;
    std::array<double, N> values{};
    auto v = core_.update(*in, std::span<double, N>(values));
    if (v) {
      for (std::size_t i = 0; i < N; ++i) held_[i].second = values[i];
      has_value_ = true;
    }
    return v;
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

// A checked constructor's outcome in its adapter, the warm-up read from the
// core; the constructor's error passes through unchanged.
template <class Core, class Feed>
BuildResult box_single(std::expected<Core, core::IndicatorError> s) {
  if (!s) return std::unexpected(s.error());
  const std::uint64_t w = s->warm_up();
  return std::make_unique<SingleAdapter<Core, Feed>>(std::move(*s), w);
}
template <class Core, class Feed, std::size_t N>
BuildResult box_multi(std::expected<Core, core::IndicatorError> s, const std::array<std::string_view, N>& names) {
  if (!s) return std::unexpected(s.error());
  const std::uint64_t w = s->warm_up();
  return std::make_unique<MultiAdapter<Core, Feed, N>>(std::move(*s), w, names);
}

}  // namespace velmor::indicators
