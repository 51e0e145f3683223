#pragma once
// Reading a strategy spec from request text (object or positional array of
// 14 fields), its indicator declarations and their feeds. On success the
// spec's reference table is filled (see index_refs).
#include <expected>

#include "backtest/spec.hpp"
#include "json/reader.hpp"

namespace velmor::backtest {

std::expected<StrategySpec, json::Error> read_strategy_spec(json::Reader& r);
std::expected<IndicatorSpec, json::Error> read_indicator_spec(json::Reader& r);
std::expected<DataKind, json::Error> read_data_kind(json::Reader& r);

}  // namespace velmor::backtest
