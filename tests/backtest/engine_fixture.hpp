#pragma once
// Building blocks for engine tests: hand-made strategies, candles and small
// indicator adapters that stand in for the registry.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backtest/engine.hpp"
#include "backtest/rules.hpp"
#include "backtest/spec.hpp"

namespace velmor::backtest::testing {

inline Operand ref(std::string t) { return Operand::make_ref(std::move(t)); }
inline Operand num(double v) { return Operand::make_const(v); }
inline Operand price(PriceField f) { return Operand::make_expr(OperandExpr::make_price(f)); }
inline Operand close_() { return price(PriceField::Close); }
inline Operand prev(Operand o, std::uint32_t n) { return Operand::make_expr(OperandExpr::make_prev(std::move(o), n)); }
inline Condition gt(Operand a, Operand b) { return Condition::make_binary(Condition::Kind::Gt, std::move(a), std::move(b)); }
inline Condition lt(Operand a, Operand b) { return Condition::make_binary(Condition::Kind::Lt, std::move(a), std::move(b)); }
inline Condition never() { return Condition::make_list(Condition::Kind::Any, {}); }
inline Condition always() { return Condition::make_list(Condition::Kind::All, {}); }

// A strategy that never trades unless the test sets its rules.
inline StrategySpec base_spec() {
  StrategySpec s;
  s.symbol = "BTC";
  s.timeframe = "1h";
  s.entry = never();
  s.exit = never();
  s.sizing.kind = Sizing::Kind::FixedFraction;
  s.sizing.value = 1.0;
  return s;
}

// base_spec() that enters on the first bar, long or short.
inline StrategySpec entering_spec(bool is_short = false) {
  StrategySpec s = base_spec();
  if (is_short) {
    s.short_entry = always();
  } else {
    s.entry = always();
  }
  return s;
}

inline core::Candle bar(std::int64_t t, double o, double h, double l, double c, double v = 1000.0) {
  return core::Candle{t, o, h, l, c, v};
}
inline core::Candle flat(std::int64_t t, double p, double v = 1000.0) { return bar(t, p, p, p, p, v); }

// Gives close * scale once `warm` bars have passed; named outputs are
// close + offset each.
class ScriptAdapter final : public core::IndicatorAdapter {
 public:
  ScriptAdapter(std::uint64_t warm, double scale, std::vector<std::pair<std::string, double>> outs)
      : warm_(warm), scale_(scale), names_(std::move(outs)) {
    values_.reserve(names_.size());
    for (const auto& [n, off] : names_) values_.emplace_back(n, 0.0);
  }
  bool update_value(const core::BarContext& ctx, double& out) override {
    seen_ += 1;
    if (seen_ <= warm_) return false;
    for (std::size_t k = 0; k < names_.size(); ++k) values_[k].second = ctx.candle.close + names_[k].second;
    last_ = ctx.candle.close * scale_;
    if (!values_.empty()) values_[0].second = last_;
    out = last_;
    return true;
  }
  std::span<const core::Output> outputs() const override {
    return seen_ > warm_ ? std::span<const core::Output>(values_) : std::span<const core::Output>();
  }
  std::uint64_t warm_up() const override { return warm_; }

 private:
  std::uint64_t warm_;
  double scale_;
  std::vector<std::pair<std::string, double>> names_;
  std::vector<core::Output> values_;
  std::uint64_t seen_ = 0;
  double last_ = 0.0;
};

// Factory: "Script" builds a ScriptAdapter from params [warm, scale] with
// no outputs; "Bands" adds outputs mid (the value), upper (+1), lower (-1);
// "Bad" fails with invalid parameters; anything else is unknown.
inline std::expected<std::unique_ptr<core::IndicatorAdapter>, core::BacktestError> test_factory(
    std::string_view type, std::span<const double> params) {
  const auto warm = params.size() > 0 ? static_cast<std::uint64_t>(params[0]) : 0;
  const double scale = params.size() > 1 ? params[1] : 1.0;
  if (type == "Script") return std::make_unique<ScriptAdapter>(warm, scale, std::vector<std::pair<std::string, double>>{});
  if (type == "Bands") {
    return std::make_unique<ScriptAdapter>(
        warm, scale, std::vector<std::pair<std::string, double>>{{"mid", 0.0}, {"upper", 1.0}, {"lower", -1.0}});
  }
  if (type == "Bad") return std::unexpected(core::BacktestError::invalid_params("Bad", "missing parameter #0"));
  return std::unexpected(core::BacktestError::unknown_indicator(std::string(type)));
}

inline void declare(StrategySpec& s, std::string name, std::string type, std::vector<double> params = {}) {
  s.indicators[std::move(name)] = IndicatorSpec{std::move(type), std::move(params), std::nullopt};
}

// Numbers the spec's references and builds its engine with test_factory.
inline std::expected<Engine, core::BacktestError> make_engine(StrategySpec& spec, double capital = 10000.0) {
  index_refs(spec);
  return Engine::create(spec, capital, test_factory);
}

// Builds, steps every candle without feeds, finishes.
inline std::expected<RunResult, core::BacktestError> run(StrategySpec spec, const std::vector<core::Candle>& candles,
                                                         double capital = 10000.0) {
  auto e = make_engine(spec, capital);
  if (!e) return std::unexpected(e.error());
  for (const auto& c : candles) {
    if (auto r = e->step(c, BarFeeds{}); !r) return std::unexpected(r.error());
  }
  return std::move(*e).finish();
}

}  // namespace velmor::backtest::testing
