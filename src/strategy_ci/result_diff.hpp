#pragma once
// The differences between an expected document and a run's result text,
// found as the text is read: no tree of the result and no map of either
// side's paths.
//
//   auto diff = diff_result_text(*test.expected, reply, tolerances);
//   if (!diff) ...   // the general way: diff_results on the parsed result
//
// It gives up (nullopt) where two leaves could share a path (a key that is
// empty, holds '.', '[' or ']', or repeats in a text object), on an escaped
// key, and on text that does not parse.
#include <optional>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "strategy_ci/result_scan.hpp"
#include "strategy_ci/test_run.hpp"
#include "strategy_ci/tolerance_spec.hpp"

namespace velmor::strategy_ci {

// The entries diff_results gives for the parsed text, in the same order.
// A scan, when given, is fed the text's values on the way (see
// ResultScan::feed_start); it holds what scan(text) would only when the
// comparison succeeds.
std::optional<std::vector<DiffEntry>> diff_result_text(const json::Value& expected, std::string_view text,
                                                       const ToleranceMap& tolerances, ResultScan* scan = nullptr);
// The same with the expected document as text, which holds one value and
// has been read without fault; it also gives up on an escaped key there.
std::optional<std::vector<DiffEntry>> diff_result_text(std::string_view expected, std::string_view text,
                                                       const ToleranceMap& tolerances, ResultScan* scan = nullptr);

}  // namespace velmor::strategy_ci
