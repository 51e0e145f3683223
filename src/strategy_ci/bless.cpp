#include "strategy_ci/bless.hpp"

#include <cmath>

#include "strategy_ci/runner.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {

json::Value round_value(const json::Value& v) {
  if (v.is_number()) {
    const double r = round8(v.to_f64());
    return std::isfinite(r) ? json::Value::from_float(r) : v;
  }
  if (v.is_array()) {
    json::Array out;
    out.reserve(v.as_array().size());
    for (const json::Value& e : v.as_array()) out.push_back(round_value(e));
    return json::Value(std::move(out));
  }
  if (v.is_object()) {
    json::Object out;
    out.reserve(v.as_object().size());
    for (const json::Member& m : v.as_object()) out.emplace_back(m.first, round_value(m.second));
    return json::Value(std::move(out));
  }
  return v;
}

std::expected<StrategyTest, CiError> bless(const StrategyTest& test, const DatasetMap& data, StopCheck* stop) {
  const auto* candles = data.find(test.dataset_ref);
  if (candles == nullptr) return std::unexpected(CiError::data("missing dataset: " + test.dataset_ref));
  auto result = run_backtest(test.strategy, *candles, stop);
  if (!result) return std::unexpected(std::move(result.error()));
  StrategyTest blessed{test.id,        test.strategy, test.dataset_ref, round_value(*result), test.tolerances,
                       test.property_checks, test.fuzz};
  return blessed;
}

}  // namespace velmor::strategy_ci
