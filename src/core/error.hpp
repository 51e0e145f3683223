#pragma once
// The one error type of the backtest engine, which the indicator registry
// returns too.
#include <cstdint>
#include <string>

namespace velmor::core {

struct BacktestError {
  enum class Kind : std::uint8_t {
    InvalidSpec,
    UnknownIndicator,
    InvalidParams,
    UndeclaredIndicator,
    InvalidInput,
    Stopped,
  };
  Kind kind = Kind::InvalidSpec;
  std::string first;   // message, type name or operand text
  std::string second;  // the message of InvalidParams

  static BacktestError invalid_spec(std::string m) { return {Kind::InvalidSpec, std::move(m), {}}; }
  static BacktestError unknown_indicator(std::string t) { return {Kind::UnknownIndicator, std::move(t), {}}; }
  static BacktestError invalid_params(std::string t, std::string m) {
    return {Kind::InvalidParams, std::move(t), std::move(m)};
  }
  static BacktestError undeclared_indicator(std::string o) { return {Kind::UndeclaredIndicator, std::move(o), {}}; }
  static BacktestError invalid_input(std::string m) { return {Kind::InvalidInput, std::move(m), {}}; }
  // The run's caller asked it to stop; it has no result.
  static BacktestError stopped() { return {Kind::Stopped, {}, {}}; }

  std::string display() const {
    switch (kind) {
      case Kind::InvalidSpec: return "invalid strategy spec: " + first;
      case Kind::UnknownIndicator: return "unknown indicator type: " + first;
      case Kind::InvalidParams: return "invalid parameters for indicator " + first + ": " + second;
      case Kind::UndeclaredIndicator: return "rule references undeclared indicator: " + first;
      case Kind::InvalidInput: return "invalid input data: " + first;
      case Kind::Stopped: return "run stopped";
    }
    return {};
  }
  friend bool operator==(const BacktestError&, const BacktestError&) = default;
};

}  // namespace velmor::core
