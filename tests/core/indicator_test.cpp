#include "core/indicator.hpp"

#include <gtest/gtest.h>

namespace velmor::core {
namespace {

TEST(IndicatorError, DisplayedForms) {
  struct Case {
    IndicatorError err;
    const char* shown;
  };
  const Case cases[] = {
      {IndicatorError::period_zero(), "period must be greater than zero"},
      {IndicatorError::max_period(),
       "invalid period: period exceeds the maximum supported window length (see MAX_PERIOD)"},
      {{IndicatorError::Kind::NonFiniteInput, {}}, "input value must be finite (got NaN or infinity)"},
      {IndicatorError::multiplier_not_positive(), "multiplier must be greater than zero"},
      {{IndicatorError::Kind::InvalidTrade, "trade size must be finite and non-negative"},
       "invalid trade: trade size must be finite and non-negative"},
      {IndicatorError::invalid_parameter("x"), "invalid parameter: x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.err.display(), c.shown);
}

}  // namespace
}  // namespace velmor::core
