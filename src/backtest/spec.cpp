/*
 * One RefTable is threaded through entry, exit and whichever short rules are present, then its
 * contents replace spec.refs wholesale.
 */
#include "backtest/spec.hpp"

namespace velmor::backtest {

void index_refs(StrategySpec& spec) {
  RefTable table;
  index_refs(spec.entry, table);
  index_refs(spec.exit, table);
  if (spec.short_entry) index_refs(*spec.short_entry, table);
  if (spec.short_exit) index_refs(*spec.short_exit, table);
  spec.refs = table.take();
}

}  // namespace velmor::backtest
