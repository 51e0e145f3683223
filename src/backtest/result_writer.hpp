#pragma once
// The run result as compact JSON text, keys in declared order.
#include <string>

#include "backtest/result.hpp"

namespace velmor::backtest {

std::string write_result(const RunResult& r);
// The same into out (cleared first, its storage reused).
void write_result(const RunResult& r, std::string& out);

}  // namespace velmor::backtest
