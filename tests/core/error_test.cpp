/*
 * Checks BacktestError's displayed text and its kind numbering. Each factory must produce a fixed
 * prefix followed by the text it carries.
 */
#include "core/error.hpp"

#include <gtest/gtest.h>

namespace velmor::core {
namespace error_test {

// Each row pairs a built error with its exact expected display. The empty payload and the one
// holding braces, quotes and a newline show that the text is appended verbatim, with no escaping
// or trimming.
TEST(BacktestError, DisplayOfEveryKind) {
  struct Case {
    BacktestError err;
    const char* shown;
  };
  const Case cases[] = {
      {BacktestError::invalid_spec("invalid length 1, expected struct RunRequest with 8 elements at line 1 column 3"),
       "invalid strategy spec: invalid length 1, expected struct RunRequest with 8 elements at line 1 column 3"},
      {BacktestError::unknown_indicator("Nope"), "unknown indicator type: Nope"},
      {BacktestError::unknown_indicator(""), "unknown indicator type: "},
      {BacktestError::invalid_params("Rsi", "parameter #0 must be a positive integer, got 2.5"),
       "invalid parameters for indicator Rsi: parameter #0 must be a positive integer, got 2.5"},
      {BacktestError::undeclared_indicator("bb.upper"), "rule references undeclared indicator: bb.upper"},
      {BacktestError::invalid_input("no candles"), "invalid input data: no candles"},
      {BacktestError::invalid_input("books feed length 3 does not match 5 candles"),
       "invalid input data: books feed length 3 does not match 5 candles"},
      // Carried texts are copied unchanged.
      {BacktestError::invalid_spec("{} \"x\"\n"), "invalid strategy spec: {} \"x\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.err.display(), c.shown);
}

// Pins the underlying values 0 through 5, so reordering or inserting a Kind fails here. It also
// checks that a factory sets kind, and that two errors with equal text but different kinds compare
// unequal.
TEST(BacktestError, KindsInDeclaredOrder) {
  using K = BacktestError::Kind;
  EXPECT_EQ(static_cast<int>(K::InvalidSpec), 0);
  EXPECT_EQ(static_cast<int>(K::UnknownIndicator), 1);
  EXPECT_EQ(static_cast<int>(K::InvalidParams), 2);
  EXPECT_EQ(static_cast<int>(K::UndeclaredIndicator), 3);
  EXPECT_EQ(static_cast<int>(K::InvalidInput), 4);
  EXPECT_EQ(static_cast<int>(K::Stopped), 5);
  EXPECT_EQ(BacktestError::invalid_params("Rsi", "m").kind, K::InvalidParams);
  EXPECT_NE(BacktestError::invalid_spec("x"), BacktestError::invalid_input("x"));
}

}  // namespace
}  // namespace velmor::core
