#include "registry/samples.hpp"

#include <algorithm>

namespace velmor::registry {

namespace {

using enum SampleArg::Kind;

constexpr SampleArg N{Period, 0.0};
constexpr SampleArg H{Half, 0.0};
constexpr SampleArg v(double x) { return {Fixed, x}; }

// N: the period; H: half of it; v(x): x at every period. Ordered by name.
constexpr Sample kSamples[] = {
    {"AdaptiveCycle", {}},
    {"AdaptiveLaguerreFilter", {N}},
    {"Adx", {N}},
    {"Adxr", {N}},
    {"Apo", {H, N}},
    {"Aroon", {N}},
    {"AroonOscillator", {N}},
    {"Atr", {N}},
    {"Autocorrelation", {N, H}},
    {"AutocorrelationPeriodogram", {v(8.0), v(48.0)}},
    {"AverageDrawdown", {N}},
    {"BandpassFilter", {N, v(0.3)}},
    {"BipowerVariation", {N}},
    {"BollingerBands", {N, v(2.0)}},
    {"BollingerBandwidth", {N, v(2.0)}},
    {"BurkeRatio", {N}},
    {"CalmarRatio", {N}},
    {"Camarilla", {}},
    {"CenterOfGravity", {N}},
    {"CentralPivotRange", {}},
    {"Cfo", {N}},
    {"ClassicPivots", {}},
    {"Cmo", {N}},
    {"CoefficientOfVariation", {N}},
    {"CommonSenseRatio", {N}},
    {"ConditionalValueAtRisk", {N, v(0.95)}},
    {"ConnorsRsi", {N, N, N}},
    {"Coppock", {N, N, N}},
    {"CorrelationTrendIndicator", {N}},
    {"CyberneticCycle", {N}},
    {"Decycler", {N}},
    {"DecyclerOscillator", {H, N}},
    {"Dema", {N}},
    {"DemarkPivots", {}},
    {"DerivativeOscillator", {N, N, N, N}},
    {"DetrendedStdDev", {N}},
    {"DisparityIndex", {N}},
    {"Donchian", {N}},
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
    {"Expectancy", {N}},
    {"Fama", {v(0.5), v(0.05)}},
    {"FibonacciPivots", {}},
    {"FisherRsi", {N}},
    {"FisherTransform", {N}},
    {"GainLossRatio", {N}},
    {"GainToPainRatio", {N}},
    {"Garch11", {v(0.000001), v(0.1), v(0.85)}},
    {"GeneralizedDema", {N, v(0.7)}},
    {"HighpassFilter", {N}},
    {"HilbertDominantCycle", {}},
    {"HistoricalVolatility", {N, v(252.0)}},
    {"Hma", {N}},
    {"HtDcPhase", {}},
    {"HtTrendMode", {}},
    {"HurstChannel", {N, v(0.5)}},
    {"HurstExponent", {N, v(2.0)}},
    {"InstantaneousTrendline", {N}},
    {"InverseFisherTransform", {v(0.01)}},
    {"JarqueBera", {N}},
    {"JumpIndicator", {N, v(2.0)}},
    {"KRatio", {N}},
    {"KasePermissionStochastic", {N, H}},
    {"KellyCriterion", {N}},
    {"Kurtosis", {N}},
    {"LaguerreRsi", {v(0.5)}},
    {"LinRegAngle", {N}},
    {"LinRegIntercept", {N}},
    {"LinRegSlope", {N}},
    {"LinearRegression", {N}},
    {"LogReturn", {N}},
    {"M2Measure", {N, v(0.0), v(0.02)}},
    {"MacdFix", {N}},
    {"MacdHistogram", {H, N, H}},
    {"MacdIndicator", {H, N, H}},
    {"Mama", {v(0.5), v(0.05)}},
    {"MartinRatio", {N}},
    {"MaxDrawdown", {N}},
    {"McGinleyDynamic", {N}},
    {"MedianAbsoluteDeviation", {N}},
    {"MidPrice", {N}},
    {"MinusDi", {N}},
    {"MinusDm", {N}},
    {"Mom", {N}},
    {"MurreyMathLines", {N}},
    {"Natr", {N}},
    {"OmegaRatio", {N, v(0.0)}},
    {"PainIndex", {N}},
    {"PercentB", {N, v(2.0)}},
    {"PlusDi", {N}},
    {"PlusDm", {N}},
    {"Pmo", {N, N}},
    {"PolarizedFractalEfficiency", {N, N}},
    {"Ppo", {H, N}},
    {"PpoHistogram", {H, N, H}},
    {"ProfitFactor", {N}},
    {"ProjectionBands", {N}},
    {"ProjectionOscillator", {N}},
    {"RSquared", {N}},
    {"RealizedVolatility", {N}},
    {"RecoveryFactor", {}},
    {"Reflex", {N}},
    {"Roc", {N}},
    {"Rocp", {N}},
    {"Rocr", {N}},
    {"Rocr100", {N}},
    {"RollingIqr", {N}},
    {"RollingMinMaxScaler", {N}},
    {"RollingPercentileRank", {N}},
    {"RollingQuantile", {N, v(0.25)}},
    {"RoofingFilter", {H, N}},
    {"Rsi", {N}},
    {"RviVolatility", {N}},
    {"SampleEntropy", {N, v(2.0), v(0.2)}},
    {"ShannonEntropy", {N, v(4.0)}},
    {"SharpeRatio", {N, v(0.0)}},
    {"SineWave", {}},
    {"Skewness", {N}},
    {"Sma", {N}},
    {"Smma", {N}},
    {"SortinoRatio", {N, v(0.0)}},
    {"StandardError", {N}},
    {"Stc", {H, N, H, v(0.5)}},
    {"StdDev", {N}},
    {"SterlingRatio", {N}},
    {"StochRsi", {N, N}},
    {"Stochastic", {N, H}},
    {"SuperSmoother", {N}},
    {"T3", {N, v(0.7)}},
    {"TailRatio", {N}},
    {"TdRangeProjection", {}},
    {"Tema", {N}},
    {"Tii", {N, N}},
    {"TrendStrengthIndex", {N}},
    {"Trendflex", {N}},
    {"Trima", {N}},
    {"Trix", {N}},
    {"Tsf", {N}},
    {"TsfOscillator", {N}},
    {"Tsi", {N, N}},
    {"UlcerIndex", {N}},
    {"UniversalOscillator", {N}},
    {"UpsidePotentialRatio", {N, v(0.0)}},
    {"ValueAtRisk", {N, v(0.95)}},
    {"Variance", {N}},
    {"VerticalHorizontalFilter", {N}},
    {"VolatilityOfVolatility", {N, H}},
    {"VolumeWeightedMacd", {H, N, H}},
    {"Vwma", {N}},
    {"WavePm", {N, H}},
    {"WilliamsR", {N}},
    {"WinRate", {N}},
    {"Wma", {N}},
    {"WoodiePivots", {}},
    {"ZScore", {N}},
    {"ZeroLagMacd", {H, N, H}},
    {"Zlema", {N}},
};

constexpr bool ordered() {
  for (std::size_t i = 1; i < std::size(kSamples); ++i)
    if (!(kSamples[i - 1].name < kSamples[i].name)) return false;
  return true;
}
static_assert(ordered());

}  // namespace

std::span<const Sample> samples() { return kSamples; }

std::optional<std::vector<double>> sample_params(std::string_view name, std::uint64_t n) {
  const auto it = std::lower_bound(std::begin(kSamples), std::end(kSamples), name,
                                   [](const Sample& s, std::string_view k) { return s.name < k; });
  if (it == std::end(kSamples) || it->name != name) return std::nullopt;
  const double period = static_cast<double>(n);
  const double half = std::max(1.0, static_cast<double>(n / 2));
  std::vector<double> out;
  for (const SampleArg& a : it->args) {
    if (a.kind == Unused) break;
    out.push_back(a.kind == Period ? period : a.kind == Half ? half : a.value);
  }
  return out;
}

}  // namespace velmor::registry
