/*
 * Holds the compile-time table of indicator names the catalogue knows, sorted by the names' bytes,
 * and answers lookups and sample-argument requests against it. Each row is built through own,
 * shared, factory or alias, which fill the fields their route needs and leave the rest empty. Two
 * constexpr checks fail the build when the order, the name lengths, the route fields, or the
 * counts of names and samples against each builder's signature slip; find_entry's binary search
 * depends on the order. sample_params turns a row's sample kinds into numbers for a chosen period.
 * Alias rows carry no builder or samples, so callers follow their target.
 */
#include "registry/catalogue.hpp"

#include <algorithm>
#include <array>

#include "indicators/candle/ad_oscillator.hpp"
#include "indicators/close/adaptive_averages.hpp"
#include "indicators/candle/adaptive_cci.hpp"
#include "indicators/close/adaptive_laguerre_filter.hpp"
#include "indicators/close/adaptive_rsi.hpp"
#include "indicators/candle/adx.hpp"
#include "indicators/candle/adxr.hpp"
#include "indicators/candle/alligator.hpp"
#include "indicators/feed/amihud_illiquidity.hpp"
#include "indicators/candle/aroon.hpp"
#include "indicators/candle/atr_trailing_stops.hpp"
#include "indicators/close/autocorrelation_periodogram.hpp"
#include "indicators/candle/average_daily_range.hpp"
#include "indicators/close/averages.hpp"
#include "indicators/candle/awesome_oscillator.hpp"
#include "indicators/candle/better_volume.hpp"
#include "indicators/close/bollinger.hpp"
#include "indicators/feed/breadth.hpp"
#include "indicators/framework/build.hpp"
#include "indicators/candle/candle_body_momentum.hpp"
#include "indicators/candle/candle_volume.hpp"
#include "indicators/candle/cci.hpp"
#include "indicators/candle/chandelier_exit.hpp"
#include "indicators/patterns/chart_patterns.hpp"
#include "indicators/candle/choppiness_index.hpp"
#include "indicators/close/cmo.hpp"
#include "indicators/pair/cointegration.hpp"
#include "indicators/close/connors_rsi.hpp"
#include "indicators/pair/correlation_regression.hpp"
#include "indicators/feed/cumulative_breadth.hpp"
#include "indicators/candle/demand_index.hpp"
#include "indicators/feed/derivatives_features.hpp"
#include "indicators/candle/directional_movement.hpp"
#include "indicators/close/disparity_index.hpp"
#include "indicators/close/dpo.hpp"
#include "indicators/close/drawdown_ratios.hpp"
#include "indicators/patterns/dumpling_top.hpp"
#include "indicators/candle/ease_of_movement.hpp"
#include "indicators/close/ehlers_filters.hpp"
#include "indicators/close/ehlers_oscillators.hpp"
#include "indicators/candle/elder_safezone.hpp"
#include "indicators/close/empirical_mode_decomposition.hpp"
#include "indicators/candle/envelopes.hpp"
#include "indicators/candle/evwma.hpp"
#include "indicators/close/fama.hpp"
#include "indicators/candle/fib_confluence.hpp"
#include "indicators/candle/fib_levels.hpp"
#include "indicators/candle/fractal_pivots.hpp"
#include "indicators/patterns/fry_pan_bottom.hpp"
#include "indicators/feed/funding_rate_zscore.hpp"
#include "indicators/candle/garman_klass.hpp"
#include "indicators/pair/granger_causality.hpp"
#include "indicators/patterns/harmonic_patterns.hpp"
#include "indicators/pair/hasbrouck_information_share.hpp"
#include "indicators/pair/hedged_spreads.hpp"
#include "indicators/candle/heikin_ashi.hpp"
#include "indicators/close/hilbert_transform.hpp"
#include "indicators/candle/hilo_activator.hpp"
#include "indicators/close/ht_dcphase.hpp"
#include "indicators/close/ht_phasor.hpp"
#include "indicators/close/ht_trendmode.hpp"
#include "indicators/candle/inertia.hpp"
#include "indicators/close/instantaneous_trendline.hpp"
#include "indicators/candle/intraday_momentum_index.hpp"
#include "indicators/pair/kalman_hedge_ratio.hpp"
#include "indicators/candle/kase_devstop.hpp"
#include "indicators/close/kst.hpp"
#include "indicators/candle/kvo.hpp"
#include "indicators/feed/kyles_lambda.hpp"
#include "indicators/pair/lead_lag_cross_correlation.hpp"
#include "indicators/close/linreg.hpp"
#include "indicators/close/ma_envelope.hpp"
#include "indicators/close/macd.hpp"
#include "indicators/close/macd_oscillators.hpp"
#include "indicators/close/mama.hpp"
#include "indicators/candle/mass_index.hpp"
#include "indicators/candle/mfi.hpp"
#include "indicators/candle/mid_price.hpp"
#include "indicators/close/moment_statistics.hpp"
#include "indicators/close/momentum.hpp"
#include "indicators/patterns/multi_candle_patterns.hpp"
#include "indicators/close/multi_stage_averages.hpp"
#include "indicators/candle/naked_poc.hpp"
#include "indicators/candle/new_price_lines.hpp"
#include "indicators/feed/oi_price_divergence.hpp"
#include "indicators/feed/open_interest_momentum.hpp"
#include "indicators/candle/opening_range.hpp"
#include "indicators/feed/order_book_features.hpp"
#include "indicators/feed/order_flow_imbalance.hpp"
#include "indicators/close/order_statistics.hpp"
#include "indicators/candle/pgo.hpp"
#include "indicators/candle/pivot_reversal.hpp"
#include "indicators/candle/pivots.hpp"
#include "indicators/close/polarized_fractal_efficiency.hpp"
#include "indicators/candle/price_transforms.hpp"
#include "indicators/candle/projection_bands.hpp"
#include "indicators/candle/psar.hpp"
#include "indicators/close/qqe.hpp"
#include "indicators/close/quantile_risk.hpp"
#include "indicators/candle/range_channels.hpp"
#include "indicators/pair/rank_correlations.hpp"
#include "indicators/close/reflex.hpp"
#include "indicators/close/regression_channels.hpp"
#include "indicators/close/return_ratios.hpp"
#include "indicators/candle/reversal_detectors.hpp"
#include "indicators/close/rmi.hpp"
#include "indicators/close/rsi_family.hpp"
#include "indicators/candle/rvi.hpp"
#include "indicators/candle/rwi.hpp"
#include "indicators/candle/seasonal_z_score.hpp"
#include "indicators/candle/session_range.hpp"
#include "indicators/candle/simple_stops.hpp"
#include "indicators/patterns/single_candle_patterns.hpp"
#include "indicators/close/sma.hpp"
#include "indicators/candle/smi.hpp"
#include "indicators/close/sorted_channels.hpp"
#include "indicators/pair/spread_bollinger_bands.hpp"
#include "indicators/pair/spread_hurst.hpp"
#include "indicators/candle/stochastic.hpp"
#include "indicators/patterns/td_bar_studies.hpp"
#include "indicators/patterns/td_dwave.hpp"
#include "indicators/patterns/td_sequential.hpp"
#include "indicators/patterns/td_setup.hpp"
#include "indicators/patterns/td_window_oscillators.hpp"
#include "indicators/patterns/three_candle_gap_patterns.hpp"
#include "indicators/patterns/three_candle_patterns.hpp"
#include "indicators/close/tii.hpp"
#include "indicators/feed/trade_flow.hpp"
#include "indicators/candle/trade_volume_index.hpp"
#include "indicators/close/trailing_labels.hpp"
#include "indicators/candle/trend_stops.hpp"
#include "indicators/candle/tsv.hpp"
#include "indicators/candle/ttm_squeeze.hpp"
#include "indicators/patterns/two_candle_patterns.hpp"
#include "indicators/candle/ultimate_oscillator.hpp"
#include "indicators/candle/value_area.hpp"
#include "indicators/pair/variance_ratio.hpp"
#include "indicators/close/vertical_horizontal_filter.hpp"
#include "indicators/candle/volatility_cone.hpp"
#include "indicators/close/volatility_estimators.hpp"
#include "indicators/candle/volume_accumulators.hpp"
#include "indicators/candle/volume_oscillators.hpp"
#include "indicators/candle/volume_profile.hpp"
#include "indicators/candle/volume_weighted_macd.hpp"
#include "indicators/candle/volume_weighted_sr.hpp"
#include "indicators/candle/vortex.hpp"
#include "indicators/feed/vpin.hpp"
#include "indicators/candle/vwap.hpp"
#include "indicators/candle/vwma.hpp"
#include "indicators/candle/wave_trend.hpp"
#include "indicators/close/wilder.hpp"
#include "indicators/candle/yang_zhang.hpp"
#include "indicators/close/zlema.hpp"

namespace velmor::registry {

namespace {

using enum Route;
namespace ind = indicators;

using enum FirstValue;
using Arg = SampleArg::Kind;

// Sample arguments: N the period, H half of it, v(x) x at every period.
constexpr SampleArg N{Arg::Period, 0.0};
constexpr SampleArg H{Arg::Half, 0.0};
// A fixed sample that is the same at every period. Integer arguments such as v(5) convert to
// double, so Alligator's lips_period samples as 5.0 whatever period is asked for.
constexpr SampleArg v(double x) { return {Arg::Fixed, x}; }

// A row whose route is Own, with no alias target and no shared constructor. The builder is held by
// address, so b must be an object with static storage duration, as a pointer in a
// constant-initialised table requires. Omitted params and samples stay empty; the checks below
// accept that only when the builder's signature has no positions. first defaults to AtWarmUp.
constexpr CatalogueEntry own(std::string_view name, const ind::BuilderInfo& b, ParamNames params = {},
                             SampleArgs sample = {}, FirstValue first = AtWarmUp) {
  // Field order: name, route, alias target, shared constructor, builder, parameter names, samples,
  // first value. The other helpers fill the same positions.
  return {name, Own, {}, {}, &b, params, sample, first};
}
// A row whose route is Shared, naming in constructor the type it shares. That type may be the
// row's own ("AverageDrawdown") or another's: "Donchian" and "WilliamsR" both give "MidPrice". The
// builder is still the row's own, so "VolumeProfile" names constructor "TpoProfile" and also uses
// TpoProfile's builder.
constexpr CatalogueEntry shared(std::string_view name, std::string_view constructor, const ind::BuilderInfo& b,
                                ParamNames params = {}, SampleArgs sample = {}, FirstValue first = AtWarmUp) {
  // The constructor must be non-empty: rows_well_formed rejects a Shared row without one and any
  // other row with one.
  return {name, Shared, {}, constructor, &b, params, sample, first};
}
// A row whose route is Factory, with the same empty target and constructor as own. Its builder may
// carry a creation function, as for EwmaVolatility, GeneralizedDema and MacdFix. MacdFix reuses
// MacdIndicator's type through a different builder, whose signature must then have only its one
// "signal" position.
constexpr CatalogueEntry factory(std::string_view name, const ind::BuilderInfo& b, ParamNames params = {},
                                 SampleArgs sample = {}, FirstValue first = AtWarmUp) {
  // Only the route differs from own's row; the builder's address is kept the same way.
  return {name, Factory, {}, {}, &b, params, sample, first};
}
// A name that stands for another row, as "Bollinger" for "BollingerBands" and "Macd" for
// "MacdIndicator". The row has no builder, names or samples. find_entry still returns it, and a
// caller reads target to reach the row that has them.
constexpr CatalogueEntry alias(std::string_view name, std::string_view target) {
  // rows_match_builders skips Alias rows before calling signature(), which would otherwise reach
  // through this nullptr builder.
  return {name, Alias, target, {}, nullptr, {}, {}, AtWarmUp};
}

// Ordered by the names' bytes. A row: its route (and a shared constructor's
// type), its builder, its parameter names, its sample arguments and, where
// it is not on the warm-up's bar, when its first value arrives.
constexpr auto kRows = std::to_array<CatalogueEntry>({
    factory("AbandonedBaby", ind::builder<ind::AbandonedBaby>),
    factory("Abcd", ind::builder<ind::Abcd>, {}, {}, NotBeforeWarmUp),
    factory("AbsoluteBreadthIndex", ind::builder<ind::AbsoluteBreadthIndex>),
    own("AccelerationBands", ind::builder<ind::AccelerationBands>, {"period", "factor"}, {N, v(2.0)}),
    own("AcceleratorOscillator", ind::builder<ind::AcceleratorOscillator>, {"fast", "slow", "signal"}, {H, N, H}),
    own("AdOscillator", ind::builder<ind::AdOscillator>),
    factory("AdVolumeLine", ind::builder<ind::AdVolumeLine>),
    own("AdaptiveCci", ind::builder<ind::AdaptiveCci>, {"period"}, {N}),
    factory("AdaptiveCycle", ind::builder<ind::AdaptiveCycle>),
    own("AdaptiveLaguerreFilter", ind::builder<ind::AdaptiveLaguerreFilter>, {"period"}, {N}),
    own("AdaptiveRsi", ind::builder<ind::AdaptiveRsi>, {"period"}, {N}),
    factory("Adl", ind::builder<ind::Adl>),
    factory("AdvanceBlock", ind::builder<ind::AdvanceBlock>),
    factory("AdvanceDecline", ind::builder<ind::AdvanceDecline>),
    factory("AdvanceDeclineRatio", ind::builder<ind::AdvanceDeclineRatio>),
    own("Adx", ind::builder<ind::AdxIndicator>, {"period"}, {N}),
    own("Adxr", ind::builder<ind::Adxr>, {"period"}, {N}),
    own("Alligator", ind::builder<ind::Alligator>, {"jaw_period", "teeth_period", "lips_period"}, {N, H, v(5)}),
    own("Alma", ind::builder<ind::Alma>, {"window", "offset", "sigma"}, {N, v(0.85), v(6.0)}),
    own("Alpha", ind::builder<ind::Alpha>, {"period", "risk_free"}, {N, v(0.0)}),
    shared("AmihudIlliquidity", "RealizedVolatility", ind::builder<ind::AmihudIlliquidity>,
        {"window"}, {N}, DataDependent),
    factory("AnchoredRsi", ind::builder<ind::AnchoredRsi>),
    factory("AnchoredVwap", ind::builder<ind::AnchoredVwap>),
    own("AndrewsPitchfork", ind::builder<ind::AndrewsPitchfork>, {"wing"}, {v(2.0)}, NotBeforeWarmUp),
    own("Apo", ind::builder<ind::Apo>, {"fast", "slow"}, {H, N}),
    own("Aroon", ind::builder<ind::AroonIndicator>, {"period"}, {N}),
    own("AroonOscillator", ind::builder<ind::AroonOscillator>, {"period"}, {N}),
    factory("Atr", ind::builder<ind::Atr>, {"period"}, {N}),
    factory("AtrBands", ind::builder<ind::AtrBands>, {"atr_period", "multiplier"}, {N, v(2.0)}),
    factory("AtrRatchet", ind::builder<ind::AtrRatchet>, {"period", "k1", "k2"}, {N, v(2.0), v(0.1)}),
    factory("AtrTrailingStop", ind::builder<ind::AtrTrailingStop>, {"period", "multiplier"}, {N, v(3.0)}),
    factory("AutoFib", ind::builder<ind::AutoFib>, {}, {}, DataDependent),
    own("Autocorrelation", ind::builder<ind::Autocorrelation>, {"period", "lag"}, {N, H}),
    own("AutocorrelationPeriodogram", ind::builder<ind::AutocorrelationPeriodogram>,
        {"min_period", "max_period"}, {v(8.0), v(48.0)}),
    own("AverageDailyRange", ind::builder<ind::AverageDailyRange>,
        {"period", "utc_offset_minutes"}, {N, v(0.0)}, DataDependent),
    shared("AverageDrawdown", "AverageDrawdown", ind::builder<ind::AverageDrawdown>, {"period"}, {N}),
    factory("AvgPrice", ind::builder<ind::AvgPrice>),
    own("AwesomeOscillator", ind::builder<ind::AwesomeOscillator>, {"fast", "slow"}, {H, N}),
    own("AwesomeOscillatorHistogram", ind::builder<ind::AwesomeOscillatorHistogram>,
        {"fast", "slow", "lag"}, {H, N, H}),
    factory("BalanceOfPower", ind::builder<ind::BalanceOfPower>),
    own("BandpassFilter", ind::builder<ind::BandpassFilter>, {"period", "bandwidth"}, {N, v(0.3)}),
    factory("Bat", ind::builder<ind::Bat>, {}, {}, NotBeforeWarmUp),
    factory("BeltHold", ind::builder<ind::BeltHold>),
    own("Beta", ind::builder<ind::Beta>, {"period"}, {N}),
    own("BetaNeutralSpread", ind::builder<ind::BetaNeutralSpread>, {"period"}, {N}),
    own("BetterVolume", ind::builder<ind::BetterVolume>, {"period"}, {N}),
    own("BipowerVariation", ind::builder<ind::BipowerVariation>, {"period"}, {N}),
    factory("BodySizePct", ind::builder<ind::BodySizePct>),
    alias("Bollinger", "BollingerBands"),
    own("BollingerBands", ind::builder<ind::BollingerBandsIndicator>, {"period", "multiplier"}, {N, v(2.0)}),
    shared("BollingerBandwidth", "BollingerBandwidth", ind::builder<ind::BollingerBandwidth>,
        {"period", "multiplier"}, {N, v(2.0)}),
    own("BomarBands", ind::builder<ind::BomarBands>, {"period", "coverage"}, {N, v(0.85)}),
    own("BreadthThrust", ind::builder<ind::BreadthThrust>, {"period"}, {N}),
    factory("Breakaway", ind::builder<ind::Breakaway>),
    factory("BullishPercentIndex", ind::builder<ind::BullishPercentIndex>),
    own("BurkeRatio", ind::builder<ind::BurkeRatio>, {"period"}, {N}),
    factory("Butterfly", ind::builder<ind::Butterfly>, {}, {}, NotBeforeWarmUp),
    factory("CalendarSpread", ind::builder<ind::CalendarSpread>),
    own("CalmarRatio", ind::builder<ind::CalmarRatio>, {"period"}, {N}),
    factory("Camarilla", ind::builder<ind::Camarilla>),
    shared("CandleVolume", "CandleVolume", ind::builder<ind::CandleVolume>, {"period"}, {N}),
    own("Cci", ind::builder<ind::Cci>, {"period"}, {N}),
    own("CenterOfGravity", ind::builder<ind::CenterOfGravity>, {"window"}, {N}),
    factory("CentralPivotRange", ind::builder<ind::CentralPivotRange>),
    own("Cfo", ind::builder<ind::Cfo>, {"period"}, {N}),
    own("ChaikinMoneyFlow", ind::builder<ind::ChaikinMoneyFlow>, {"period"}, {N}),
    own("ChaikinOscillator", ind::builder<ind::ChaikinOscillator>, {"fast", "slow"}, {H, N}),
    own("ChaikinVolatility", ind::builder<ind::ChaikinVolatility>, {"ema_period", "roc_period"}, {H, N}),
    own("ChandeKrollStop", ind::builder<ind::ChandeKrollStop>,
        {"atr_period", "multiplier", "stop_period"}, {N, v(1.0), H}),
    own("ChandelierExit", ind::builder<ind::ChandelierExit>, {"period", "multiplier"}, {N, v(3.0)}),
    own("ChoppinessIndex", ind::builder<ind::ChoppinessIndex>, {"period"}, {N}),
    factory("ClassicPivots", ind::builder<ind::ClassicPivots>),
    factory("CloseVsOpen", ind::builder<ind::CloseVsOpen>),
    factory("ClosingMarubozu", ind::builder<ind::ClosingMarubozu>),
    own("Cmo", ind::builder<ind::Cmo>, {"period"}, {N}),
    shared("CoefficientOfVariation", "CoefficientOfVariation", ind::builder<ind::CoefficientOfVariation>,
        {"period"}, {N}),
    own("Cointegration", ind::builder<ind::Cointegration>, {"period", "adf_lags"}, {N, v(1e-300)}),
    own("CommonSenseRatio", ind::builder<ind::CommonSenseRatio>, {"period"}, {N}),
    own("CompositeProfile", ind::builder<ind::CompositeProfile>,
        {"period", "bins", "value_area_pct"}, {N, v(50.0), v(0.7)}),
    factory("ConcealingBabySwallow", ind::builder<ind::ConcealingBabySwallow>),
    own("ConditionalValueAtRisk", ind::builder<ind::ConditionalValueAtRisk>, {"period", "confidence"}, {N, v(0.95)}),
    own("ConnorsRsi", ind::builder<ind::ConnorsRsi>, {"rsi_period", "streak_period", "rank_window"}, {N, N, N}),
    own("Coppock", ind::builder<ind::Coppock>, {"roc1", "roc2", "wma"}, {N, N, N}),
    own("CorrelationTrendIndicator", ind::builder<ind::CorrelationTrendIndicator>, {"period"}, {N}),
    factory("Counterattack", ind::builder<ind::Counterattack>),
    factory("Crab", ind::builder<ind::Crab>, {}, {}, NotBeforeWarmUp),
    factory("CumulativeVolumeDelta", ind::builder<ind::CumulativeVolumeDelta>),
    factory("CumulativeVolumeIndex", ind::builder<ind::CumulativeVolumeIndex>),
    factory("CupAndHandle", ind::builder<ind::CupAndHandle>, {}, {}, NotBeforeWarmUp),
    factory("CyberneticCycle", ind::builder<ind::CyberneticCycle>, {"period"}, {N}),
    factory("Cypher", ind::builder<ind::Cypher>, {}, {}, NotBeforeWarmUp),
    factory("Decycler", ind::builder<ind::Decycler>, {"period"}, {N}),
    own("DecyclerOscillator", ind::builder<ind::DecyclerOscillator>, {"fast", "slow"}, {H, N}),
    own("Dema", ind::builder<ind::Dema>, {"period"}, {N}),
    own("DemandIndex", ind::builder<ind::DemandIndex>, {"period"}, {N}),
    factory("DemarkPivots", ind::builder<ind::DemarkPivots>),
    factory("DepthSlope", ind::builder<ind::DepthSlope>),
    own("DerivativeOscillator", ind::builder<ind::DerivativeOscillator>,
        {"rsi_period", "smooth1", "smooth2", "signal"}, {N, N, N, N}),
    own("DetrendedStdDev", ind::builder<ind::DetrendedStdDev>, {"period"}, {N}),
    shared("DisparityIndex", "DisparityIndex", ind::builder<ind::DisparityIndex>, {"period"}, {N}),
    own("DistanceSsd", ind::builder<ind::DistanceSsd>, {"period"}, {N}),
    factory("Doji", ind::builder<ind::Doji>),
    factory("DojiStar", ind::builder<ind::DojiStar>),
    shared("Donchian", "MidPrice", ind::builder<ind::Donchian>, {"period"}, {N}),
    own("DonchianStop", ind::builder<ind::DonchianStop>, {"period"}, {N}),
    own("DoubleBollinger", ind::builder<ind::DoubleBollinger>, {"period", "k_inner", "k_outer"}, {N, v(1.0), v(2.0)}),
    factory("DoubleTopBottom", ind::builder<ind::DoubleTopBottom>, {}, {}, NotBeforeWarmUp),
    factory("DownsideGapThreeMethods", ind::builder<ind::DownsideGapThreeMethods>),
    own("Dpo", ind::builder<ind::Dpo>, {"period"}, {N}),
    factory("DragonflyDoji", ind::builder<ind::DragonflyDoji>),
    own("DumplingTop", ind::builder<ind::DumplingTop>, {"period"}, {N}),
    factory("Dx", ind::builder<ind::Dx>, {"period"}, {N}),
    own("DynamicMomentumIndex", ind::builder<ind::DynamicMomentumIndex>, {"period"}, {N}),
    own("EaseOfMovement", ind::builder<ind::EaseOfMovement>, {"period"}, {N}),
    factory("EffectiveSpread", ind::builder<ind::EffectiveSpread>),
    own("EhlersStochastic", ind::builder<ind::EhlersStochastic>, {"window"}, {N}),
    own("Ehma", ind::builder<ind::Ehma>, {"period"}, {N}),
    own("ElderImpulse", ind::builder<ind::ElderImpulse>, {"trend", "fast", "slow", "signal"}, {N, H, N, H}),
    own("ElderRay", ind::builder<ind::ElderRay>, {"period"}, {N}),
    own("ElderSafeZone", ind::builder<ind::ElderSafeZone>, {"period", "multiplier"}, {N, v(2.5)}),
    factory("Ema", ind::builder<ind::Ema>, {"period"}, {N}),
    own("EmpiricalModeDecomposition", ind::builder<ind::EmpiricalModeDecomposition>,
        {"period", "fraction"}, {N, v(0.5)}),
    factory("Engulfing", ind::builder<ind::Engulfing>),
    shared("Equivolume", "CandleVolume", ind::builder<ind::Equivolume>, {"period"}, {N}),
    factory("EstimatedLeverageRatio", ind::builder<ind::EstimatedLeverageRatio>),
    own("EvenBetterSinewave", ind::builder<ind::EvenBetterSinewave>, {"hp_period", "lp_period"}, {v(40.0), N}),
    factory("EveningDojiStar", ind::builder<ind::EveningDojiStar>),
    own("Evwma", ind::builder<ind::Evwma>, {"period"}, {N}),
    factory("EwmaVolatility", ind::builder<ind::EwmaVolatility, &ind::create_ewma_volatility>, {"lambda"}, {v(0.94)}),
    own("Expectancy", ind::builder<ind::Expectancy>, {"period"}, {N}),
    factory("FallingThreeMethods", ind::builder<ind::FallingThreeMethods>),
    own("Fama", ind::builder<ind::Fama>, {"fast_limit", "slow_limit"}, {v(0.5), v(0.05)}),
    factory("FibArcs", ind::builder<ind::FibArcs>, {}, {}, DataDependent),
    factory("FibChannel", ind::builder<ind::FibChannel>, {}, {}, DataDependent),
    factory("FibConfluence", ind::builder<ind::FibConfluence>, {}, {}, DataDependent),
    factory("FibExtension", ind::builder<ind::FibExtension>, {}, {}, DataDependent),
    factory("FibFan", ind::builder<ind::FibFan>, {}, {}, DataDependent),
    factory("FibProjection", ind::builder<ind::FibProjection>, {}, {}, DataDependent),
    factory("FibRetracement", ind::builder<ind::FibRetracement>, {}, {}, DataDependent),
    factory("FibTimeZones", ind::builder<ind::FibTimeZones>, {}, {}, DataDependent),
    factory("FibonacciPivots", ind::builder<ind::FibonacciPivots>),
    own("FisherRsi", ind::builder<ind::FisherRsi>, {"period"}, {N}),
    shared("FisherTransform", "FisherTransform", ind::builder<ind::FisherTransform>, {"period"}, {N}),
    factory("FlagPennant", ind::builder<ind::FlagPennant>, {}, {}, NotBeforeWarmUp),
    factory("ForceIndex", ind::builder<ind::ForceIndex>, {"period"}, {N}),
    own("FractalChaosBands", ind::builder<ind::FractalChaosBands>, {"wing"}, {v(2.0)}, NotBeforeWarmUp),
    own("Frama", ind::builder<ind::Frama>, {"period"}, {v(16.0)}),
    own("FryPanBottom", ind::builder<ind::FryPanBottom>, {"period"}, {N}),
    factory("FundingBasis", ind::builder<ind::FundingBasis>),
    factory("FundingImpliedApr", ind::builder<ind::FundingImpliedApr>, {"intervals_per_year"}, {v(1095.0)}),
    factory("FundingRate", ind::builder<ind::FundingRate>),
    shared("FundingRateMean", "GainToPainRatio", ind::builder<ind::FundingRateMean>, {"window"}, {N}),
    shared("FundingRateZScore", "CoefficientOfVariation", ind::builder<ind::FundingRateZScore>, {"window"}, {N}),
    shared("GainLossRatio", "AverageDrawdown", ind::builder<ind::GainLossRatio>, {"period"}, {N}),
    shared("GainToPainRatio", "GainToPainRatio", ind::builder<ind::GainToPainRatio>, {"period"}, {N}),
    factory("GapSideBySideWhite", ind::builder<ind::GapSideBySideWhite>),
    own("Garch11", ind::builder<ind::Garch11>, {"omega", "alpha", "beta"}, {v(0.000001), v(0.1), v(0.85)}),
    shared("GarmanKlassVolatility", "GarmanKlassVolatility", ind::builder<ind::GarmanKlassVolatility>,
        {"period", "per_year"}, {N, v(252.0)}),
    factory("Gartley", ind::builder<ind::Gartley>, {}, {}, NotBeforeWarmUp),
    own("GatorOscillator", ind::builder<ind::GatorOscillator>,
        {"jaw_period", "teeth_period", "lips_period"}, {N, H, v(5)}),
    factory("GeneralizedDema", ind::builder<ind::GeneralizedDema, &ind::create_generalized_dema>,
        {"period", "volume_factor"}, {N, v(0.7)}),
    shared("GeometricMa", "GainToPainRatio", ind::builder<ind::GeometricMa>, {"window"}, {N}),
    factory("GoldenPocket", ind::builder<ind::GoldenPocket>, {}, {}, DataDependent),
    own("GrangerCausality", ind::builder<ind::GrangerCausality>, {"period", "lag"}, {N, v(1)}),
    factory("GravestoneDoji", ind::builder<ind::GravestoneDoji>),
    factory("Hammer", ind::builder<ind::Hammer>),
    factory("HangingMan", ind::builder<ind::HangingMan>),
    factory("Harami", ind::builder<ind::Harami>),
    factory("HaramiCross", ind::builder<ind::HaramiCross>),
    own("HasbrouckInformationShare", ind::builder<ind::HasbrouckInformationShare>, {"period"}, {v(20)}),
    factory("HeadAndShoulders", ind::builder<ind::HeadAndShoulders>, {}, {}, NotBeforeWarmUp),
    factory("HeikinAshi", ind::builder<ind::HeikinAshi>),
    factory("HeikinAshiOscillator", ind::builder<ind::HeikinAshiOscillator>, {"period"}, {N}),
    own("HiLoActivator", ind::builder<ind::HiLoActivator>, {"period"}, {N}),
    own("HighLowIndex", ind::builder<ind::HighLowIndex>, {"period"}, {N}),
    factory("HighLowRange", ind::builder<ind::HighLowRange>),
    own("HighLowVolumeNodes", ind::builder<ind::HighLowVolumeNodes>, {"period", "bins"}, {N, v(50.0)}),
    factory("HighWave", ind::builder<ind::HighWave>),
    factory("HighpassFilter", ind::builder<ind::HighpassFilter>, {"period"}, {N}),
    factory("Hikkake", ind::builder<ind::Hikkake>),
    factory("HikkakeModified", ind::builder<ind::HikkakeModified>),
    factory("HilbertDominantCycle", ind::builder<ind::HilbertDominantCycle>),
    own("HistoricalVolatility", ind::builder<ind::HistoricalVolatility>, {"period", "per_year"}, {N, v(252.0)}),
    own("Hma", ind::builder<ind::Hma>, {"period"}, {N}),
    factory("HoltWinters", ind::builder<ind::HoltWinters>, {"alpha", "beta"}, {v(0.5), v(0.3)}),
    factory("HomingPigeon", ind::builder<ind::HomingPigeon>),
    factory("HtDcPhase", ind::builder<ind::HtDcPhase>),
    factory("HtPhasor", ind::builder<ind::HtPhasor>),
    factory("HtTrendMode", ind::builder<ind::HtTrendMode>),
    own("HurstChannel", ind::builder<ind::HurstChannel>, {"period", "multiplier"}, {N, v(0.5)}),
    own("HurstExponent", ind::builder<ind::HurstExponent>, {"period", "chunks"}, {N, v(2.0)}),
    factory("IdenticalThreeCrows", ind::builder<ind::IdenticalThreeCrows>),
    factory("InNeck", ind::builder<ind::InNeck>),
    own("Inertia", ind::builder<ind::Inertia>, {"rvi_period", "fit_period"}, {N, N}),
    own("InformationRatio", ind::builder<ind::InformationRatio>, {"period"}, {N}),
    factory("InitialBalance", ind::builder<ind::InitialBalance>, {"period"}, {N}),
    factory("InstantaneousTrendline", ind::builder<ind::InstantaneousTrendline>, {"period"}, {N}),
    factory("IntradayIntensity", ind::builder<ind::IntradayIntensity>),
    shared("IntradayMomentumIndex", "IntradayMomentumIndex", ind::builder<ind::IntradayMomentumIndex>, {"period"}, {N}),
    factory("InverseFisherTransform", ind::builder<ind::InverseFisherTransform>, {"scale"}, {v(0.01)}),
    factory("InvertedHammer", ind::builder<ind::InvertedHammer>),
    own("JarqueBera", ind::builder<ind::JarqueBera>, {"period"}, {N}),
    own("Jma", ind::builder<ind::Jma>, {"period", "phase", "power"}, {N, v(0.0), v(2.0)}),
    own("JumpIndicator", ind::builder<ind::JumpIndicator>, {"period", "threshold"}, {N, v(2.0)}),
    own("KRatio", ind::builder<ind::KRatio>, {"period"}, {N}),
    factory("KalmanHedgeRatio", ind::builder<ind::KalmanHedgeRatio>,
        {"delta", "observation_var"}, {v(0.0001), v(0.001)}),
    own("Kama", ind::builder<ind::Kama>, {"period", "fast", "slow"}, {N, v(2.0), v(30.0)}),
    own("KaseDevStop", ind::builder<ind::KaseDevStop>, {"period", "multiplier"}, {N, v(2.0)}),
    own("KasePermissionStochastic", ind::builder<ind::KasePermissionStochastic>, {"period", "smooth"}, {N, H}),
    shared("KellyCriterion", "AverageDrawdown", ind::builder<ind::KellyCriterion>, {"period"}, {N}),
    own("Keltner", ind::builder<ind::Keltner>, {"ema_period", "atr_period", "multiplier"}, {N, H, v(2.0)}),
    own("KendallTau", ind::builder<ind::KendallTau>, {"period"}, {N}),
    factory("Kicking", ind::builder<ind::Kicking>),
    factory("KickingByLength", ind::builder<ind::KickingByLength>),
    own("Kst", ind::builder<ind::Kst>,
        {"roc_period_1", "roc_period_2", "roc_period_3", "roc_period_4",
         "sma_period_1", "sma_period_2", "sma_period_3", "sma_period_4", "signal"},
        {H, H, v(3), v(4), H, v(2), v(3), v(4), v(2)}),
    own("Kurtosis", ind::builder<ind::Kurtosis>, {"period"}, {N}),
    own("Kvo", ind::builder<ind::Kvo>, {"fast", "slow"}, {H, N}),
    own("KylesLambda", ind::builder<ind::KylesLambda>, {"window"}, {N}, DataDependent),
    factory("LadderBottom", ind::builder<ind::LadderBottom>),
    factory("LaguerreRsi", ind::builder<ind::LaguerreRsi>, {"gamma"}, {v(0.5)}),
    own("LeadLagCrossCorrelation", ind::builder<ind::LeadLagCrossCorrelation>, {"window", "max_lag"}, {N, v(2)}),
    own("LinRegAngle", ind::builder<ind::LinRegAngle>, {"period"}, {N}),
    own("LinRegChannel", ind::builder<ind::LinRegChannel>, {"period", "multiplier"}, {N, v(2.0)}),
    own("LinRegIntercept", ind::builder<ind::LinRegIntercept>, {"period"}, {N}),
    own("LinRegSlope", ind::builder<ind::LinRegSlope>, {"period"}, {N}),
    own("LinearRegression", ind::builder<ind::LinearRegression>, {"period"}, {N}),
    factory("LiquidationFeatures", ind::builder<ind::LiquidationFeatures>),
    shared("LogReturn", "LogReturn", ind::builder<ind::LogReturn>, {"lookback"}, {N}),
    factory("LongLeggedDoji", ind::builder<ind::LongLeggedDoji>),
    factory("LongLine", ind::builder<ind::LongLine>, {}, {}, BarAfterWarmUp),
    factory("LongShortRatio", ind::builder<ind::LongShortRatio>),
    own("M2Measure", ind::builder<ind::M2Measure>, {"period", "risk_free", "benchmark_stddev"}, {N, v(0.0), v(0.02)}),
    own("MaEnvelope", ind::builder<ind::MaEnvelope>, {"period", "fraction"}, {N, v(0.025)}),
    alias("Macd", "MacdIndicator"),
    factory("MacdFix", ind::builder<ind::MacdIndicator, &ind::MacdIndicator::create_fix>, {"signal"}, {N}),
    own("MacdHistogram", ind::builder<ind::MacdHistogram>, {"fast", "slow", "signal"}, {H, N, H}),
    own("MacdIndicator", ind::builder<ind::MacdIndicator>, {"fast", "slow", "signal"}, {H, N, H}),
    own("Mama", ind::builder<ind::MamaIndicator>, {"fast_limit", "slow_limit"}, {v(0.5), v(0.05)}),
    factory("MarketFacilitationIndex", ind::builder<ind::MarketFacilitationIndex>),
    own("MartinRatio", ind::builder<ind::MartinRatio>, {"period"}, {N}),
    factory("Marubozu", ind::builder<ind::Marubozu>),
    own("MassIndex", ind::builder<ind::MassIndex>, {"ema_period", "sum_period"}, {H, N}),
    factory("MatHold", ind::builder<ind::MatHold>),
    factory("MatchingLow", ind::builder<ind::MatchingLow>),
    own("MaxDrawdown", ind::builder<ind::MaxDrawdown>, {"period"}, {N}),
    factory("McClellanOscillator", ind::builder<ind::McClellanOscillator>),
    factory("McClellanSummationIndex", ind::builder<ind::McClellanSummationIndex>),
    shared("McGinleyDynamic", "FisherTransform", ind::builder<ind::McGinleyDynamic>, {"period"}, {N}),
    own("MedianAbsoluteDeviation", ind::builder<ind::MedianAbsoluteDeviation>, {"period"}, {N}),
    own("MedianChannel", ind::builder<ind::MedianChannel>, {"period", "multiplier"}, {N, v(2.0)}),
    own("MedianMa", ind::builder<ind::MedianMa>, {"window"}, {N}),
    factory("MedianPrice", ind::builder<ind::MedianPrice>),
    own("Mfi", ind::builder<ind::Mfi>, {"period"}, {N}),
    factory("Microprice", ind::builder<ind::Microprice>),
    shared("MidPoint", "AverageDrawdown", ind::builder<ind::MidPoint>, {"window"}, {N}),
    shared("MidPrice", "MidPrice", ind::builder<ind::MidPrice>, {"period"}, {N}),
    factory("MinusDi", ind::builder<ind::MinusDi>, {"period"}, {N}),
    factory("MinusDm", ind::builder<ind::MinusDm>, {"period"}, {N}),
    own("ModifiedMaStop", ind::builder<ind::ModifiedMaStop>, {"period"}, {N}),
    shared("Mom", "LogReturn", ind::builder<ind::Mom>, {"lookback"}, {N}),
    factory("MorningDojiStar", ind::builder<ind::MorningDojiStar>),
    factory("MorningEveningStar", ind::builder<ind::MorningEveningStar>),
    own("MurreyMathLines", ind::builder<ind::MurreyMathLines>, {"period"}, {N}),
    own("NakedPoc", ind::builder<ind::NakedPoc>, {"period", "bins"}, {N, v(50.0)}),
    factory("Natr", ind::builder<ind::Natr>, {"period"}, {N}),
    factory("NewHighsNewLows", ind::builder<ind::NewHighsNewLows>),
    factory("NewPriceLines", ind::builder<ind::NewPriceLines>, {"period"}, {N}),
    factory("Nrtr", ind::builder<ind::Nrtr>, {"pct"}, {v(2.0)}),
    factory("Nvi", ind::builder<ind::Nvi>),
    own("OIPriceDivergence", ind::builder<ind::OIPriceDivergence>, {"window"}, {N}),
    factory("OIWeighted", ind::builder<ind::OIWeighted>),
    factory("Obv", ind::builder<ind::Obv>),
    factory("OiToVolumeRatio", ind::builder<ind::OiToVolumeRatio>),
    own("OmegaRatio", ind::builder<ind::OmegaRatio>, {"period", "threshold"}, {N, v(0.0)}),
    factory("OnNeck", ind::builder<ind::OnNeck>),
    factory("OpenInterestDelta", ind::builder<ind::OpenInterestDelta>),
    shared("OpenInterestMomentum", "LogReturn", ind::builder<ind::OpenInterestMomentum>, {"window"}, {N}),
    factory("OpeningMarubozu", ind::builder<ind::OpeningMarubozu>),
    factory("OpeningRange", ind::builder<ind::OpeningRange>, {"period"}, {N}),
    factory("OrderBookImbalanceFull", ind::builder<ind::OrderBookImbalanceFull>),
    factory("OrderBookImbalanceTop1", ind::builder<ind::OrderBookImbalanceTop1>),
    factory("OrderBookImbalanceTopN", ind::builder<ind::OrderBookImbalanceTopN>, {"depth"}, {H}),
    own("OrderFlowImbalance", ind::builder<ind::OrderFlowImbalance>, {"window"}, {N}),
    own("OuHalfLife", ind::builder<ind::OuHalfLife>, {"period"}, {N}),
    factory("OvernightGap", ind::builder<ind::OvernightGap>, {"utc_offset_minutes"}, {v(0.0)}, DataDependent),
    factory("OvernightIntradayReturn", ind::builder<ind::OvernightIntradayReturn>,
        {"utc_offset_minutes"}, {v(0.0)}, DataDependent),
    shared("PainIndex", "AverageDrawdown", ind::builder<ind::PainIndex>, {"period"}, {N}),
    own("PairSpreadZScore", ind::builder<ind::PairSpreadZScore>, {"beta_period", "z_period"}, {H, N}),
    own("PairwiseBeta", ind::builder<ind::PairwiseBeta>, {"period"}, {N}),
    shared("ParkinsonVolatility", "GarmanKlassVolatility", ind::builder<ind::ParkinsonVolatility>,
        {"period", "per_year"}, {N, v(252.0)}),
    own("PearsonCorrelation", ind::builder<ind::PearsonCorrelation>, {"period"}, {N}),
    factory("PercentAboveMa", ind::builder<ind::PercentAboveMa>),
    shared("PercentB", "BollingerBandwidth", ind::builder<ind::PercentB>, {"period", "multiplier"}, {N, v(2.0)}),
    factory("PercentageTrailingStop", ind::builder<ind::PercentageTrailingStop>, {"percent"}, {v(2.0)}),
    factory("PerpetualPremiumIndex", ind::builder<ind::PerpetualPremiumIndex>),
    own("Pgo", ind::builder<ind::Pgo>, {"period"}, {N}),
    factory("PiercingDarkCloud", ind::builder<ind::PiercingDarkCloud>),
    own("Pin", ind::builder<ind::Pin>, {"window"}, {N}, DataDependent),
    own("PivotReversal", ind::builder<ind::PivotReversal>, {"left", "right"}, {N, N}),
    factory("PlusDi", ind::builder<ind::PlusDi>, {"period"}, {N}),
    factory("PlusDm", ind::builder<ind::PlusDm>, {"period"}, {N}),
    own("Pmo", ind::builder<ind::Pmo>, {"smooth1", "smooth2"}, {N, N}),
    own("PolarizedFractalEfficiency", ind::builder<ind::PolarizedFractalEfficiency>, {"lookback", "smooth"}, {N, N}),
    own("Ppo", ind::builder<ind::Ppo>, {"fast", "slow"}, {H, N}),
    own("PpoHistogram", ind::builder<ind::PpoHistogram>, {"fast", "slow", "signal"}, {H, N, H}),
    own("ProfileShape", ind::builder<ind::ProfileShape>, {"period", "bins"}, {N, v(50.0)}),
    shared("ProfitFactor", "AverageDrawdown", ind::builder<ind::ProfitFactor>, {"period"}, {N}),
    own("ProjectionBands", ind::builder<ind::ProjectionBandsIndicator>, {"period"}, {N}),
    own("ProjectionOscillator", ind::builder<ind::ProjectionOscillator>, {"period"}, {N}),
    factory("Psar", ind::builder<ind::Psar>, {"af_start", "af_step", "af_max"}, {v(0.02), v(0.02), v(0.2)}),
    factory("Pvi", ind::builder<ind::Pvi>),
    own("Qqe", ind::builder<ind::Qqe>, {"rsi_period", "smoothing", "factor"}, {v(14), H, v(4.236)}),
    shared("Qstick", "DisparityIndex", ind::builder<ind::Qstick>, {"period"}, {N}),
    shared("QuartileBands", "RollingIqr", ind::builder<ind::QuartileBands>, {"period"}, {N}),
    factory("QuotedSpread", ind::builder<ind::QuotedSpread>),
    own("RSquared", ind::builder<ind::RSquared>, {"period"}, {N}),
    own("RealizedSpread", ind::builder<ind::RealizedSpread>, {"window"}, {N}, DataDependent),
    shared("RealizedVolatility", "RealizedVolatility", ind::builder<ind::RealizedVolatility>, {"period"}, {N}),
    factory("RecoveryFactor", ind::builder<ind::RecoveryFactor>),
    factory("RectangleRange", ind::builder<ind::RectangleRange>, {}, {}, NotBeforeWarmUp),
    shared("Reflex", "Reflex", ind::builder<ind::Reflex>, {"period"}, {N}),
    own("RegimeLabel", ind::builder<ind::RegimeLabel>, {"vol_period", "lookback"}, {N, H}),
    own("RelativeStrengthAB", ind::builder<ind::RelativeStrengthAB>, {"ma_period", "rsi_period"}, {N, H}),
    factory("RenkoTrailingStop", ind::builder<ind::RenkoTrailingStop>, {"brick"}, {v(1.0)}),
    factory("RickshawMan", ind::builder<ind::RickshawMan>),
    factory("RisingThreeMethods", ind::builder<ind::RisingThreeMethods>),
    own("Rmi", ind::builder<ind::Rmi>, {"period", "momentum"}, {N, H}),
    shared("Roc", "LogReturn", ind::builder<ind::Roc>, {"lookback"}, {N}),
    shared("Rocp", "LogReturn", ind::builder<ind::Rocp>, {"lookback"}, {N}),
    shared("Rocr", "LogReturn", ind::builder<ind::Rocr>, {"lookback"}, {N}),
    shared("Rocr100", "LogReturn", ind::builder<ind::Rocr100>, {"lookback"}, {N}),
    shared("RogersSatchellVolatility", "GarmanKlassVolatility", ind::builder<ind::RogersSatchellVolatility>,
        {"period", "per_year"}, {N, v(252.0)}),
    own("RollMeasure", ind::builder<ind::RollMeasure>, {"window"}, {N}, DataDependent),
    own("RollingCorrelation", ind::builder<ind::RollingCorrelation>, {"period"}, {N}),
    own("RollingCovariance", ind::builder<ind::RollingCovariance>, {"period"}, {N}),
    shared("RollingIqr", "RollingIqr", ind::builder<ind::RollingIqr>, {"period"}, {N}),
    own("RollingMinMaxScaler", ind::builder<ind::RollingMinMaxScaler>, {"period"}, {N}),
    shared("RollingPercentileRank", "AverageDrawdown", ind::builder<ind::RollingPercentileRank>, {"period"}, {N}),
    own("RollingQuantile", ind::builder<ind::RollingQuantile>, {"period", "q"}, {N, v(0.25)}),
    own("RollingVwap", ind::builder<ind::RollingVwap>, {"period"}, {N}),
    own("RoofingFilter", ind::builder<ind::RoofingFilter>, {"lp_period", "hp_period"}, {H, N}),
    own("Rsi", ind::builder<ind::Rsi>, {"period"}, {N}),
    factory("Rsx", ind::builder<ind::Rsx>, {"period"}, {N}),
    own("Rvi", ind::builder<ind::Rvi>, {"period"}, {N}),
    own("RviVolatility", ind::builder<ind::RviVolatilityIndicator>, {"period"}, {N}),
    own("Rwi", ind::builder<ind::Rwi>, {"period"}, {N}),
    own("SampleEntropy", ind::builder<ind::SampleEntropy>, {"period", "m", "r_factor"}, {N, v(2.0), v(0.2)}),
    own("SarExt", ind::builder<ind::SarExt>,
        {"start_value", "offset", "af_init_long", "af_step_long", "af_max_long", "af_init_short", "af_step_short", "af_max_short"}, {v(0.0), v(0.0), v(0.02), v(0.02), v(0.2), v(0.02), v(0.02), v(0.2)}),
    factory("SeasonalZScore", ind::builder<ind::SeasonalZScore>, {"utc_offset_minutes"}, {v(0.0)}, DataDependent),
    factory("SeparatingLines", ind::builder<ind::SeparatingLines>),
    factory("SessionHighLow", ind::builder<ind::SessionHighLow>, {"utc_offset_minutes"}, {v(0.0)}),
    factory("SessionRange", ind::builder<ind::SessionRange>, {"utc_offset_minutes"}, {v(0.0)}),
    factory("SessionVwap", ind::builder<ind::SessionVwap>, {"utc_offset_minutes"}, {v(0.0)}),
    own("ShannonEntropy", ind::builder<ind::ShannonEntropy>, {"period", "bins"}, {N, v(4.0)}),
    factory("Shark", ind::builder<ind::Shark>, {}, {}, NotBeforeWarmUp),
    own("SharpeRatio", ind::builder<ind::SharpeRatio>, {"period", "risk_free"}, {N, v(0.0)}),
    factory("ShootingStar", ind::builder<ind::ShootingStar>),
    factory("ShortLine", ind::builder<ind::ShortLine>, {}, {}, BarAfterWarmUp),
    factory("SignedVolume", ind::builder<ind::SignedVolume>),
    factory("SineWave", ind::builder<ind::SineWave>),
    own("SineWeightedMa", ind::builder<ind::SineWeightedMa>, {"window"}, {N}),
    own("SinglePrints", ind::builder<ind::SinglePrints>, {"period", "bins"}, {N, v(50.0)}),
    own("Skewness", ind::builder<ind::Skewness>, {"period"}, {N}),
    own("Sma", ind::builder<ind::Sma>, {"period"}, {N}),
    own("Smi", ind::builder<ind::Smi>, {"lookback", "smooth1", "smooth2"}, {N, H, H}),
    shared("Smma", "FisherTransform", ind::builder<ind::Smma>, {"period"}, {N}),
    factory("SmoothedHeikinAshi", ind::builder<ind::SmoothedHeikinAshi>, {"period"}, {N}),
    own("SortinoRatio", ind::builder<ind::SortinoRatio>, {"period", "target"}, {N, v(0.0)}),
    own("SpearmanCorrelation", ind::builder<ind::SpearmanCorrelation>, {"period"}, {N}),
    factory("SpinningTop", ind::builder<ind::SpinningTop>),
    own("SpreadAr1Coefficient", ind::builder<ind::SpreadAr1Coefficient>, {"period"}, {N}),
    own("SpreadBollingerBands", ind::builder<ind::SpreadBollingerBands>, {"period", "num_std"}, {N, v(2.0)}),
    own("SpreadHurst", ind::builder<ind::SpreadHurst>, {"period"}, {v(32)}),
    factory("StalledPattern", ind::builder<ind::StalledPattern>),
    own("StandardError", ind::builder<ind::StandardError>, {"period"}, {N}),
    own("StandardErrorBands", ind::builder<ind::StandardErrorBands>, {"period", "multiplier"}, {N, v(2.0)}),
    own("StarcBands", ind::builder<ind::StarcBands>, {"sma_period", "atr_period", "multiplier"}, {N, H, v(2.0)}),
    own("Stc", ind::builder<ind::Stc>, {"fast", "slow", "cycle", "factor"}, {H, N, H, v(0.5)}),
    own("StdDev", ind::builder<ind::StdDev>, {"period"}, {N}),
    factory("StepTrailingStop", ind::builder<ind::StepTrailingStop>, {"step"}, {v(1.0)}),
    own("SterlingRatio", ind::builder<ind::SterlingRatio>, {"period"}, {N}),
    factory("StickSandwich", ind::builder<ind::StickSandwich>),
    own("StochRsi", ind::builder<ind::StochRsi>, {"rsi_period", "stoch_window"}, {N, N}),
    own("Stochastic", ind::builder<ind::Stochastic>, {"k_period", "d_period"}, {N, H}),
    own("StochasticCci", ind::builder<ind::StochasticCci>, {"period"}, {N}),
    factory("SuperSmoother", ind::builder<ind::SuperSmoother>, {"period"}, {N}),
    factory("SuperTrend", ind::builder<ind::SuperTrend>, {"period", "multiplier"}, {N, v(3.0)}),
    own("T3", ind::builder<ind::T3>, {"period", "volume_factor"}, {N, v(0.7)}),
    own("TailRatio", ind::builder<ind::TailRatio>, {"period"}, {N}),
    factory("TakerBuySellRatio", ind::builder<ind::TakerBuySellRatio>),
    factory("Takuri", ind::builder<ind::Takuri>),
    factory("TasukiGap", ind::builder<ind::TasukiGap>),
    factory("TdCamouflage", ind::builder<ind::TdCamouflage>),
    factory("TdClop", ind::builder<ind::TdClop>),
    factory("TdClopwin", ind::builder<ind::TdClopwin>),
    own("TdCombo", ind::builder<ind::TdCombo>,
        {"setup_lookback", "setup_length", "countdown_lookback", "countdown_length"}, {H, v(9.0), v(2.0), v(13.0)}),
    shared("TdCountdown", "TdCountdown", ind::builder<ind::TdCountdown>,
        {"setup_lookback", "setup_length", "countdown_lookback", "countdown_length"}, {H, v(9.0), v(2.0), v(13.0)}),
    own("TdDWave", ind::builder<ind::TdDWave>, {"period"}, {N}, NotBeforeWarmUp),
    own("TdDeMarker", ind::builder<ind::TdDeMarker>, {"period"}, {N}),
    factory("TdDifferential", ind::builder<ind::TdDifferential>),
    own("TdLines", ind::builder<ind::TdLines>, {"setup_lookback", "setup_length"}, {H, v(3.0)}, NotBeforeWarmUp),
    own("TdMovingAverage", ind::builder<ind::TdMovingAverage>, {"st1_period", "st2_period"}, {H, N}),
    factory("TdOpen", ind::builder<ind::TdOpen>),
    own("TdPressure", ind::builder<ind::TdPressure>, {"period"}, {N}),
    factory("TdPropulsion", ind::builder<ind::TdPropulsion>),
    factory("TdRangeProjection", ind::builder<ind::TdRangeProjection>),
    own("TdRei", ind::builder<ind::TdRei>, {"period"}, {N}),
    own("TdRiskLevel", ind::builder<ind::TdRiskLevel>,
        {"setup_lookback", "setup_length"}, {H, v(3.0)}, NotBeforeWarmUp),
    shared("TdSequential", "TdCountdown", ind::builder<ind::TdSequential>,
        {"setup_lookback", "setup_length", "countdown_lookback", "countdown_length"}, {H, v(9.0), v(2.0), v(13.0)}),
    own("TdSetup", ind::builder<ind::TdSetup>, {"setup_lookback", "setup_length"}, {H, v(9.0)}),
    factory("TdTrap", ind::builder<ind::TdTrap>),
    own("Tema", ind::builder<ind::Tema>, {"period"}, {N}),
    factory("TermStructureBasis", ind::builder<ind::TermStructureBasis>),
    factory("ThreeDrives", ind::builder<ind::ThreeDrives>, {}, {}, NotBeforeWarmUp),
    factory("ThreeInside", ind::builder<ind::ThreeInside>),
    own("ThreeLineBreak", ind::builder<ind::ThreeLineBreak>, {"period"}, {N}),
    factory("ThreeLineStrike", ind::builder<ind::ThreeLineStrike>),
    factory("ThreeOutside", ind::builder<ind::ThreeOutside>),
    factory("ThreeSoldiersOrCrows", ind::builder<ind::ThreeSoldiersOrCrows>),
    factory("ThreeStarsInSouth", ind::builder<ind::ThreeStarsInSouth>),
    factory("Thrusting", ind::builder<ind::Thrusting>),
    factory("TickIndex", ind::builder<ind::TickIndex>),
    own("Tii", ind::builder<ind::Tii>, {"ma_period", "dev_window"}, {N, N}),
    factory("TimeBasedStop", ind::builder<ind::TimeBasedStop>, {"period"}, {N}),
    factory("TowerTopBottom", ind::builder<ind::TowerTopBottom>),
    shared("TpoProfile", "TpoProfile", ind::builder<ind::TpoProfile>, {"period", "bins"}, {N, v(50.0)}),
    shared("TradeImbalance", "IntradayMomentumIndex", ind::builder<ind::TradeImbalance>,
        {"window"}, {N}, DataDependent),
    own("TradeSignAutocorrelation", ind::builder<ind::TradeSignAutocorrelation>, {"window"}, {N}, DataDependent),
    factory("TradeVolumeIndex", ind::builder<ind::TradeVolumeIndex>, {"min_tick"}, {v(0.25)}),
    own("TrendLabel", ind::builder<ind::TrendLabel>, {"period"}, {N}),
    own("TrendStrengthIndex", ind::builder<ind::TrendStrengthIndex>, {"period"}, {N}),
    shared("Trendflex", "Reflex", ind::builder<ind::Trendflex>, {"period"}, {N}),
    own("TreynorRatio", ind::builder<ind::TreynorRatio>, {"period", "risk_free"}, {N, v(0.0)}),
    factory("Triangle", ind::builder<ind::Triangle>, {}, {}, NotBeforeWarmUp),
    own("Trima", ind::builder<ind::Trima>, {"period"}, {N}),
    factory("Trin", ind::builder<ind::Trin>),
    factory("TripleTopBottom", ind::builder<ind::TripleTopBottom>, {}, {}, NotBeforeWarmUp),
    factory("Tristar", ind::builder<ind::Tristar>),
    factory("Trix", ind::builder<ind::Trix>, {"period"}, {N}),
    factory("TrueRange", ind::builder<ind::TrueRange>),
    own("Tsf", ind::builder<ind::Tsf>, {"period"}, {N}),
    own("TsfOscillator", ind::builder<ind::TsfOscillator>, {"period"}, {N}),
    factory("Tsi", ind::builder<ind::Tsi>, {"smooth1", "smooth2"}, {N, N}),
    shared("Tsv", "FisherTransform", ind::builder<ind::Tsv>, {"period"}, {N}),
    own("TtmSqueeze", ind::builder<ind::TtmSqueeze>, {"period", "bb_multiplier", "kc_multiplier"}, {N, v(2.0), v(1.5)}),
    shared("TtmTrend", "DisparityIndex", ind::builder<ind::TtmTrend>, {"period"}, {N}),
    factory("TurnOfMonth", ind::builder<ind::TurnOfMonth>,
        {"first_days", "last_days", "utc_offset_minutes"}, {v(10.0), v(5.0), v(0.0)}, DataDependent),
    factory("Tweezer", ind::builder<ind::Tweezer>),
    factory("TwiggsMoneyFlow", ind::builder<ind::TwiggsMoneyFlow>, {"period"}, {N}),
    factory("TwoCrows", ind::builder<ind::TwoCrows>),
    factory("TypicalPrice", ind::builder<ind::TypicalPrice>),
    own("UlcerIndex", ind::builder<ind::UlcerIndex>, {"period"}, {N}),
    own("UltimateOscillator", ind::builder<ind::UltimateOscillator>, {"short", "medium", "long"}, {H, N, v(3.0)}),
    factory("UniqueThreeRiver", ind::builder<ind::UniqueThreeRiver>),
    factory("UniversalOscillator", ind::builder<ind::UniversalOscillator>, {"band_edge"}, {N}),
    factory("UpDownVolumeRatio", ind::builder<ind::UpDownVolumeRatio>),
    factory("UpsideGapThreeMethods", ind::builder<ind::UpsideGapThreeMethods>),
    factory("UpsideGapTwoCrows", ind::builder<ind::UpsideGapTwoCrows>),
    own("UpsidePotentialRatio", ind::builder<ind::UpsidePotentialRatio>, {"period", "mar"}, {N, v(0.0)}),
    own("ValueArea", ind::builder<ind::ValueArea>, {"period", "bins", "value_area_pct"}, {N, v(50.0), v(0.7)}),
    own("ValueAtRisk", ind::builder<ind::ValueAtRisk>, {"period", "confidence"}, {N, v(0.95)}),
    shared("Variance", "CoefficientOfVariation", ind::builder<ind::Variance>, {"period"}, {N}),
    own("VarianceRatio", ind::builder<ind::VarianceRatio>, {"period", "q"}, {N, v(2)}),
    own("VerticalHorizontalFilter", ind::builder<ind::VerticalHorizontalFilter>, {"period"}, {N}),
    own("Vidya", ind::builder<ind::Vidya>, {"period", "momentum_period"}, {N, H}),
    own("VolatilityCone", ind::builder<ind::VolatilityCone>, {"window", "lookback"}, {H, N}),
    own("VolatilityOfVolatility", ind::builder<ind::VolatilityOfVolatility>, {"return_window", "vol_window"}, {N, H}),
    factory("VolatilityRatio", ind::builder<ind::VolatilityRatio>, {"period"}, {N}),
    factory("VoltyStop", ind::builder<ind::VoltyStop>, {"period", "multiplier"}, {N, v(2.0)}),
    own("VolumeOscillator", ind::builder<ind::VolumeOscillator>, {"fast", "slow"}, {H, N}),
    factory("VolumePriceTrend", ind::builder<ind::VolumePriceTrend>),
    shared("VolumeProfile", "TpoProfile", ind::builder<ind::TpoProfile>, {"period", "bins"}, {N, v(50.0)}),
    factory("VolumeRsi", ind::builder<ind::VolumeRsi>, {"period"}, {N}),
    own("VolumeWeightedMacd", ind::builder<ind::VolumeWeightedMacd>, {"fast", "slow", "signal"}, {H, N, H}),
    own("VolumeWeightedSr", ind::builder<ind::VolumeWeightedSr>, {"period"}, {N}),
    own("Vortex", ind::builder<ind::Vortex>, {"period"}, {N}),
    own("Vpin", ind::builder<ind::Vpin>, {"bucket_volume", "buckets"}, {v(10.0), N}, DataDependent),
    factory("Vwap", ind::builder<ind::Vwap>),
    factory("VwapStdDevBands", ind::builder<ind::VwapStdDevBands>, {"multiplier"}, {v(2.0)}),
    own("Vwma", ind::builder<ind::Vwma>, {"period"}, {N}),
    factory("Vzo", ind::builder<ind::Vzo>, {"period"}, {N}),
    factory("Wad", ind::builder<ind::Wad>),
    own("WavePm", ind::builder<ind::WavePm>, {"period", "smooth"}, {N, H}),
    own("WaveTrend", ind::builder<ind::WaveTrend>, {"channel", "average", "signal"}, {H, H, v(4)}),
    factory("Wedge", ind::builder<ind::Wedge>, {}, {}, NotBeforeWarmUp),
    factory("WeightedClose", ind::builder<ind::WeightedClose>),
    factory("WickRatio", ind::builder<ind::WickRatio>),
    shared("WilliamsR", "MidPrice", ind::builder<ind::WilliamsR>, {"period"}, {N}),
    own("WinRate", ind::builder<ind::WinRate>, {"period"}, {N}),
    own("Wma", ind::builder<ind::Wma>, {"period"}, {N}),
    factory("WoodiePivots", ind::builder<ind::WoodiePivots>),
    own("YangZhangVolatility", ind::builder<ind::YangZhangVolatility>, {"period", "per_year"}, {N, v(252.0)}),
    factory("YoyoExit", ind::builder<ind::YoyoExit>, {"period", "multiplier"}, {N, v(2.0)}),
    shared("ZScore", "CoefficientOfVariation", ind::builder<ind::ZScore>, {"period"}, {N}),
    own("ZeroLagMacd", ind::builder<ind::ZeroLagMacd>, {"fast", "slow", "signal"}, {H, N, H}),
    factory("ZigZag", ind::builder<ind::ZigZag>, {"threshold"}, {v(0.05)}, NotBeforeWarmUp),
    own("Zlema", ind::builder<ind::Zlema>, {"period"}, {N}),
});

// Counts the leading non-empty names; the first empty one ends the list. For Alligator's three
// period names this gives 3, and a row that gave none gives 0, since unfilled slots are empty
// views.
constexpr std::size_t count(const ParamNames& names) {
  // The loop is bounded by size() as well, so a list that fills every slot stops at the end
  // instead of reading past it.
  std::size_t n = 0;
  while (n < names.size() && !names[n].empty()) ++n;
  return n;
}
// Counts the leading samples up to the first Unused one, the same way names are counted. Kst's
// samples {H, H, v(3), ...} count 9.
constexpr std::size_t count(const SampleArgs& args) {
  // Samples a row leaves out must read as Unused for this count to stop at the row's real length;
  // rows_match_builders fails the build when they do not.
  std::size_t n = 0;
  while (n < args.size() && args[n].kind != Arg::Unused) ++n;
  return n;
}

// The lookup and the readers rely on these; a slip fails the build.
constexpr bool rows_well_formed() {
  // Walks every row once, comparing each with its predecessor. Any broken rule returns false, and
  // the static_assert below then stops the build.
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const auto& r = kRows[i];
    // Every name lies within MIN_NAME_LENGTH..MAX_NAME_LENGTH. find_entry rejects other lengths
    // before searching, which is sound because no row can have them.
    if (r.name.size() < MIN_NAME_LENGTH || r.name.size() > MAX_NAME_LENGTH) return false;
    // Names must be strictly ascending in byte order, so no name appears twice and find_entry's
    // lower_bound can search. Upper-case letters sort before lower-case: "AdOscillator" <
    // "AdVolumeLine" < "AdaptiveCci" because 'O' and 'V' precede 'a', and "OIWeighted" comes
    // before "Obv". A name that is a prefix of another sorts first, as "Rocr" before "Rocr100". A
    // row placed by a case-insensitive reading fails here.
    if (i > 0 && !(kRows[i - 1].name < r.name)) return false;
    // Only Alias rows may have a target. The row passes when being an alias and having an empty
    // target differ, so an alias without one, or any other row with one, fails.
    if ((r.route == Alias) == r.target.empty()) return false;
    // The same rule for Shared rows and their constructor, so a non-empty constructor means Shared
    // and the reverse.
    if ((r.route == Shared) == r.constructor.empty()) return false;
  }
  return true;
}
// Evaluated at compile time over the whole table in every build, so an out-of-order or malformed
// row never reaches find_entry.
static_assert(rows_well_formed());

// Every type row names and samples each position of its builder's
// signature, no more. (Sanitized builds cannot follow the builder pointers
// in a constant expression; the conformance suite checks there.)
constexpr bool rows_match_builders() {
  // Checks each row's names and samples against the positions its builder's signature reports,
  // calling signature() at compile time.
  for (const auto& r : kRows) {
    // Alias rows have no builder, so the check stops here for them and only demands that they
    // carry no names or samples.
    if (r.route == Alias) {
      if (count(r.params) != 0 || count(r.sample) != 0) return false;
      continue;
    }
    // n comes from the builder through the row's signature(), and the names and samples are
    // checked against it. For Kst, n must be 9 to match its nine names and nine samples.
    const std::size_t n = r.signature().size();
    // The signature must fit in the fixed slots, and the counted names and samples must both equal
    // it. A row with 2 names against a builder of 3 positions, or with 3 names but 2 samples,
    // fails here.
    if (n > MAX_SIGNATURE_LENGTH || count(r.params) != n || count(r.sample) != n) return false;
    // Slots from n onwards must all be empty. count stops at the first gap, so without this loop a
    // row with a name after an empty slot, or a sample after an Unused one, would pass, and
    // sample_params would ignore those trailing entries.
    for (std::size_t i = n; i < MAX_SIGNATURE_LENGTH; ++i)
      if (!r.params[i].empty() || r.sample[i].kind != Arg::Unused) return false;
  }
  return true;
}
#ifndef __SANITIZE_ADDRESS__
// Skipped only under address sanitizing; the order and field assertion above still runs there.
static_assert(rows_match_builders());
#endif

}  // namespace

// The whole table as a read-only span over the static array, in the same byte order with aliases
// included. The span stays valid for the life of the program.
std::span<const CatalogueEntry> catalogue() { return kRows; }

// Exact, case-sensitive lookup of one name. It returns the row itself, an Alias row included
// rather than its target, or nullptr.
const CatalogueEntry* find_entry(std::string_view name) {
  // A length that no row can have ends the search early. The bounds are the ones rows_well_formed
  // enforces, so this changes no result.
  if (name.size() < MIN_NAME_LENGTH || name.size() > MAX_NAME_LENGTH) return nullptr;
  // Binary search for the first row whose name is not less than name, using the same byte
  // comparison as the sort check, so the asserted order is exactly what it needs. "Boll" lands on
  // "Bollinger", and "Zz" lands on the end because 'z' follows the second byte of every Z row.
  auto it = std::lower_bound(kRows.begin(), kRows.end(), name,
                             [](const CatalogueEntry& e, std::string_view n) { return e.name < n; });
  // lower_bound finds only where name would go, so an exact comparison decides. "Boll" stops at
  // "Bollinger" but differs, giving nullptr, as does a search that runs past the last row.
  if (it == kRows.end() || it->name != name) return nullptr;
  // A pointer into the static table, valid for the program's life.
  return &*it;
}

// Fills a row's sample arguments for period n, one value per sample up to the first Unused. With n
// = 20, Alligator {N, H, v(5)} gives [20, 10, 5] and Kst gives [10, 10, 3, 4, 10, 2, 3, 4, 2]. An
// Alias row has no samples and gives an empty vector.
std::vector<double> sample_params(const CatalogueEntry& e, std::uint64_t n) {
  // N samples take n as it is, including 0.
  const double period = static_cast<double>(n);
  // The halving is integer division before the conversion, so odd periods round down: 7 gives 3,
  // not 3.5. The floor of 1 keeps H positive when n is 0 or 1, and both give 1.
  const double half = std::max(1.0, static_cast<double>(n / 2));
  std::vector<double> out;
  // Walks the fixed sample slots in order, so the values come out in the order of the row's
  // parameter names.
  for (const SampleArg& a : e.sample) {
    // The first Unused slot ends the list. Outside sanitized builds, rows_match_builders fails the
    // build when anything follows it, so no sample is dropped.
    if (a.kind == Arg::Unused) break;
    // Period takes n, Half takes the rounded-down half, and every other kind reads its fixed
    // value, so v(2.0) is 2.0 at any n.
    out.push_back(a.kind == Arg::Period ? period : a.kind == Arg::Half ? half : a.value);
  }
  return out;
}

// The same values looked up by name: std::nullopt when the name is unknown or names an alias,
// otherwise what the row overload gives.
std::optional<std::vector<double>> sample_params(std::string_view name, std::uint64_t n) {
  const CatalogueEntry* e = find_entry(name);
  // Aliases are not followed: "Macd" gives std::nullopt, while "MacdIndicator" at n = 26 gives
  // [13, 26, 13]. The nullopt keeps an alias apart from a row with no samples, such as "Doji",
  // which gives an empty vector.
  if (e == nullptr || e->route == Route::Alias) return std::nullopt;
  return sample_params(*e, n);
}

}  // namespace velmor::registry
