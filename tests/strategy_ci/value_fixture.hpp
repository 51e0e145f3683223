#pragma once
// Parsing helper for the strategy CI tests: the fixtures are JSON texts.
#include <gtest/gtest.h>

#include <string_view>

#include "json/value.hpp"

namespace velmor::strategy_ci::testing {

inline json::Value parse_ok(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text << ": " << (v ? "" : v.error().display());
  return v ? std::move(*v) : json::Value();
}

}  // namespace velmor::strategy_ci::testing
