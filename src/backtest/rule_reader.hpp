#pragma once
// Reading rules from request text. Conditions are read straight from the
// text; each operand is buffered whole and then tried as a reference, a
// constant or an expression. Nesting is bounded by the reader's depth limit
// (buffered operands count), which bounds every later walk over a rule.
#include <expected>
#include <optional>

#include "backtest/rules.hpp"
#include "json/reader.hpp"

namespace velmor::backtest {

std::expected<Condition, json::Error> read_condition(json::Reader& r);
std::expected<Operand, json::Error> read_operand(json::Reader& r);

// An operand from a buffered value; none when the value fits no form.
std::optional<Operand> operand_from_content(const json::Value& v);

}  // namespace velmor::backtest
