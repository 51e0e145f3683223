#pragma once
// The one error type of the strategy CI; the dispatcher shows it to the
// caller through its display text, inside an error response.
#include <cstdint>
#include <string>
#include <utility>

#include "core/error.hpp"
#include "json/error.hpp"

namespace velmor::strategy_ci {

struct CiError {
  enum class Kind : std::uint8_t { Json, BadSpec, Data, Backtest };
  Kind kind = Kind::Json;
  json::Error json;  // the reader's error, for Kind::Json
  std::string text;  // the carried message of the other kinds

  static CiError from_json(json::Error e) { return {Kind::Json, std::move(e), {}}; }
  static CiError bad_spec(std::string m) { return {Kind::BadSpec, {}, std::move(m)}; }
  static CiError data(std::string m) { return {Kind::Data, {}, std::move(m)}; }
  static CiError backtest(const core::BacktestError& e) { return {Kind::Backtest, {}, e.display()}; }

  std::string display() const;
  friend bool operator==(const CiError&, const CiError&) = default;
};

}  // namespace velmor::strategy_ci
