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
    {"AbandonedBaby", {}},
    {"AdvanceBlock", {}},
    {"Adxr", {N}},
    {"Apo", {H, N}},
    {"Atr", {N}},
    {"BeltHold", {}},
    {"BollingerBands", {N, v(2.0)}},
    {"Breakaway", {}},
    {"ClosingMarubozu", {}},
    {"Cmo", {N}},
    {"ConcealingBabySwallow", {}},
    {"ConnorsRsi", {N, N, N}},
    {"Coppock", {N, N, N}},
    {"Counterattack", {}},
    {"DerivativeOscillator", {N, N, N, N}},
    {"DisparityIndex", {N}},
    {"Doji", {}},
    {"DojiStar", {}},
    {"DoubleBollinger", {N, v(1.0), v(2.0)}},
    {"DownsideGapThreeMethods", {}},
    {"Dpo", {N}},
    {"DragonflyDoji", {}},
    {"Dx", {N}},
    {"ElderImpulse", {N, H, N, H}},
    {"Ema", {N}},
    {"Engulfing", {}},
    {"EveningDojiStar", {}},
    {"FallingThreeMethods", {}},
    {"FisherRsi", {N}},
    {"GapSideBySideWhite", {}},
    {"GravestoneDoji", {}},
    {"Hammer", {}},
    {"HangingMan", {}},
    {"Harami", {}},
    {"HaramiCross", {}},
    {"HighWave", {}},
    {"Hikkake", {}},
    {"HikkakeModified", {}},
    {"HomingPigeon", {}},
    {"IdenticalThreeCrows", {}},
    {"InNeck", {}},
    {"InvertedHammer", {}},
    {"Kicking", {}},
    {"KickingByLength", {}},
    {"LadderBottom", {}},
    {"LogReturn", {N}},
    {"LongLeggedDoji", {}},
    {"LongLine", {}},
    {"MacdFix", {N}},
    {"MacdHistogram", {H, N, H}},
    {"MacdIndicator", {H, N, H}},
    {"Marubozu", {}},
    {"MatHold", {}},
    {"MatchingLow", {}},
    {"McGinleyDynamic", {N}},
    {"MinusDi", {N}},
    {"MinusDm", {N}},
    {"Mom", {N}},
    {"MorningDojiStar", {}},
    {"MorningEveningStar", {}},
    {"Natr", {N}},
    {"OnNeck", {}},
    {"OpeningMarubozu", {}},
    {"PiercingDarkCloud", {}},
    {"PlusDi", {N}},
    {"PlusDm", {N}},
    {"Pmo", {N, N}},
    {"PolarizedFractalEfficiency", {N, N}},
    {"Ppo", {H, N}},
    {"PpoHistogram", {H, N, H}},
    {"RickshawMan", {}},
    {"RisingThreeMethods", {}},
    {"Roc", {N}},
    {"Rocp", {N}},
    {"Rocr", {N}},
    {"Rocr100", {N}},
    {"Rsi", {N}},
    {"SeparatingLines", {}},
    {"ShootingStar", {}},
    {"ShortLine", {}},
    {"Sma", {N}},
    {"Smma", {N}},
    {"SpinningTop", {}},
    {"StalledPattern", {}},
    {"Stc", {H, N, H, v(0.5)}},
    {"StickSandwich", {}},
    {"StochRsi", {N, N}},
    {"Takuri", {}},
    {"TasukiGap", {}},
    {"ThreeInside", {}},
    {"ThreeLineStrike", {}},
    {"ThreeOutside", {}},
    {"ThreeSoldiersOrCrows", {}},
    {"ThreeStarsInSouth", {}},
    {"Thrusting", {}},
    {"Tii", {N, N}},
    {"TowerTopBottom", {}},
    {"Trima", {N}},
    {"Tristar", {}},
    {"Trix", {N}},
    {"Tsi", {N, N}},
    {"Tweezer", {}},
    {"TwoCrows", {}},
    {"UniqueThreeRiver", {}},
    {"UpsideGapThreeMethods", {}},
    {"UpsideGapTwoCrows", {}},
    {"VerticalHorizontalFilter", {N}},
    {"VolumeWeightedMacd", {H, N, H}},
    {"Vwma", {N}},
    {"Wma", {N}},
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
