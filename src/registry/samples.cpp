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
    {"AccelerationBands", {N, v(2.0)}},
    {"Adxr", {N}},
    {"Apo", {H, N}},
    {"Atr", {N}},
    {"AtrBands", {N, v(2.0)}},
    {"AverageDailyRange", {N, v(0.0)}},
    {"BollingerBands", {N, v(2.0)}},
    {"ChaikinOscillator", {H, N}},
    {"ChaikinVolatility", {H, N}},
    {"ChandeKrollStop", {N, v(1.0), H}},
    {"ChandelierExit", {N, v(3.0)}},
    {"ChoppinessIndex", {N}},
    {"Cmo", {N}},
    {"ConnorsRsi", {N, N, N}},
    {"Coppock", {N, N, N}},
    {"DemandIndex", {N}},
    {"DerivativeOscillator", {N, N, N, N}},
    {"DisparityIndex", {N}},
    {"DoubleBollinger", {N, v(1.0), v(2.0)}},
    {"Dpo", {N}},
    {"Dx", {N}},
    {"ElderImpulse", {N, H, N, H}},
    {"Ema", {N}},
    {"FisherRsi", {N}},
    {"ForceIndex", {N}},
    {"GarmanKlassVolatility", {N, v(252.0)}},
    {"Keltner", {N, H, v(2.0)}},
    {"Kvo", {H, N}},
    {"LogReturn", {N}},
    {"MaEnvelope", {N, v(0.025)}},
    {"MacdFix", {N}},
    {"MacdHistogram", {H, N, H}},
    {"MacdIndicator", {H, N, H}},
    {"MassIndex", {H, N}},
    {"McGinleyDynamic", {N}},
    {"MinusDi", {N}},
    {"MinusDm", {N}},
    {"Mom", {N}},
    {"Natr", {N}},
    {"ParkinsonVolatility", {N, v(252.0)}},
    {"PlusDi", {N}},
    {"PlusDm", {N}},
    {"Pmo", {N, N}},
    {"PolarizedFractalEfficiency", {N, N}},
    {"Ppo", {H, N}},
    {"PpoHistogram", {H, N, H}},
    {"Psar", {v(0.02), v(0.02), v(0.2)}},
    {"Roc", {N}},
    {"Rocp", {N}},
    {"Rocr", {N}},
    {"Rocr100", {N}},
    {"RogersSatchellVolatility", {N, v(252.0)}},
    {"Rsi", {N}},
    {"SarExt", {v(0.0), v(0.0), v(0.02), v(0.02), v(0.2), v(0.02), v(0.02), v(0.2)}},
    {"Sma", {N}},
    {"Smma", {N}},
    {"StarcBands", {N, H, v(2.0)}},
    {"Stc", {H, N, H, v(0.5)}},
    {"StochRsi", {N, N}},
    {"Tii", {N, N}},
    {"Trima", {N}},
    {"Trix", {N}},
    {"Tsi", {N, N}},
    {"TwiggsMoneyFlow", {N}},
    {"VerticalHorizontalFilter", {N}},
    {"VolatilityRatio", {N}},
    {"VolumeOscillator", {H, N}},
    {"VolumeRsi", {N}},
    {"VolumeWeightedMacd", {H, N, H}},
    {"Vwma", {N}},
    {"Vzo", {N}},
    {"Wma", {N}},
    {"YangZhangVolatility", {N, v(252.0)}},
    {"ZeroLagMacd", {H, N, H}},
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
