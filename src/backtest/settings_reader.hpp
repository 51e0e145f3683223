#pragma once
// Reading the trading settings from request text: sizing and slippage are
// internally tagged by "type" (tag read first, fields converted after, so
// a bad tag is reported before a bad field wherever it stands); costs, risk
// and execution are records whose every field has a default.
#include <expected>

#include "backtest/settings.hpp"
#include "json/reader.hpp"

namespace velmor::backtest {

std::expected<Sizing, json::Error> read_sizing(json::Reader& r);
std::expected<Slippage, json::Error> read_slippage(json::Reader& r);
std::expected<Costs, json::Error> read_costs(json::Reader& r);
std::expected<Risk, json::Error> read_risk(json::Reader& r);
std::expected<Execution, json::Error> read_execution(json::Reader& r);

}  // namespace velmor::backtest
