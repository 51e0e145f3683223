#pragma once
// The feed table: every indicator type name with the kind of data it
// consumes. The registry's catalogue holds the same names; a registry test
// compares the two.
#include <optional>
#include <span>
#include <string_view>

#include "backtest/data_kind.hpp"

namespace velmor::backtest {

struct FeedEntry {
  std::string_view type;
  DataKind kind;
};

// All 495 rows, sorted by type name (byte order), each name once.
std::span<const FeedEntry> feed_table();

// The kind of a type name (exact bytes); none for the aliases and any other text.
std::optional<DataKind> indicator_input_kind(std::string_view type);

}  // namespace velmor::backtest
