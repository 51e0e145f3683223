/*
 * Holds the sample parameter rows as a compile-time table sorted by name and expands one row into
 * concrete numbers for a given period. A static_assert checks the order at compile time, and
 * sample_params relies on that order for a binary search. Each row's arguments are filled from the
 * front, with the unfilled tail left Unused, which is where expansion stops.
 */
#include "registry/samples.hpp"

#include <algorithm>

namespace velmor::registry {

namespace {

using enum SampleArg::Kind;

// The value stored with N and H is ignored; only the kind matters, and at expansion it is replaced
// by the period or its half.
constexpr SampleArg N{Period, 0.0};
constexpr SampleArg H{Half, 0.0};
constexpr SampleArg v(double x) { return {Fixed, x}; }

// N: the period; H: half of it; v(x): x at every period. Ordered by name.
constexpr Sample kSamples[] = {
    {"AdaptiveCycle", {}},
    {"AdaptiveLaguerreFilter", {N}},
    {"Adxr", {N}},
    {"Apo", {H, N}},
    {"Atr", {N}},
    {"Autocorrelation", {N, H}},
    {"AutocorrelationPeriodogram", {v(8.0), v(48.0)}},
    {"BandpassFilter", {N, v(0.3)}},
    {"BipowerVariation", {N}},
    {"BollingerBands", {N, v(2.0)}},
    {"BollingerBandwidth", {N, v(2.0)}},
    {"CenterOfGravity", {N}},
    {"Cfo", {N}},
    {"Cmo", {N}},
    {"CoefficientOfVariation", {N}},
    {"ConnorsRsi", {N, N, N}},
    {"Coppock", {N, N, N}},
    {"CorrelationTrendIndicator", {N}},
    {"CyberneticCycle", {N}},
    {"Decycler", {N}},
    {"DecyclerOscillator", {H, N}},
    {"Dema", {N}},
    {"DerivativeOscillator", {N, N, N, N}},
    {"DetrendedStdDev", {N}},
    {"DisparityIndex", {N}},
    {"DoubleBollinger", {N, v(1.0), v(2.0)}},
    {"Dpo", {N}},
    {"Dx", {N}},
    {"EhlersStochastic", {N}},
    {"Ehma", {N}},
    {"ElderImpulse", {N, H, N, H}},
    {"Ema", {N}},
    {"EmpiricalModeDecomposition", {N, v(0.5)}},
    {"EvenBetterSinewave", {v(40.0), N}},
    {"EwmaVolatility", {v(0.94)}},
    {"Fama", {v(0.5), v(0.05)}},
    {"FisherRsi", {N}},
    {"FisherTransform", {N}},
    {"Garch11", {v(0.000001), v(0.1), v(0.85)}},
    {"GeneralizedDema", {N, v(0.7)}},
    {"HighpassFilter", {N}},
    {"HilbertDominantCycle", {}},
    {"HistoricalVolatility", {N, v(252.0)}},
    {"Hma", {N}},
    {"HtDcPhase", {}},
    {"HtTrendMode", {}},
    {"InstantaneousTrendline", {N}},
    {"InverseFisherTransform", {v(0.01)}},
    {"JarqueBera", {N}},
    {"JumpIndicator", {N, v(2.0)}},
    {"Kurtosis", {N}},
    {"LaguerreRsi", {v(0.5)}},
    {"LinRegAngle", {N}},
    {"LinRegIntercept", {N}},
    {"LinRegSlope", {N}},
    {"LinearRegression", {N}},
    {"LogReturn", {N}},
    {"MacdFix", {N}},
    {"MacdHistogram", {H, N, H}},
    {"MacdIndicator", {H, N, H}},
    {"McGinleyDynamic", {N}},
    {"MinusDi", {N}},
    {"MinusDm", {N}},
    {"Mom", {N}},
    {"Natr", {N}},
    {"PercentB", {N, v(2.0)}},
    {"PlusDi", {N}},
    {"PlusDm", {N}},
    {"Pmo", {N, N}},
    {"PolarizedFractalEfficiency", {N, N}},
    {"Ppo", {H, N}},
    {"PpoHistogram", {H, N, H}},
    {"RSquared", {N}},
    {"RealizedVolatility", {N}},
    {"Reflex", {N}},
    {"Roc", {N}},
    {"Rocp", {N}},
    {"Rocr", {N}},
    {"Rocr100", {N}},
    {"RoofingFilter", {H, N}},
    {"Rsi", {N}},
    {"RviVolatility", {N}},
    {"SineWave", {}},
    {"Skewness", {N}},
    {"Sma", {N}},
    {"Smma", {N}},
    {"StandardError", {N}},
    {"Stc", {H, N, H, v(0.5)}},
    {"StdDev", {N}},
    {"StochRsi", {N, N}},
    {"SuperSmoother", {N}},
    {"T3", {N, v(0.7)}},
    {"Tema", {N}},
    {"Tii", {N, N}},
    {"TrendStrengthIndex", {N}},
    {"Trendflex", {N}},
    {"Trima", {N}},
    {"Trix", {N}},
    {"Tsf", {N}},
    {"TsfOscillator", {N}},
    {"Tsi", {N, N}},
    {"UniversalOscillator", {N}},
    {"Variance", {N}},
    {"VerticalHorizontalFilter", {N}},
    {"VolatilityOfVolatility", {N, H}},
    {"VolumeWeightedMacd", {H, N, H}},
    {"Vwma", {N}},
    {"WavePm", {N, H}},
    {"Wma", {N}},
    {"ZScore", {N}},
    {"ZeroLagMacd", {H, N, H}},
    {"Zlema", {N}},
};

// Strict less-than between neighbours also rejects a repeated name. Comparison is by bytes, so
// upper case sorts before lower case: ZScore precedes ZeroLagMacd, and RSquared precedes
// RealizedVolatility.
constexpr bool ordered() {
  for (std::size_t i = 1; i < std::size(kSamples); ++i)
    if (!(kSamples[i - 1].name < kSamples[i].name)) return false;
  return true;
}
static_assert(ordered());

}  // namespace

std::span<const Sample> samples() { return kSamples; }

std::optional<std::vector<double>> sample_params(std::string_view name, std::uint64_t n) {
  // lower_bound over the sorted table finds the first row not below name; the equality test below
  // then rejects near misses.
  const auto it = std::lower_bound(std::begin(kSamples), std::end(kSamples), name,
                                   [](const Sample& s, std::string_view k) { return s.name < k; });
  if (it == std::end(kSamples) || it->name != name) return std::nullopt;
  const double period = static_cast<double>(n);
  // Integer division comes first, then the floor of 1: n = 14 gives 7, n = 200 gives 100, and n =
  // 1 gives 0, which becomes 1; n = 0 also gives 1.
  const double half = std::max(1.0, static_cast<double>(n / 2));
  std::vector<double> out;
  for (const SampleArg& a : it->args) {
    // A row written with fewer arguments than MAX_SIGNATURE_LENGTH leaves its remaining slots
    // default, that is Unused. An empty row such as SineWave yields an empty vector rather than
    // none. For example, Stc at n = 14 gives 7, 14, 7, 0.5.
    if (a.kind == Unused) break;
    out.push_back(a.kind == Period ? period : a.kind == Half ? half : a.value);
  }
  return out;
}

}  // namespace velmor::registry
