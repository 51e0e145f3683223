#pragma once
// The strategy spec: indicators declared by name, four rules and the
// trading settings. Read once per run (spec_reader.hpp), then only read.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backtest/data_kind.hpp"
#include "backtest/rules.hpp"
#include "backtest/settings.hpp"

namespace velmor::backtest {

struct IndicatorSpec {
  std::string type;
  std::vector<double> params;
  std::optional<DataKind> feed;
  friend bool operator==(const IndicatorSpec&, const IndicatorSpec&) = default;
};

// Ordered by the names' bytes; this is the order of construction and update.
using IndicatorMap = std::map<std::string, IndicatorSpec, std::less<>>;

struct StrategySpec {
  std::uint32_t spec_version = 1;
  std::string symbol;
  std::optional<std::string> ref_symbol;
  std::string timeframe;
  IndicatorMap indicators;
  Condition entry;
  Condition exit;
  std::optional<Condition> short_entry;
  std::optional<Condition> short_exit;
  Sizing sizing;
  Costs costs;
  Risk risk;
  Execution execution;
  std::optional<std::uint32_t> warmup;
  // Distinct reference texts of the four rules; each Ref operand's ref_id
  // indexes this list. Filled by the reader (or index_refs below).
  std::vector<std::string> refs;
  friend bool operator==(const StrategySpec&, const StrategySpec&) = default;
};

// Numbers the references of all four rules into `spec.refs`. The reader
// does this; call it on a spec assembled by hand.
void index_refs(StrategySpec& spec);

}  // namespace velmor::backtest
