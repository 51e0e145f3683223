#pragma once
// The differences between an expected document and a run's result, found in
// the one walk of the result text (TextWalk): a listener that merges the
// result's leaves with the expected document's, both walked the same way,
// with no tree and no map of either side's paths.
//
//   ResultScan scan(test.property_checks);
//   auto diff = diff_result(expected_text, reply, test.tolerances, scan);
//
// The engine writes every key of a result itself; only the expected document
// can hold keys that are escaped, repeated, empty or hold '.', '[' or ']'.
// Its walk takes them as a parsed tree flattened by path has them: a leaf
// sits at its flattened path, and of two leaves there the later in walk
// order counts.
#include <string_view>
#include <vector>

#include "strategy_ci/result_scan.hpp"
#include "strategy_ci/test_run.hpp"
#include "strategy_ci/tolerance_spec.hpp"

namespace velmor::strategy_ci {

// Both texts have been read without fault and hold one value each. The
// entries come in byte order of their paths; the scan hears the result's
// walk (finish() is left to the caller).
std::vector<DiffEntry> diff_result(std::string_view expected, std::string_view result,
                                   const ToleranceMap& tolerances, ResultScan& scan);

}  // namespace velmor::strategy_ci
