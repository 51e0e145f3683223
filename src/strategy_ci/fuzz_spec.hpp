#pragma once
// A test's fuzz plan: how many seeded runs, and what each does to a fresh
// copy of the candles.
//
//   auto plan = FuzzSpec::from_value(value);  // null gives no plan
//   plan->value().write_json(out);            // {"seed":42,"runs":10,"perturbation":{...}}
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "json/error.hpp"
#include "json/value.hpp"

namespace velmor::strategy_ci {

struct Perturbation {
  enum class Kind : std::uint8_t { Jitter, Dropout, GapShock };
  Kind kind = Kind::Jitter;
  double amount = 0.0;  // Jitter and GapShock
  double p = 0.0;       // Dropout

  static std::expected<Perturbation, json::Error> from_value(const json::Value& v);
  void write_json(std::string& out) const;
  friend bool operator==(const Perturbation&, const Perturbation&) = default;
};

struct FuzzSpec {
  std::uint64_t seed = 0;
  std::uint32_t runs = 0;
  Perturbation perturbation;

  static std::expected<std::optional<FuzzSpec>, json::Error> from_value(const json::Value& v);
  void write_json(std::string& out) const;
  friend bool operator==(const FuzzSpec&, const FuzzSpec&) = default;
};

}  // namespace velmor::strategy_ci
