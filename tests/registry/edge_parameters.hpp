/*
 * Holds a table of parameter lists keyed by catalogue row name, which the conformance suite checks
 * in addition to each row's samples. The table is built on first call and lives until program
 * exit. A name may appear in several rows, one per list. The suite matches rows by exact name and
 * skips any list equal to one it already tried for that row.
 */
#pragma once
// Parameter lists the samples do not reach, checked by the conformance suite
// like the samples: windows in the other order, degenerate lengths beside
// longer ones, limit factors. Short periods alone need no row here; the
// suite tries every row at periods 1 to 3.
#include <string_view>
#include <vector>

namespace velmor::registry {

// Each row holds one full parameter list in signature order, with every value stored as a double,
// integral parameters included.
struct EdgeParameters {
  std::string_view name;
  std::vector<double> params;
};

// The function-local static is initialised once, even under concurrent first calls, and the
// returned reference stays valid.
inline const std::vector<EdgeParameters>& edge_parameters() {
  // The lists must build, since the suite reports a build refusal as a failure for them, unlike
  // the short periods.
  static const std::vector<EdgeParameters> rows = {
      {"Alligator", {5, 8, 13}},
      {"AutocorrelationPeriodogram", {4, 11}},
      {"AwesomeOscillatorHistogram", {3, 7, 4}},
      {"ChandeKrollStop", {3, 1.0, 2}},
      {"ChandeKrollStop", {10, 1.5, 9}},
      {"CompositeProfile", {5, 7, 0.7}},
      {"DynamicMomentumIndex", {200}},
      {"EmpiricalModeDecomposition", {40, 1.0}},
      {"EvenBetterSinewave", {1e18, 1}},
      {"Fama", {1.0, 1.0}},
      {"Inertia", {5, 3}},
      {"InitialBalance", {200}},
      {"Jma", {7, 50.0, 2}},
      {"KasePermissionStochastic", {10, 4}},
      {"Keltner", {5, 10, 2.0}},
      {"Kst", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"Kst", {3, 1, 1, 1, 1, 1, 1, 1, 2}},
      {"Kst", {10, 15, 20, 30, 10, 10, 10, 15, 9}},
      {"LaguerreRsi", {0.0}},
      {"Mama", {1.0, 1.0}},
      {"MassIndex", {9, 25}},
      {"NakedPoc", {5, 50}},
      {"NakedPoc", {1, 3}},
      {"NakedPoc", {4, 1}},
      {"OpeningRange", {200}},
      {"OvernightGap", {1380}},
      {"OvernightGap", {-61}},
      {"OvernightIntradayReturn", {1380}},
      {"OvernightIntradayReturn", {-61}},
      {"Qqe", {1, 1, 1.0}},
      {"Qqe", {3, 2, 2.0}},
      {"RegimeLabel", {5, 7}},
      {"Rmi", {14, 1}},
      {"RollingVwap", {4}},
      {"SarExt", {-150, 0.01, 0.02, 0.02, 0.2, 0.03, 0.01, 0.3}},
      {"SessionHighLow", {1380}},
      {"SessionHighLow", {-61}},
      {"SessionRange", {1380}},
      {"SessionRange", {-61}},
      {"SessionVwap", {1380}},
      {"SessionVwap", {-61}},
      {"Smi", {14, 3, 7}},
      {"StarcBands", {6, 15, 2.0}},
      {"Stochastic", {3, 2}},
      {"TdCombo", {3, 2, 1, 3}},
      {"TdCountdown", {1, 2, 1, 3}},
      {"TdMovingAverage", {1, 30}},
      {"TdSequential", {2, 3, 6, 4}},
      {"TtmSqueeze", {2, 1.0, 1.0}},
      {"UltimateOscillator", {7, 14, 28}},
      {"UltimateOscillator", {9, 2, 5}},
      {"ValueArea", {5, 7, 0.7}},
      {"WaveTrend", {1, 1, 1}},
      {"WaveTrend", {10, 21, 4}},
  };
  return rows;
}

}  // namespace velmor::registry
