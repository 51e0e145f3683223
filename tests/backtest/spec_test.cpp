/*
 * Builds StrategySpec values by hand, without JSON, to check how index_refs numbers the references
 * in the four rules and what a default-constructed spec holds.
 */
#include "backtest/spec.hpp"

#include <gtest/gtest.h>

namespace velmor::backtest {
namespace spec_test {

using K = Condition::Kind;

// A Gt condition comparing two named references.
Condition gt(const char* l, const char* r) {
  return Condition::make_binary(K::Gt, Operand::make_ref(l), Operand::make_ref(r));
}

// short_exit is set before short_entry here, yet numbering still follows entry, then exit, then
// the short rules. The empty All list adds nothing, and "shared" and "e" keep their first ids when
// they appear again.
TEST(Spec, IndexRefsNumbersAllFourRulesInOrder) {
  StrategySpec s;
  s.entry = gt("e", "shared");
  s.exit = Condition::make_not(gt("shared", "x"));
  s.short_exit = gt("sx", "e");
  s.short_entry = Condition::make_list(K::All, {});
  index_refs(s);
  EXPECT_EQ(s.refs, (std::vector<std::string>{"e", "shared", "x", "sx"}));
  EXPECT_EQ(s.entry.b.ref_id, 1u);
  EXPECT_EQ(s.exit.inner->a.ref_id, 1u);
  EXPECT_EQ(s.exit.inner->b.ref_id, 2u);
  EXPECT_EQ(s.short_exit->a.ref_id, 3u);
  EXPECT_EQ(s.short_exit->b.ref_id, 0u);
  // Indexing again gives the same table; a copy is an equal, independent value.
  StrategySpec copy = s;
  index_refs(copy);
  EXPECT_EQ(copy, s);
  copy.exit.inner->a.ref = "changed";
  EXPECT_EQ(s.exit.inner->a.ref, "shared");
}

TEST(Spec, DefaultsAreTheEmptyRecords) {
  const StrategySpec s;
  EXPECT_EQ(s.spec_version, 1u);
  EXPECT_EQ(s.costs.slippage.kind, Slippage::Kind::FixedBps);
  EXPECT_EQ(s.costs.slippage.value, 0.0);
  EXPECT_FALSE(s.costs.funding);
  EXPECT_EQ(s.execution.order_type, OrderType::Market);
  EXPECT_EQ(s.execution.fill_timing, FillTiming::NextOpen);
  EXPECT_EQ(s.execution.latency_bars, 0u);
  EXPECT_FALSE(s.risk.stop_loss_pct.has_value());
  EXPECT_FALSE(s.risk.liquidation);
  EXPECT_FALSE(s.warmup.has_value());
}

}  // namespace
}  // namespace velmor::backtest
