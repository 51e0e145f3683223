/*
 * Tests IndicatorError's displayed texts, its kind numbering, its appending fmt form and its
 * equality, then the MAX_PERIOD bound and the IndicatorAdapter update contract. RangeSum is a
 * small adapter defined here: it validates each candle before touching state, sums high minus low,
 * and publishes two named outputs once warm_up accepted bars have been seen. The contract test
 * drives two instances over the same bars, giving one of them an extra bad bar. Both must end with
 * identical results, which shows that rejected input leaves no trace in the state.
 */
#include "core/indicator.hpp"

#include <gtest/gtest.h>

#include <array>
#include <expected>
#include <memory>
#include <vector>

namespace velmor::core {
namespace indicator_test {

using Kind = IndicatorError::Kind;

// Every row's display must equal a fixed prefix plus the payload. max_period takes no payload, and
// its text is fixed.
TEST(IndicatorError, DisplayedFormOfEveryKind) {
  struct Case {
    IndicatorError err;
    const char* shown;
  };
  const Case cases[] = {
      {IndicatorError::period_zero(), "period must be greater than zero"},
      {IndicatorError::invalid_period("window too short"), "invalid period: window too short"},
      {IndicatorError::max_period(),
       "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"},
      {IndicatorError::non_finite_input(), "input value must be finite (got NaN or infinity)"},
      {IndicatorError::invalid_candle("high must be >= low"), "invalid candle: high must be >= low"},
      {IndicatorError::invalid_tick("x"), "invalid tick: x"},
      {IndicatorError::multiplier_not_positive(), "multiplier must be greater than zero"},
      {IndicatorError::invalid_order_book("asks must be strictly ascending in price"),
       "invalid order book: asks must be strictly ascending in price"},
      {IndicatorError::invalid_trade("trade size must be finite and non-negative"),
       "invalid trade: trade size must be finite and non-negative"},
      {IndicatorError::invalid_derivatives_tick("funding_rate must be finite"),
       "invalid derivatives tick: funding_rate must be finite"},
      {IndicatorError::invalid_cross_section("member change must be finite"),
       "invalid cross-section: member change must be finite"},
      {IndicatorError::invalid_parameter("fast must be < slow"), "invalid parameter: fast must be < slow"},
      // The payload is copied unchanged, braces included.
      {IndicatorError::invalid_parameter("{}"), "invalid parameter: {}"},
      {IndicatorError::invalid_parameter(""), "invalid parameter: "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.err.display(), c.shown);
}

TEST(IndicatorError, KindsInDeclaredOrderAndFmtAppends) {
  // Position i in this list must equal the kind's underlying value. Kinds must therefore stay
  // declared in this order, starting at zero.
  const std::array kinds = {Kind::PeriodZero,          Kind::InvalidPeriod,   Kind::NonFiniteInput,
                            Kind::InvalidCandle,       Kind::InvalidTick,     Kind::MultiplierNotPositive,
                            Kind::InvalidOrderBook,    Kind::InvalidTrade,    Kind::InvalidDerivativesTick,
                            Kind::InvalidCrossSection, Kind::InvalidParameter};
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(kinds[i]), i);

  // fmt appends to the string it is given rather than replacing it, so the "err: " prefix must
  // still be there afterwards.
  std::string out = "err: ";
  IndicatorError::max_period().fmt(out);
  EXPECT_EQ(out, "err: invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)");
  // Equality looks at kind and payload together: the same kind with the same text is equal, and
  // the same text under another kind is not.
  EXPECT_EQ(IndicatorError::invalid_trade("a"), (IndicatorError{Kind::InvalidTrade, "a"}));
  EXPECT_NE(IndicatorError::invalid_trade("a"), IndicatorError::invalid_order_book("a"));
}

// The lambda applies the bounds in order: zero is rejected first, then anything above MAX_PERIOD.
// 2^24 = 16,777,216 itself passes, and 16,777,217 fails with max_period's text.
TEST(MaxPeriod, BoundIsTwoToTheTwentyFourthInclusive) {
  EXPECT_EQ(MAX_PERIOD, std::uint64_t{1} << 24);
  // How a constructor bounds a window.
  auto check = [](std::uint64_t period) -> std::expected<void, IndicatorError> {
    if (period == 0) return std::unexpected(IndicatorError::period_zero());
    if (period > MAX_PERIOD) return std::unexpected(IndicatorError::max_period());
    return {};
  };
  EXPECT_TRUE(check(16'777'216));
  ASSERT_FALSE(check(16'777'217));
  EXPECT_EQ(check(16'777'217).error().display(),
            "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)");
}

// A minimal multi-output adapter that keeps the update contract: check the
// input first, leave the state untouched on bad input.
class RangeSum final : public IndicatorAdapter {
 public:
  // Validation runs before seen_ or sum_ change, so a rejected candle leaves the count and the sum
  // as they were. With warm_up 2, the first accepted bar adds to the sum but returns false. The
  // second accepted bar writes out and returns true.
  bool update_value(const BarContext& ctx, double& out) override {
    if (!validate(ctx.candle)) return false;
    ++seen_;
    sum_ += ctx.candle.high - ctx.candle.low;
    if (seen_ < warm_up()) return false;
    // outs_ is rebuilt on every published bar, so outputs() always shows the latest sum and count.
    outs_ = {Output{"sum", sum_}, Output{"count", static_cast<double>(seen_)}};
    out = sum_;
    return true;
  }
  // Until warm-up is reached, this returns the shared empty span instead of the default-filled
  // outs_.
  std::span<const Output> outputs() const override { return seen_ >= warm_up() ? std::span(outs_) : no_outputs(); }
  std::uint64_t warm_up() const override { return warm_up_two(); }

 private:
  // seen_ counts accepted candles only; sum_ accumulates high minus low over the same candles.
  std::uint64_t seen_ = 0;
  double sum_ = 0.0;
  std::array<Output, 2> outs_{};
};

TEST(IndicatorAdapter, ContractThroughTheInterface) {
  // Fields run in the order time, open, high, low, close, volume. The second bar has high 10 below
  // low 12, so validate rejects it.
  const std::vector<Candle> bars = {{1, 10, 12, 9, 11, 1}, {2, 11, 10, 12, 11, 1}, {3, 11, 13, 10, 12, 1}};
  std::unique_ptr<IndicatorAdapter> a = std::make_unique<RangeSum>();
  std::unique_ptr<IndicatorAdapter> twin = std::make_unique<RangeSum>();
  EXPECT_EQ(a->warm_up(), 2u);
  EXPECT_TRUE(a->outputs().empty());

  // Both instances accept their first bar but give no value, because one accepted bar is below the
  // warm-up of 2.
  EXPECT_FALSE(a->update(BarContext{.reference = {}, .derivs = {}, .candle = bars[0], .trades = {}}));
  EXPECT_FALSE(twin->update(BarContext{.reference = {}, .derivs = {}, .candle = bars[0], .trades = {}}));
  // High below low: no value, and the twin that never saw the bar agrees afterwards.
  EXPECT_FALSE(a->update(BarContext{.reference = {}, .derivs = {}, .candle = bars[1], .trades = {}}));
  // This is the second accepted bar for both instances, so both publish the same value: (12 - 9) +
  // (13 - 10) = 6.
  auto v = a->update(BarContext{.reference = {}, .derivs = {}, .candle = bars[2], .trades = {}});
  auto w = twin->update(BarContext{.reference = {}, .derivs = {}, .candle = bars[2], .trades = {}});
  ASSERT_TRUE(v && w);
  EXPECT_EQ(*v, *w);
  // The first output pair is named "sum" and carries the same number that update returned.
  ASSERT_EQ(a->outputs().size(), 2u);
  EXPECT_EQ(a->outputs()[0].first, "sum");
  EXPECT_EQ(a->outputs()[0].second, *v);
}

// The shared helpers that adapters reuse: an empty output span, and warm-up bodies returning 1, 2
// and 3.
TEST(SharedBodies, Constants) {
  EXPECT_TRUE(no_outputs().empty());
  EXPECT_EQ(warm_up_one(), 1u);
  EXPECT_EQ(warm_up_two(), 2u);
  EXPECT_EQ(warm_up_three(), 3u);
}

}  // namespace
}  // namespace velmor::core
