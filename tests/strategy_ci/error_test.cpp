/*
 * Checks that CiError::display puts a label before each error kind. A JSON error whose last flag
 * is set adds its line and column, and one without the flag shows only its message.
 */
#include "strategy_ci/error.hpp"

#include <gtest/gtest.h>

namespace velmor::strategy_ci {
namespace error_test {

TEST(CiError, DisplayPrefixesEachKind) {
  json::Error syntax{"trailing characters", 1, 19, true};
  json::Error shape{"missing field `tests`", 0, 0, false};
  struct Case {
    CiError error;
    const char* text;
  } cases[] = {
      {CiError::from_json(syntax), "json error: trailing characters at line 1 column 19"},
      {CiError::from_json(shape), "json error: missing field `tests`"},
      {CiError::bad_spec("missing cmd"), "bad spec: missing cmd"},
      {CiError::data("missing dataset: d9"), "data error: missing dataset: d9"},
      {CiError::backtest(core::BacktestError::invalid_input("no candles")),
       "backtest error: invalid input data: no candles"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.display(), c.text);
}

}  // namespace
}  // namespace velmor::strategy_ci
