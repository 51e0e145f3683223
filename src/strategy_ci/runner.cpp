#include "strategy_ci/runner.hpp"

#include "backtest/request.hpp"
#include "json/writer.hpp"

namespace velmor::strategy_ci {

// Written straight from the candles, in the text that the value writer would
// give the request's value tree: no tree is built for the candles per run.
std::string write_run_request(const json::Value& strategy, std::span<const core::Candle> candles) {
  std::string out;
  out += "{\"candles\":[";
  bool first = true;
  for (const core::Candle& c : candles) {
    if (!first) out.push_back(',');
    first = false;
    out += "{\"close\":";
    json::write_number(out, c.close);
    out += ",\"high\":";
    json::write_number(out, c.high);
    out += ",\"low\":";
    json::write_number(out, c.low);
    out += ",\"open\":";
    json::write_number(out, c.open);
    out += ",\"time\":";
    json::write_i64(out, c.time);
    out += ",\"volume\":";
    json::write_number(out, c.volume);
    out.push_back('}');
  }
  out += "],\"spec\":";
  json::write_value(out, strategy);
  out.push_back('}');
  return out;
}

std::expected<json::Value, CiError> run_backtest(const json::Value& strategy, std::span<const core::Candle> candles) {
  auto reply = [&] {
    const std::string request = write_run_request(strategy, candles);
    return backtest::run_request(request);
  }();
  if (!reply) return std::unexpected(CiError::backtest(reply.error()));
  auto result = json::parse(*reply);
  if (!result) return std::unexpected(CiError::from_json(std::move(result.error())));
  return std::move(*result);
}

}  // namespace velmor::strategy_ci
