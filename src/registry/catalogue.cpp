#include "registry/catalogue.hpp"

#include <algorithm>
#include <array>

#include "indicators/ad_oscillator.hpp"
#include "indicators/adaptive_averages.hpp"
#include "indicators/adaptive_cci.hpp"
#include "indicators/adaptive_laguerre_filter.hpp"
#include "indicators/adaptive_rsi.hpp"
#include "indicators/adx_aroon_mama.hpp"
#include "indicators/adxr.hpp"
#include "indicators/alligator.hpp"
#include "indicators/amihud_illiquidity.hpp"
#include "indicators/aroon.hpp"
#include "indicators/atr_trailing_stops.hpp"
#include "indicators/autocorrelation_periodogram.hpp"
#include "indicators/average_daily_range.hpp"
#include "indicators/averages.hpp"
#include "indicators/awesome_oscillator.hpp"
#include "indicators/better_volume.hpp"
#include "indicators/bollinger.hpp"
#include "indicators/breadth.hpp"
#include "indicators/build.hpp"
#include "indicators/candle_body_momentum.hpp"
#include "indicators/candle_volume.hpp"
#include "indicators/cci.hpp"
#include "indicators/chandelier_exit.hpp"
#include "indicators/chart_patterns.hpp"
#include "indicators/choppiness_index.hpp"
#include "indicators/cmo.hpp"
#include "indicators/cointegration.hpp"
#include "indicators/connors_rsi.hpp"
#include "indicators/correlation_regression.hpp"
#include "indicators/cumulative_breadth.hpp"
#include "indicators/demand_index.hpp"
#include "indicators/derivatives_features.hpp"
#include "indicators/directional_movement.hpp"
#include "indicators/disparity_index.hpp"
#include "indicators/dpo.hpp"
#include "indicators/drawdown_ratios.hpp"
#include "indicators/dumpling_top.hpp"
#include "indicators/ease_of_movement.hpp"
#include "indicators/ehlers_filters.hpp"
#include "indicators/ehlers_oscillators.hpp"
#include "indicators/elder_safezone.hpp"
#include "indicators/empirical_mode_decomposition.hpp"
#include "indicators/envelopes.hpp"
#include "indicators/evwma.hpp"
#include "indicators/fama.hpp"
#include "indicators/fib_confluence.hpp"
#include "indicators/fib_levels.hpp"
#include "indicators/fractal_pivots.hpp"
#include "indicators/fry_pan_bottom.hpp"
#include "indicators/funding_rate_zscore.hpp"
#include "indicators/garman_klass.hpp"
#include "indicators/granger_causality.hpp"
#include "indicators/harmonic_patterns.hpp"
#include "indicators/hasbrouck_information_share.hpp"
#include "indicators/hedged_spreads.hpp"
#include "indicators/heikin_ashi.hpp"
#include "indicators/hilbert_transform.hpp"
#include "indicators/hilo_activator.hpp"
#include "indicators/ht_dcphase.hpp"
#include "indicators/ht_phasor.hpp"
#include "indicators/ht_trendmode.hpp"
#include "indicators/inertia.hpp"
#include "indicators/instantaneous_trendline.hpp"
#include "indicators/intraday_momentum_index.hpp"
#include "indicators/kalman_hedge_ratio.hpp"
#include "indicators/kase_devstop.hpp"
#include "indicators/kst.hpp"
#include "indicators/kvo.hpp"
#include "indicators/kyles_lambda.hpp"
#include "indicators/lead_lag_cross_correlation.hpp"
#include "indicators/linreg.hpp"
#include "indicators/macd.hpp"
#include "indicators/macd_oscillators.hpp"
#include "indicators/mass_index.hpp"
#include "indicators/mfi.hpp"
#include "indicators/mid_price.hpp"
#include "indicators/moment_statistics.hpp"
#include "indicators/momentum.hpp"
#include "indicators/multi_candle_patterns.hpp"
#include "indicators/multi_stage_averages.hpp"
#include "indicators/naked_poc.hpp"
#include "indicators/new_price_lines.hpp"
#include "indicators/oi_price_divergence.hpp"
#include "indicators/open_interest_momentum.hpp"
#include "indicators/opening_range.hpp"
#include "indicators/order_book_features.hpp"
#include "indicators/order_flow_imbalance.hpp"
#include "indicators/order_statistics.hpp"
#include "indicators/pgo.hpp"
#include "indicators/pivot_reversal.hpp"
#include "indicators/pivots.hpp"
#include "indicators/polarized_fractal_efficiency.hpp"
#include "indicators/price_transforms.hpp"
#include "indicators/projection_bands.hpp"
#include "indicators/psar.hpp"
#include "indicators/qqe.hpp"
#include "indicators/quantile_risk.hpp"
#include "indicators/range_channels.hpp"
#include "indicators/rank_correlations.hpp"
#include "indicators/reflex.hpp"
#include "indicators/regression_channels.hpp"
#include "indicators/return_ratios.hpp"
#include "indicators/reversal_detectors.hpp"
#include "indicators/rmi.hpp"
#include "indicators/rsi_family.hpp"
#include "indicators/rvi.hpp"
#include "indicators/rwi.hpp"
#include "indicators/seasonal_z_score.hpp"
#include "indicators/session_range.hpp"
#include "indicators/simple_stops.hpp"
#include "indicators/single_candle_patterns.hpp"
#include "indicators/sma.hpp"
#include "indicators/smi.hpp"
#include "indicators/sorted_channels.hpp"
#include "indicators/spread_bollinger_bands.hpp"
#include "indicators/spread_hurst.hpp"
#include "indicators/stochastic.hpp"
#include "indicators/td_bar_studies.hpp"
#include "indicators/td_dwave.hpp"
#include "indicators/td_sequential.hpp"
#include "indicators/td_setup.hpp"
#include "indicators/td_window_oscillators.hpp"
#include "indicators/three_candle_gap_patterns.hpp"
#include "indicators/three_candle_patterns.hpp"
#include "indicators/tii.hpp"
#include "indicators/trade_flow.hpp"
#include "indicators/trade_volume_index.hpp"
#include "indicators/trailing_labels.hpp"
#include "indicators/trend_stops.hpp"
#include "indicators/tsv.hpp"
#include "indicators/ttm_squeeze.hpp"
#include "indicators/two_candle_patterns.hpp"
#include "indicators/ultimate_oscillator.hpp"
#include "indicators/value_area.hpp"
#include "indicators/variance_ratio.hpp"
#include "indicators/vertical_horizontal_filter.hpp"
#include "indicators/volatility_cone.hpp"
#include "indicators/volatility_estimators.hpp"
#include "indicators/volume_accumulators.hpp"
#include "indicators/volume_oscillators.hpp"
#include "indicators/volume_profile.hpp"
#include "indicators/volume_weighted_sr.hpp"
#include "indicators/vortex.hpp"
#include "indicators/vpin.hpp"
#include "indicators/vwap.hpp"
#include "indicators/vwma.hpp"
#include "indicators/wave_trend.hpp"
#include "indicators/wilder.hpp"
#include "indicators/yang_zhang.hpp"
#include "indicators/zlema.hpp"

namespace velmor::registry {

namespace {

using enum InputKind;
using enum Route;
namespace ind = indicators;

// Ordered by the names' bytes; a test checks the order and the counts.
// Columns: name, alias target, signature, input, route, constructor,
// several outputs, builder (null for an alias).
constexpr std::array<CatalogueEntry, 497> kRows{{
    {"AbandonedBaby",              "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::AbandonedBaby>},
    {"Abcd",                       "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Abcd>},
    {"AbsoluteBreadthIndex",       "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::AbsoluteBreadthIndex>},
    {"AccelerationBands",          "",               "UF",       Candle,        Own,     "AccelerationBands",         true,  &ind::builder<ind::AccelerationBands>},
    {"AcceleratorOscillator",      "",               "UUU",      Candle,        Own,     "AcceleratorOscillator",     false, &ind::builder<ind::AcceleratorOscillator>},
    {"AdOscillator",               "",               "",         Candle,        Own,     "AdOscillator",              false, &ind::builder<ind::AdOscillator>},
    {"AdVolumeLine",               "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::AdVolumeLine>},
    {"AdaptiveCci",                "",               "U",        Candle,        Own,     "AdaptiveCci",               false, &ind::builder<ind::AdaptiveCci>},
    {"AdaptiveCycle",              "",               "",         Close,         Factory, "",                          false, &ind::builder<ind::AdaptiveCycle>},
    {"AdaptiveLaguerreFilter",     "",               "U",        Close,         Own,     "AdaptiveLaguerreFilter",    false, &ind::builder<ind::AdaptiveLaguerreFilter>},
    {"AdaptiveRsi",                "",               "U",        Close,         Own,     "AdaptiveRsi",               false, &ind::builder<ind::AdaptiveRsi>},
    {"Adl",                        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Adl>},
    {"AdvanceBlock",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::AdvanceBlock>},
    {"AdvanceDecline",             "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::AdvanceDecline>},
    {"AdvanceDeclineRatio",        "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::AdvanceDeclineRatio>},
    {"Adx",                        "",               "U",        Candle,        Own,     "Adx",                       true,  &ind::builder<ind::AdxIndicator>},
    {"Adxr",                       "",               "U",        Candle,        Own,     "Adxr",                      false, &ind::builder<ind::Adxr>},
    {"Alligator",                  "",               "UUU",      Candle,        Own,     "Alligator",                 true,  &ind::builder<ind::Alligator>},
    {"Alma",                       "",               "UFF",      Close,         Own,     "Alma",                      false, &ind::builder<ind::Alma>},
    {"Alpha",                      "",               "UF",       Pair,          Own,     "Alpha",                     false, &ind::builder<ind::Alpha>},
    {"AmihudIlliquidity",          "",               "U",        Trades,        Shared,  "RealizedVolatility",        false, &ind::builder<ind::AmihudIlliquidity>},
    {"AnchoredRsi",                "",               "",         Close,         Factory, "",                          false, &ind::builder<ind::AnchoredRsi>},
    {"AnchoredVwap",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::AnchoredVwap>},
    {"AndrewsPitchfork",           "",               "U",        Candle,        Own,     "AndrewsPitchfork",          true,  &ind::builder<ind::AndrewsPitchfork>},
    {"Apo",                        "",               "UU",       Close,         Own,     "Apo",                       false, &ind::builder<ind::Apo>},
    {"Aroon",                      "",               "U",        Candle,        Own,     "Aroon",                     true,  &ind::builder<ind::AroonIndicator>},
    {"AroonOscillator",            "",               "U",        Candle,        Own,     "AroonOscillator",           false, &ind::builder<ind::AroonOscillator>},
    {"Atr",                        "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::Atr>},
    {"AtrBands",                   "",               "UF",       Candle,        Factory, "",                          true,  &ind::builder<ind::AtrBands>},
    {"AtrRatchet",                 "",               "UFF",      Candle,        Factory, "",                          true,  &ind::builder<ind::AtrRatchet>},
    {"AtrTrailingStop",            "",               "UF",       Candle,        Factory, "",                          false, &ind::builder<ind::AtrTrailingStop>},
    {"AutoFib",                    "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::AutoFib>},
    {"Autocorrelation",            "",               "UU",       Close,         Own,     "Autocorrelation",           false, &ind::builder<ind::Autocorrelation>},
    {"AutocorrelationPeriodogram", "",               "UU",       Close,         Own,     "AutocorrelationPeriodogram", false, &ind::builder<ind::AutocorrelationPeriodogram>},
    {"AverageDailyRange",          "",               "UI",       Candle,        Own,     "AverageDailyRange",         false, &ind::builder<ind::AverageDailyRange>},
    {"AverageDrawdown",            "",               "U",        Close,         Shared,  "AverageDrawdown",           false, &ind::builder<ind::AverageDrawdown>},
    {"AvgPrice",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::AvgPrice>},
    {"AwesomeOscillator",          "",               "UU",       Candle,        Own,     "AwesomeOscillator",         false, &ind::builder<ind::AwesomeOscillator>},
    {"AwesomeOscillatorHistogram", "",               "UUU",      Candle,        Own,     "AwesomeOscillatorHistogram", false, &ind::builder<ind::AwesomeOscillatorHistogram>},
    {"BalanceOfPower",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::BalanceOfPower>},
    {"BandpassFilter",             "",               "UF",       Close,         Own,     "BandpassFilter",            false, &ind::builder<ind::BandpassFilter>},
    {"Bat",                        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Bat>},
    {"BeltHold",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::BeltHold>},
    {"Beta",                       "",               "U",        Pair,          Own,     "Beta",                      false, &ind::builder<ind::Beta>},
    {"BetaNeutralSpread",          "",               "U",        Pair,          Own,     "BetaNeutralSpread",         false, &ind::builder<ind::BetaNeutralSpread>},
    {"BetterVolume",               "",               "U",        Candle,        Own,     "BetterVolume",              false, &ind::builder<ind::BetterVolume>},
    {"BipowerVariation",           "",               "U",        Close,         Own,     "BipowerVariation",          false, &ind::builder<ind::BipowerVariation>},
    {"BodySizePct",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::BodySizePct>},
    {"Bollinger",                  "BollingerBands", "",         None,          Alias,   "",                          false, nullptr},
    {"BollingerBands",             "",               "UF",       Close,         Own,     "BollingerBands",            true,  &ind::builder<ind::BollingerBandsIndicator>},
    {"BollingerBandwidth",         "",               "UF",       Close,         Shared,  "BollingerBandwidth",        false, &ind::builder<ind::BollingerBandwidth>},
    {"BomarBands",                 "",               "UF",       Close,         Own,     "BomarBands",                true,  &ind::builder<ind::BomarBands>},
    {"BreadthThrust",              "",               "U",        CrossSection,  Own,     "BreadthThrust",             false, &ind::builder<ind::BreadthThrust>},
    {"Breakaway",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Breakaway>},
    {"BullishPercentIndex",        "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::BullishPercentIndex>},
    {"BurkeRatio",                 "",               "U",        Close,         Own,     "BurkeRatio",                false, &ind::builder<ind::BurkeRatio>},
    {"Butterfly",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Butterfly>},
    {"CalendarSpread",             "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::CalendarSpread>},
    {"CalmarRatio",                "",               "U",        Close,         Own,     "CalmarRatio",               false, &ind::builder<ind::CalmarRatio>},
    {"Camarilla",                  "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::Camarilla>},
    {"CandleVolume",               "",               "U",        Candle,        Shared,  "CandleVolume",              true,  &ind::builder<ind::CandleVolume>},
    {"Cci",                        "",               "U",        Candle,        Own,     "Cci",                       false, &ind::builder<ind::Cci>},
    {"CenterOfGravity",            "",               "U",        Close,         Own,     "CenterOfGravity",           false, &ind::builder<ind::CenterOfGravity>},
    {"CentralPivotRange",          "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::CentralPivotRange>},
    {"Cfo",                        "",               "U",        Close,         Own,     "Cfo",                       false, &ind::builder<ind::Cfo>},
    {"ChaikinMoneyFlow",           "",               "U",        Candle,        Own,     "ChaikinMoneyFlow",          false, &ind::builder<ind::ChaikinMoneyFlow>},
    {"ChaikinOscillator",          "",               "UU",       Candle,        Own,     "ChaikinOscillator",         false, &ind::builder<ind::ChaikinOscillator>},
    {"ChaikinVolatility",          "",               "UU",       Candle,        Own,     "ChaikinVolatility",         false, &ind::builder<ind::ChaikinVolatility>},
    {"ChandeKrollStop",            "",               "UFU",      Candle,        Own,     "ChandeKrollStop",           true,  &ind::builder<ind::ChandeKrollStop>},
    {"ChandelierExit",             "",               "UF",       Candle,        Own,     "ChandelierExit",            true,  &ind::builder<ind::ChandelierExit>},
    {"ChoppinessIndex",            "",               "U",        Candle,        Own,     "ChoppinessIndex",           false, &ind::builder<ind::ChoppinessIndex>},
    {"ClassicPivots",              "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::ClassicPivots>},
    {"CloseVsOpen",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::CloseVsOpen>},
    {"ClosingMarubozu",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ClosingMarubozu>},
    {"Cmo",                        "",               "U",        Close,         Own,     "Cmo",                       false, &ind::builder<ind::Cmo>},
    {"CoefficientOfVariation",     "",               "U",        Close,         Shared,  "CoefficientOfVariation",    false, &ind::builder<ind::CoefficientOfVariation>},
    {"Cointegration",              "",               "UU",       Pair,          Own,     "Cointegration",             true,  &ind::builder<ind::Cointegration>},
    {"CommonSenseRatio",           "",               "U",        Close,         Own,     "CommonSenseRatio",          false, &ind::builder<ind::CommonSenseRatio>},
    {"CompositeProfile",           "",               "UUF",      Candle,        Own,     "CompositeProfile",          true,  &ind::builder<ind::CompositeProfile>},
    {"ConcealingBabySwallow",      "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ConcealingBabySwallow>},
    {"ConditionalValueAtRisk",     "",               "UF",       Close,         Own,     "ConditionalValueAtRisk",    false, &ind::builder<ind::ConditionalValueAtRisk>},
    {"ConnorsRsi",                 "",               "UUU",      Close,         Own,     "ConnorsRsi",                false, &ind::builder<ind::ConnorsRsi>},
    {"Coppock",                    "",               "UUU",      Close,         Own,     "Coppock",                   false, &ind::builder<ind::Coppock>},
    {"CorrelationTrendIndicator",  "",               "U",        Close,         Own,     "CorrelationTrendIndicator", false, &ind::builder<ind::CorrelationTrendIndicator>},
    {"Counterattack",              "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Counterattack>},
    {"Crab",                       "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Crab>},
    {"CumulativeVolumeDelta",      "",               "",         Trades,        Factory, "",                          false, &ind::builder<ind::CumulativeVolumeDelta>},
    {"CumulativeVolumeIndex",      "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::CumulativeVolumeIndex>},
    {"CupAndHandle",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::CupAndHandle>},
    {"CyberneticCycle",            "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::CyberneticCycle>},
    {"Cypher",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Cypher>},
    {"Decycler",                   "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::Decycler>},
    {"DecyclerOscillator",         "",               "UU",       Close,         Own,     "DecyclerOscillator",        false, &ind::builder<ind::DecyclerOscillator>},
    {"Dema",                       "",               "U",        Close,         Own,     "Dema",                      false, &ind::builder<ind::Dema>},
    {"DemandIndex",                "",               "U",        Candle,        Own,     "DemandIndex",               false, &ind::builder<ind::DemandIndex>},
    {"DemarkPivots",               "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::DemarkPivots>},
    {"DepthSlope",                 "",               "",         OrderBook,     Factory, "",                          false, &ind::builder<ind::DepthSlope>},
    {"DerivativeOscillator",       "",               "UUUU",     Close,         Own,     "DerivativeOscillator",      false, &ind::builder<ind::DerivativeOscillator>},
    {"DetrendedStdDev",            "",               "U",        Close,         Own,     "DetrendedStdDev",           false, &ind::builder<ind::DetrendedStdDev>},
    {"DisparityIndex",             "",               "U",        Close,         Shared,  "DisparityIndex",            false, &ind::builder<ind::DisparityIndex>},
    {"DistanceSsd",                "",               "U",        Pair,          Own,     "DistanceSsd",               false, &ind::builder<ind::DistanceSsd>},
    {"Doji",                       "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Doji>},
    {"DojiStar",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::DojiStar>},
    {"Donchian",                   "",               "U",        Candle,        Shared,  "MidPrice",                  true,  &ind::builder<ind::Donchian>},
    {"DonchianStop",               "",               "U",        Candle,        Own,     "DonchianStop",              true,  &ind::builder<ind::DonchianStop>},
    {"DoubleBollinger",            "",               "UFF",      Close,         Own,     "DoubleBollinger",           true,  &ind::builder<ind::DoubleBollinger>},
    {"DoubleTopBottom",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::DoubleTopBottom>},
    {"DownsideGapThreeMethods",    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::DownsideGapThreeMethods>},
    {"Dpo",                        "",               "U",        Close,         Own,     "Dpo",                       false, &ind::builder<ind::Dpo>},
    {"DragonflyDoji",              "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::DragonflyDoji>},
    {"DumplingTop",                "",               "U",        Candle,        Own,     "DumplingTop",               false, &ind::builder<ind::DumplingTop>},
    {"Dx",                         "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::Dx>},
    {"DynamicMomentumIndex",       "",               "U",        Close,         Own,     "DynamicMomentumIndex",      false, &ind::builder<ind::DynamicMomentumIndex>},
    {"EaseOfMovement",             "",               "U",        Candle,        Own,     "EaseOfMovement",            false, &ind::builder<ind::EaseOfMovement>},
    {"EffectiveSpread",            "",               "",         TradesBook,    Factory, "",                          false, &ind::builder<ind::EffectiveSpread>},
    {"EhlersStochastic",           "",               "U",        Close,         Own,     "EhlersStochastic",          false, &ind::builder<ind::EhlersStochastic>},
    {"Ehma",                       "",               "U",        Close,         Own,     "Ehma",                      false, &ind::builder<ind::Ehma>},
    {"ElderImpulse",               "",               "UUUU",     Close,         Own,     "ElderImpulse",              false, &ind::builder<ind::ElderImpulse>},
    {"ElderRay",                   "",               "U",        Candle,        Own,     "ElderRay",                  true,  &ind::builder<ind::ElderRay>},
    {"ElderSafeZone",              "",               "UF",       Candle,        Own,     "ElderSafeZone",             true,  &ind::builder<ind::ElderSafeZone>},
    {"Ema",                        "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::Ema>},
    {"EmpiricalModeDecomposition", "",               "UF",       Close,         Own,     "EmpiricalModeDecomposition", false, &ind::builder<ind::EmpiricalModeDecomposition>},
    {"Engulfing",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Engulfing>},
    {"Equivolume",                 "",               "U",        Candle,        Shared,  "CandleVolume",              true,  &ind::builder<ind::Equivolume>},
    {"EstimatedLeverageRatio",     "",               "",         Pair,          Factory, "",                          false, &ind::builder<ind::EstimatedLeverageRatio>},
    {"EvenBetterSinewave",         "",               "UU",       Close,         Own,     "EvenBetterSinewave",        false, &ind::builder<ind::EvenBetterSinewave>},
    {"EveningDojiStar",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::EveningDojiStar>},
    {"Evwma",                      "",               "U",        Candle,        Own,     "Evwma",                     false, &ind::builder<ind::Evwma>},
    {"EwmaVolatility",             "",               "F",        Close,         Factory, "",                          false, &ind::builder<ind::EwmaVolatility, &ind::create_ewma_volatility>},
    {"Expectancy",                 "",               "U",        Close,         Own,     "Expectancy",                false, &ind::builder<ind::Expectancy>},
    {"FallingThreeMethods",        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::FallingThreeMethods>},
    {"Fama",                       "",               "FF",       Close,         Own,     "Fama",                      false, &ind::builder<ind::Fama>},
    {"FibArcs",                    "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibArcs>},
    {"FibChannel",                 "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibChannel>},
    {"FibConfluence",              "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibConfluence>},
    {"FibExtension",               "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibExtension>},
    {"FibFan",                     "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibFan>},
    {"FibProjection",              "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibProjection>},
    {"FibRetracement",             "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibRetracement>},
    {"FibTimeZones",               "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibTimeZones>},
    {"FibonacciPivots",            "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::FibonacciPivots>},
    {"FisherRsi",                  "",               "U",        Close,         Own,     "FisherRsi",                 false, &ind::builder<ind::FisherRsi>},
    {"FisherTransform",            "",               "U",        Close,         Shared,  "FisherTransform",           false, &ind::builder<ind::FisherTransform>},
    {"FlagPennant",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::FlagPennant>},
    {"ForceIndex",                 "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::ForceIndex>},
    {"FractalChaosBands",          "",               "U",        Candle,        Own,     "FractalChaosBands",         true,  &ind::builder<ind::FractalChaosBands>},
    {"Frama",                      "",               "U",        Close,         Own,     "Frama",                     false, &ind::builder<ind::Frama>},
    {"FryPanBottom",               "",               "U",        Candle,        Own,     "FryPanBottom",              false, &ind::builder<ind::FryPanBottom>},
    {"FundingBasis",               "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::FundingBasis>},
    {"FundingImpliedApr",          "",               "F",        Derivatives,   Factory, "",                          false, &ind::builder<ind::FundingImpliedApr>},
    {"FundingRate",                "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::FundingRate>},
    {"FundingRateMean",            "",               "U",        Derivatives,   Shared,  "GainToPainRatio",           false, &ind::builder<ind::FundingRateMean>},
    {"FundingRateZScore",          "",               "U",        Derivatives,   Shared,  "CoefficientOfVariation",    false, &ind::builder<ind::FundingRateZScore>},
    {"GainLossRatio",              "",               "U",        Close,         Shared,  "AverageDrawdown",           false, &ind::builder<ind::GainLossRatio>},
    {"GainToPainRatio",            "",               "U",        Close,         Shared,  "GainToPainRatio",           false, &ind::builder<ind::GainToPainRatio>},
    {"GapSideBySideWhite",         "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::GapSideBySideWhite>},
    {"Garch11",                    "",               "FFF",      Close,         Own,     "Garch11",                   false, &ind::builder<ind::Garch11>},
    {"GarmanKlassVolatility",      "",               "UU",       Candle,        Shared,  "GarmanKlassVolatility",     false, &ind::builder<ind::GarmanKlassVolatility>},
    {"Gartley",                    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Gartley>},
    {"GatorOscillator",            "",               "UUU",      Candle,        Own,     "GatorOscillator",           true,  &ind::builder<ind::GatorOscillator>},
    {"GeneralizedDema",            "",               "UF",       Close,         Factory, "",                          false, &ind::builder<ind::GeneralizedDema, &ind::create_generalized_dema>},
    {"GeometricMa",                "",               "U",        Close,         Shared,  "GainToPainRatio",           false, &ind::builder<ind::GeometricMa>},
    {"GoldenPocket",               "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::GoldenPocket>},
    {"GrangerCausality",           "",               "UU",       Pair,          Own,     "GrangerCausality",          false, &ind::builder<ind::GrangerCausality>},
    {"GravestoneDoji",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::GravestoneDoji>},
    {"Hammer",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Hammer>},
    {"HangingMan",                 "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::HangingMan>},
    {"Harami",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Harami>},
    {"HaramiCross",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::HaramiCross>},
    {"HasbrouckInformationShare",  "",               "U",        Pair,          Own,     "HasbrouckInformationShare", false, &ind::builder<ind::HasbrouckInformationShare>},
    {"HeadAndShoulders",           "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::HeadAndShoulders>},
    {"HeikinAshi",                 "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::HeikinAshi>},
    {"HeikinAshiOscillator",       "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::HeikinAshiOscillator>},
    {"HiLoActivator",              "",               "U",        Candle,        Own,     "HiLoActivator",             false, &ind::builder<ind::HiLoActivator>},
    {"HighLowIndex",               "",               "U",        CrossSection,  Own,     "HighLowIndex",              false, &ind::builder<ind::HighLowIndex>},
    {"HighLowRange",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::HighLowRange>},
    {"HighLowVolumeNodes",         "",               "UU",       Candle,        Own,     "HighLowVolumeNodes",        true,  &ind::builder<ind::HighLowVolumeNodes>},
    {"HighWave",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::HighWave>},
    {"HighpassFilter",             "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::HighpassFilter>},
    {"Hikkake",                    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Hikkake>},
    {"HikkakeModified",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::HikkakeModified>},
    {"HilbertDominantCycle",       "",               "",         Close,         Factory, "",                          false, &ind::builder<ind::HilbertDominantCycle>},
    {"HistoricalVolatility",       "",               "UU",       Close,         Own,     "HistoricalVolatility",      false, &ind::builder<ind::HistoricalVolatility>},
    {"Hma",                        "",               "U",        Close,         Own,     "Hma",                       false, &ind::builder<ind::Hma>},
    {"HoltWinters",                "",               "FF",       Close,         Factory, "",                          false, &ind::builder<ind::HoltWinters>},
    {"HomingPigeon",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::HomingPigeon>},
    {"HtDcPhase",                  "",               "",         Close,         Factory, "",                          false, &ind::builder<ind::HtDcPhase>},
    {"HtPhasor",                   "",               "",         Close,         Factory, "",                          true,  &ind::builder<ind::HtPhasor>},
    {"HtTrendMode",                "",               "",         Close,         Factory, "",                          false, &ind::builder<ind::HtTrendMode>},
    {"HurstChannel",               "",               "UF",       Candle,        Own,     "HurstChannel",              true,  &ind::builder<ind::HurstChannel>},
    {"HurstExponent",              "",               "UU",       Close,         Own,     "HurstExponent",             false, &ind::builder<ind::HurstExponent>},
    {"IdenticalThreeCrows",        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::IdenticalThreeCrows>},
    {"InNeck",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::InNeck>},
    {"Inertia",                    "",               "UU",       Candle,        Own,     "Inertia",                   false, &ind::builder<ind::Inertia>},
    {"InformationRatio",           "",               "U",        Pair,          Own,     "InformationRatio",          false, &ind::builder<ind::InformationRatio>},
    {"InitialBalance",             "",               "U",        Candle,        Factory, "",                          true,  &ind::builder<ind::InitialBalance>},
    {"InstantaneousTrendline",     "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::InstantaneousTrendline>},
    {"IntradayIntensity",          "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::IntradayIntensity>},
    {"IntradayMomentumIndex",      "",               "U",        Candle,        Shared,  "IntradayMomentumIndex",     false, &ind::builder<ind::IntradayMomentumIndex>},
    {"InverseFisherTransform",     "",               "F",        Close,         Factory, "",                          false, &ind::builder<ind::InverseFisherTransform>},
    {"InvertedHammer",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::InvertedHammer>},
    {"JarqueBera",                 "",               "U",        Close,         Own,     "JarqueBera",                false, &ind::builder<ind::JarqueBera>},
    {"Jma",                        "",               "UFW",      Close,         Own,     "Jma",                       false, &ind::builder<ind::Jma>},
    {"JumpIndicator",              "",               "UF",       Close,         Own,     "JumpIndicator",             false, &ind::builder<ind::JumpIndicator>},
    {"KRatio",                     "",               "U",        Close,         Own,     "KRatio",                    false, &ind::builder<ind::KRatio>},
    {"KalmanHedgeRatio",           "",               "FF",       Pair,          Factory, "",                          true,  &ind::builder<ind::KalmanHedgeRatio>},
    {"Kama",                       "",               "UUU",      Close,         Own,     "Kama",                      false, &ind::builder<ind::Kama>},
    {"KaseDevStop",                "",               "UF",       Candle,        Own,     "KaseDevStop",               true,  &ind::builder<ind::KaseDevStop>},
    {"KasePermissionStochastic",   "",               "UU",       Candle,        Own,     "KasePermissionStochastic",  true,  &ind::builder<ind::KasePermissionStochastic>},
    {"KellyCriterion",             "",               "U",        Close,         Shared,  "AverageDrawdown",           false, &ind::builder<ind::KellyCriterion>},
    {"Keltner",                    "",               "UUF",      Candle,        Own,     "Keltner",                   true,  &ind::builder<ind::Keltner>},
    {"KendallTau",                 "",               "U",        Pair,          Own,     "KendallTau",                false, &ind::builder<ind::KendallTau>},
    {"Kicking",                    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Kicking>},
    {"KickingByLength",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::KickingByLength>},
    {"Kst",                        "",               "UUUUUUUUU", Close,         Own,     "Kst",                       true,  &ind::builder<ind::Kst>},
    {"Kurtosis",                   "",               "U",        Close,         Own,     "Kurtosis",                  false, &ind::builder<ind::Kurtosis>},
    {"Kvo",                        "",               "UU",       Candle,        Own,     "Kvo",                       false, &ind::builder<ind::Kvo>},
    {"KylesLambda",                "",               "U",        TradesBook,    Own,     "KylesLambda",               false, &ind::builder<ind::KylesLambda>},
    {"LadderBottom",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::LadderBottom>},
    {"LaguerreRsi",                "",               "F",        Close,         Factory, "",                          false, &ind::builder<ind::LaguerreRsi>},
    {"LeadLagCrossCorrelation",    "",               "UU",       Pair,          Own,     "LeadLagCrossCorrelation",   true,  &ind::builder<ind::LeadLagCrossCorrelation>},
    {"LinRegAngle",                "",               "U",        Close,         Own,     "LinRegAngle",               false, &ind::builder<ind::LinRegAngle>},
    {"LinRegChannel",              "",               "UF",       Close,         Own,     "LinRegChannel",             true,  &ind::builder<ind::LinRegChannel>},
    {"LinRegIntercept",            "",               "U",        Close,         Own,     "LinRegIntercept",           false, &ind::builder<ind::LinRegIntercept>},
    {"LinRegSlope",                "",               "U",        Close,         Own,     "LinRegSlope",               false, &ind::builder<ind::LinRegSlope>},
    {"LinearRegression",           "",               "U",        Close,         Own,     "LinearRegression",          false, &ind::builder<ind::LinearRegression>},
    {"LiquidationFeatures",        "",               "",         Derivatives,   Factory, "",                          true,  &ind::builder<ind::LiquidationFeatures>},
    {"LogReturn",                  "",               "U",        Close,         Shared,  "LogReturn",                 false, &ind::builder<ind::LogReturn>},
    {"LongLeggedDoji",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::LongLeggedDoji>},
    {"LongLine",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::LongLine>},
    {"LongShortRatio",             "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::LongShortRatio>},
    {"M2Measure",                  "",               "UFF",      Close,         Own,     "M2Measure",                 false, &ind::builder<ind::M2Measure>},
    {"MaEnvelope",                 "",               "UF",       Close,         Own,     "MaEnvelope",                true,  &ind::builder<ind::MaEnvelope>},
    {"Macd",                       "MacdIndicator",  "",         None,          Alias,   "",                          false, nullptr},
    {"MacdFix",                    "",               "U",        Close,         Factory, "",                          true,  &ind::builder<ind::MacdIndicator, &ind::MacdIndicator::create_fix>},
    {"MacdHistogram",              "",               "UUU",      Close,         Own,     "MacdHistogram",             false, &ind::builder<ind::MacdHistogram>},
    {"MacdIndicator",              "",               "UUU",      Close,         Own,     "MacdIndicator",             true,  &ind::builder<ind::MacdIndicator>},
    {"Mama",                       "",               "FF",       Close,         Own,     "Mama",                      true,  &ind::builder<ind::MamaIndicator>},
    {"MarketFacilitationIndex",    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::MarketFacilitationIndex>},
    {"MartinRatio",                "",               "U",        Close,         Own,     "MartinRatio",               false, &ind::builder<ind::MartinRatio>},
    {"Marubozu",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Marubozu>},
    {"MassIndex",                  "",               "UU",       Candle,        Own,     "MassIndex",                 false, &ind::builder<ind::MassIndex>},
    {"MatHold",                    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::MatHold>},
    {"MatchingLow",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::MatchingLow>},
    {"MaxDrawdown",                "",               "U",        Close,         Own,     "MaxDrawdown",               false, &ind::builder<ind::MaxDrawdown>},
    {"McClellanOscillator",        "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::McClellanOscillator>},
    {"McClellanSummationIndex",    "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::McClellanSummationIndex>},
    {"McGinleyDynamic",            "",               "U",        Close,         Shared,  "FisherTransform",           false, &ind::builder<ind::McGinleyDynamic>},
    {"MedianAbsoluteDeviation",    "",               "U",        Close,         Own,     "MedianAbsoluteDeviation",   false, &ind::builder<ind::MedianAbsoluteDeviation>},
    {"MedianChannel",              "",               "UF",       Close,         Own,     "MedianChannel",             true,  &ind::builder<ind::MedianChannel>},
    {"MedianMa",                   "",               "U",        Close,         Own,     "MedianMa",                  false, &ind::builder<ind::MedianMa>},
    {"MedianPrice",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::MedianPrice>},
    {"Mfi",                        "",               "U",        Candle,        Own,     "Mfi",                       false, &ind::builder<ind::Mfi>},
    {"Microprice",                 "",               "",         OrderBook,     Factory, "",                          false, &ind::builder<ind::Microprice>},
    {"MidPoint",                   "",               "U",        Close,         Shared,  "AverageDrawdown",           false, &ind::builder<ind::MidPoint>},
    {"MidPrice",                   "",               "U",        Candle,        Shared,  "MidPrice",                  false, &ind::builder<ind::MidPrice>},
    {"MinusDi",                    "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::MinusDi>},
    {"MinusDm",                    "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::MinusDm>},
    {"ModifiedMaStop",             "",               "U",        Candle,        Own,     "ModifiedMaStop",            true,  &ind::builder<ind::ModifiedMaStop>},
    {"Mom",                        "",               "U",        Close,         Shared,  "LogReturn",                 false, &ind::builder<ind::Mom>},
    {"MorningDojiStar",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::MorningDojiStar>},
    {"MorningEveningStar",         "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::MorningEveningStar>},
    {"MurreyMathLines",            "",               "U",        Candle,        Own,     "MurreyMathLines",           true,  &ind::builder<ind::MurreyMathLines>},
    {"NakedPoc",                   "",               "UU",       Candle,        Own,     "NakedPoc",                  false, &ind::builder<ind::NakedPoc>},
    {"Natr",                       "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::Natr>},
    {"NewHighsNewLows",            "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::NewHighsNewLows>},
    {"NewPriceLines",              "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::NewPriceLines>},
    {"Nrtr",                       "",               "F",        Candle,        Factory, "",                          true,  &ind::builder<ind::Nrtr>},
    {"Nvi",                        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Nvi>},
    {"OIPriceDivergence",          "",               "U",        Derivatives,   Own,     "OIPriceDivergence",         false, &ind::builder<ind::OIPriceDivergence>},
    {"OIWeighted",                 "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::OIWeighted>},
    {"Obv",                        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Obv>},
    {"OiToVolumeRatio",            "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::OiToVolumeRatio>},
    {"OmegaRatio",                 "",               "UF",       Close,         Own,     "OmegaRatio",                false, &ind::builder<ind::OmegaRatio>},
    {"OnNeck",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::OnNeck>},
    {"OpenInterestDelta",          "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::OpenInterestDelta>},
    {"OpenInterestMomentum",       "",               "U",        Derivatives,   Shared,  "LogReturn",                 false, &ind::builder<ind::OpenInterestMomentum>},
    {"OpeningMarubozu",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::OpeningMarubozu>},
    {"OpeningRange",               "",               "U",        Candle,        Factory, "",                          true,  &ind::builder<ind::OpeningRange>},
    {"OrderBookImbalanceFull",     "",               "",         OrderBook,     Factory, "",                          false, &ind::builder<ind::OrderBookImbalanceFull>},
    {"OrderBookImbalanceTop1",     "",               "",         OrderBook,     Factory, "",                          false, &ind::builder<ind::OrderBookImbalanceTop1>},
    {"OrderBookImbalanceTopN",     "",               "U",        OrderBook,     Factory, "",                          false, &ind::builder<ind::OrderBookImbalanceTopN>},
    {"OrderFlowImbalance",         "",               "U",        OrderBook,     Own,     "OrderFlowImbalance",        false, &ind::builder<ind::OrderFlowImbalance>},
    {"OuHalfLife",                 "",               "U",        Pair,          Own,     "OuHalfLife",                false, &ind::builder<ind::OuHalfLife>},
    {"OvernightGap",               "",               "I",        Candle,        Factory, "",                          false, &ind::builder<ind::OvernightGap>},
    {"OvernightIntradayReturn",    "",               "I",        Candle,        Factory, "",                          true,  &ind::builder<ind::OvernightIntradayReturn>},
    {"PainIndex",                  "",               "U",        Close,         Shared,  "AverageDrawdown",           false, &ind::builder<ind::PainIndex>},
    {"PairSpreadZScore",           "",               "UU",       Pair,          Own,     "PairSpreadZScore",          false, &ind::builder<ind::PairSpreadZScore>},
    {"PairwiseBeta",               "",               "U",        Pair,          Own,     "PairwiseBeta",              false, &ind::builder<ind::PairwiseBeta>},
    {"ParkinsonVolatility",        "",               "UU",       Candle,        Shared,  "GarmanKlassVolatility",     false, &ind::builder<ind::ParkinsonVolatility>},
    {"PearsonCorrelation",         "",               "U",        Pair,          Own,     "PearsonCorrelation",        false, &ind::builder<ind::PearsonCorrelation>},
    {"PercentAboveMa",             "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::PercentAboveMa>},
    {"PercentB",                   "",               "UF",       Close,         Shared,  "BollingerBandwidth",        false, &ind::builder<ind::PercentB>},
    {"PercentageTrailingStop",     "",               "F",        Close,         Factory, "",                          false, &ind::builder<ind::PercentageTrailingStop>},
    {"PerpetualPremiumIndex",      "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::PerpetualPremiumIndex>},
    {"Pgo",                        "",               "U",        Candle,        Own,     "Pgo",                       false, &ind::builder<ind::Pgo>},
    {"PiercingDarkCloud",          "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::PiercingDarkCloud>},
    {"Pin",                        "",               "U",        Trades,        Own,     "Pin",                       false, &ind::builder<ind::Pin>},
    {"PivotReversal",              "",               "UU",       Candle,        Own,     "PivotReversal",             false, &ind::builder<ind::PivotReversal>},
    {"PlusDi",                     "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::PlusDi>},
    {"PlusDm",                     "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::PlusDm>},
    {"Pmo",                        "",               "UU",       Close,         Own,     "Pmo",                       false, &ind::builder<ind::Pmo>},
    {"PolarizedFractalEfficiency", "",               "UU",       Close,         Own,     "PolarizedFractalEfficiency", false, &ind::builder<ind::PolarizedFractalEfficiency>},
    {"Ppo",                        "",               "UU",       Close,         Own,     "Ppo",                       false, &ind::builder<ind::Ppo>},
    {"PpoHistogram",               "",               "UUU",      Close,         Own,     "PpoHistogram",              false, &ind::builder<ind::PpoHistogram>},
    {"ProfileShape",               "",               "UU",       Candle,        Own,     "ProfileShape",              false, &ind::builder<ind::ProfileShape>},
    {"ProfitFactor",               "",               "U",        Close,         Shared,  "AverageDrawdown",           false, &ind::builder<ind::ProfitFactor>},
    {"ProjectionBands",            "",               "U",        Candle,        Own,     "ProjectionBands",           true,  &ind::builder<ind::ProjectionBandsIndicator>},
    {"ProjectionOscillator",       "",               "U",        Candle,        Own,     "ProjectionOscillator",      false, &ind::builder<ind::ProjectionOscillator>},
    {"Psar",                       "",               "FFF",      Candle,        Factory, "",                          false, &ind::builder<ind::Psar>},
    {"Pvi",                        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Pvi>},
    {"Qqe",                        "",               "UUF",      Close,         Own,     "Qqe",                       true,  &ind::builder<ind::Qqe>},
    {"Qstick",                     "",               "U",        Candle,        Shared,  "DisparityIndex",            false, &ind::builder<ind::Qstick>},
    {"QuartileBands",              "",               "U",        Close,         Shared,  "RollingIqr",                true,  &ind::builder<ind::QuartileBands>},
    {"QuotedSpread",               "",               "",         OrderBook,     Factory, "",                          false, &ind::builder<ind::QuotedSpread>},
    {"RSquared",                   "",               "U",        Close,         Own,     "RSquared",                  false, &ind::builder<ind::RSquared>},
    {"RealizedSpread",             "",               "U",        TradesBook,    Own,     "RealizedSpread",            false, &ind::builder<ind::RealizedSpread>},
    {"RealizedVolatility",         "",               "U",        Close,         Shared,  "RealizedVolatility",        false, &ind::builder<ind::RealizedVolatility>},
    {"RecoveryFactor",             "",               "",         Close,         Factory, "",                          false, &ind::builder<ind::RecoveryFactor>},
    {"RectangleRange",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::RectangleRange>},
    {"Reflex",                     "",               "U",        Close,         Shared,  "Reflex",                    false, &ind::builder<ind::Reflex>},
    {"RegimeLabel",                "",               "UU",       Close,         Own,     "RegimeLabel",               false, &ind::builder<ind::RegimeLabel>},
    {"RelativeStrengthAB",         "",               "UU",       Pair,          Own,     "RelativeStrengthAB",        true,  &ind::builder<ind::RelativeStrengthAB>},
    {"RenkoTrailingStop",          "",               "F",        Close,         Factory, "",                          false, &ind::builder<ind::RenkoTrailingStop>},
    {"RickshawMan",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::RickshawMan>},
    {"RisingThreeMethods",         "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::RisingThreeMethods>},
    {"Rmi",                        "",               "UU",       Close,         Own,     "Rmi",                       false, &ind::builder<ind::Rmi>},
    {"Roc",                        "",               "U",        Close,         Shared,  "LogReturn",                 false, &ind::builder<ind::Roc>},
    {"Rocp",                       "",               "U",        Close,         Shared,  "LogReturn",                 false, &ind::builder<ind::Rocp>},
    {"Rocr",                       "",               "U",        Close,         Shared,  "LogReturn",                 false, &ind::builder<ind::Rocr>},
    {"Rocr100",                    "",               "U",        Close,         Shared,  "LogReturn",                 false, &ind::builder<ind::Rocr100>},
    {"RogersSatchellVolatility",   "",               "UU",       Candle,        Shared,  "GarmanKlassVolatility",     false, &ind::builder<ind::RogersSatchellVolatility>},
    {"RollMeasure",                "",               "U",        Trades,        Own,     "RollMeasure",               false, &ind::builder<ind::RollMeasure>},
    {"RollingCorrelation",         "",               "U",        Pair,          Own,     "RollingCorrelation",        false, &ind::builder<ind::RollingCorrelation>},
    {"RollingCovariance",          "",               "U",        Pair,          Own,     "RollingCovariance",         false, &ind::builder<ind::RollingCovariance>},
    {"RollingIqr",                 "",               "U",        Close,         Shared,  "RollingIqr",                false, &ind::builder<ind::RollingIqr>},
    {"RollingMinMaxScaler",        "",               "U",        Close,         Own,     "RollingMinMaxScaler",       false, &ind::builder<ind::RollingMinMaxScaler>},
    {"RollingPercentileRank",      "",               "U",        Close,         Shared,  "AverageDrawdown",           false, &ind::builder<ind::RollingPercentileRank>},
    {"RollingQuantile",            "",               "UF",       Close,         Own,     "RollingQuantile",           false, &ind::builder<ind::RollingQuantile>},
    {"RollingVwap",                "",               "U",        Candle,        Own,     "RollingVwap",               false, &ind::builder<ind::RollingVwap>},
    {"RoofingFilter",              "",               "UU",       Close,         Own,     "RoofingFilter",             false, &ind::builder<ind::RoofingFilter>},
    {"Rsi",                        "",               "U",        Close,         Own,     "Rsi",                       false, &ind::builder<ind::Rsi>},
    {"Rsx",                        "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::Rsx>},
    {"Rvi",                        "",               "U",        Candle,        Own,     "Rvi",                       false, &ind::builder<ind::Rvi>},
    {"RviVolatility",              "",               "U",        Close,         Own,     "RviVolatility",             false, &ind::builder<ind::RviVolatilityIndicator>},
    {"Rwi",                        "",               "U",        Candle,        Own,     "Rwi",                       true,  &ind::builder<ind::Rwi>},
    {"SampleEntropy",              "",               "UUF",      Close,         Own,     "SampleEntropy",             false, &ind::builder<ind::SampleEntropy>},
    {"SarExt",                     "",               "FFFFFFFF", Candle,        Own,     "SarExt",                    false, &ind::builder<ind::SarExt>},
    {"SeasonalZScore",             "",               "I",        Candle,        Factory, "",                          false, &ind::builder<ind::SeasonalZScore>},
    {"SeparatingLines",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::SeparatingLines>},
    {"SessionHighLow",             "",               "I",        Candle,        Factory, "",                          true,  &ind::builder<ind::SessionHighLow>},
    {"SessionRange",               "",               "I",        Candle,        Factory, "",                          true,  &ind::builder<ind::SessionRange>},
    {"SessionVwap",                "",               "I",        Candle,        Factory, "",                          false, &ind::builder<ind::SessionVwap>},
    {"ShannonEntropy",             "",               "UU",       Close,         Own,     "ShannonEntropy",            false, &ind::builder<ind::ShannonEntropy>},
    {"Shark",                      "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Shark>},
    {"SharpeRatio",                "",               "UF",       Close,         Own,     "SharpeRatio",               false, &ind::builder<ind::SharpeRatio>},
    {"ShootingStar",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ShootingStar>},
    {"ShortLine",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ShortLine>},
    {"SignedVolume",               "",               "",         Trades,        Factory, "",                          false, &ind::builder<ind::SignedVolume>},
    {"SineWave",                   "",               "",         Close,         Factory, "",                          false, &ind::builder<ind::SineWave>},
    {"SineWeightedMa",             "",               "U",        Close,         Own,     "SineWeightedMa",            false, &ind::builder<ind::SineWeightedMa>},
    {"SinglePrints",               "",               "UU",       Candle,        Own,     "SinglePrints",              false, &ind::builder<ind::SinglePrints>},
    {"Skewness",                   "",               "U",        Close,         Own,     "Skewness",                  false, &ind::builder<ind::Skewness>},
    {"Sma",                        "",               "U",        Close,         Own,     "Sma",                       false, &ind::builder<ind::Sma>},
    {"Smi",                        "",               "UUU",      Candle,        Own,     "Smi",                       false, &ind::builder<ind::Smi>},
    {"Smma",                       "",               "U",        Close,         Shared,  "FisherTransform",           false, &ind::builder<ind::Smma>},
    {"SmoothedHeikinAshi",         "",               "U",        Candle,        Factory, "",                          true,  &ind::builder<ind::SmoothedHeikinAshi>},
    {"SortinoRatio",               "",               "UF",       Close,         Own,     "SortinoRatio",              false, &ind::builder<ind::SortinoRatio>},
    {"SpearmanCorrelation",        "",               "U",        Pair,          Own,     "SpearmanCorrelation",       false, &ind::builder<ind::SpearmanCorrelation>},
    {"SpinningTop",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::SpinningTop>},
    {"SpreadAr1Coefficient",       "",               "U",        Pair,          Own,     "SpreadAr1Coefficient",      false, &ind::builder<ind::SpreadAr1Coefficient>},
    {"SpreadBollingerBands",       "",               "UF",       Pair,          Own,     "SpreadBollingerBands",      true,  &ind::builder<ind::SpreadBollingerBands>},
    {"SpreadHurst",                "",               "U",        Pair,          Own,     "SpreadHurst",               false, &ind::builder<ind::SpreadHurst>},
    {"StalledPattern",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::StalledPattern>},
    {"StandardError",              "",               "U",        Close,         Own,     "StandardError",             false, &ind::builder<ind::StandardError>},
    {"StandardErrorBands",         "",               "UF",       Close,         Own,     "StandardErrorBands",        true,  &ind::builder<ind::StandardErrorBands>},
    {"StarcBands",                 "",               "UUF",      Candle,        Own,     "StarcBands",                true,  &ind::builder<ind::StarcBands>},
    {"Stc",                        "",               "UUUF",     Close,         Own,     "Stc",                       false, &ind::builder<ind::Stc>},
    {"StdDev",                     "",               "U",        Close,         Own,     "StdDev",                    false, &ind::builder<ind::StdDev>},
    {"StepTrailingStop",           "",               "F",        Close,         Factory, "",                          false, &ind::builder<ind::StepTrailingStop>},
    {"SterlingRatio",              "",               "U",        Close,         Own,     "SterlingRatio",             false, &ind::builder<ind::SterlingRatio>},
    {"StickSandwich",              "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::StickSandwich>},
    {"StochRsi",                   "",               "UU",       Close,         Own,     "StochRsi",                  false, &ind::builder<ind::StochRsi>},
    {"Stochastic",                 "",               "UU",       Candle,        Own,     "Stochastic",                true,  &ind::builder<ind::Stochastic>},
    {"StochasticCci",              "",               "U",        Candle,        Own,     "StochasticCci",             false, &ind::builder<ind::StochasticCci>},
    {"SuperSmoother",              "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::SuperSmoother>},
    {"SuperTrend",                 "",               "UF",       Candle,        Factory, "",                          true,  &ind::builder<ind::SuperTrend>},
    {"T3",                         "",               "UF",       Close,         Own,     "T3",                        false, &ind::builder<ind::T3>},
    {"TailRatio",                  "",               "U",        Close,         Own,     "TailRatio",                 false, &ind::builder<ind::TailRatio>},
    {"TakerBuySellRatio",          "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::TakerBuySellRatio>},
    {"Takuri",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Takuri>},
    {"TasukiGap",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TasukiGap>},
    {"TdCamouflage",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TdCamouflage>},
    {"TdClop",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TdClop>},
    {"TdClopwin",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TdClopwin>},
    {"TdCombo",                    "",               "UUUU",     Candle,        Own,     "TdCombo",                   false, &ind::builder<ind::TdCombo>},
    {"TdCountdown",                "",               "UUUU",     Candle,        Shared,  "TdCountdown",               false, &ind::builder<ind::TdCountdown>},
    {"TdDWave",                    "",               "U",        Candle,        Own,     "TdDWave",                   false, &ind::builder<ind::TdDWave>},
    {"TdDeMarker",                 "",               "U",        Candle,        Own,     "TdDeMarker",                false, &ind::builder<ind::TdDeMarker>},
    {"TdDifferential",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TdDifferential>},
    {"TdLines",                    "",               "UU",       Candle,        Own,     "TdLines",                   true,  &ind::builder<ind::TdLines>},
    {"TdMovingAverage",            "",               "UU",       Candle,        Own,     "TdMovingAverage",           true,  &ind::builder<ind::TdMovingAverage>},
    {"TdOpen",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TdOpen>},
    {"TdPressure",                 "",               "U",        Candle,        Own,     "TdPressure",                false, &ind::builder<ind::TdPressure>},
    {"TdPropulsion",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TdPropulsion>},
    {"TdRangeProjection",          "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::TdRangeProjection>},
    {"TdRei",                      "",               "U",        Candle,        Own,     "TdRei",                     false, &ind::builder<ind::TdRei>},
    {"TdRiskLevel",                "",               "UU",       Candle,        Own,     "TdRiskLevel",               true,  &ind::builder<ind::TdRiskLevel>},
    {"TdSequential",               "",               "UUUU",     Candle,        Shared,  "TdCountdown",               true,  &ind::builder<ind::TdSequential>},
    {"TdSetup",                    "",               "UU",       Candle,        Own,     "TdSetup",                   false, &ind::builder<ind::TdSetup>},
    {"TdTrap",                     "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TdTrap>},
    {"Tema",                       "",               "U",        Close,         Own,     "Tema",                      false, &ind::builder<ind::Tema>},
    {"TermStructureBasis",         "",               "",         Derivatives,   Factory, "",                          false, &ind::builder<ind::TermStructureBasis>},
    {"ThreeDrives",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ThreeDrives>},
    {"ThreeInside",                "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ThreeInside>},
    {"ThreeLineBreak",             "",               "U",        Candle,        Own,     "ThreeLineBreak",            false, &ind::builder<ind::ThreeLineBreak>},
    {"ThreeLineStrike",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ThreeLineStrike>},
    {"ThreeOutside",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ThreeOutside>},
    {"ThreeSoldiersOrCrows",       "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ThreeSoldiersOrCrows>},
    {"ThreeStarsInSouth",          "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::ThreeStarsInSouth>},
    {"Thrusting",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Thrusting>},
    {"TickIndex",                  "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::TickIndex>},
    {"Tii",                        "",               "UU",       Close,         Own,     "Tii",                       false, &ind::builder<ind::Tii>},
    {"TimeBasedStop",              "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::TimeBasedStop>},
    {"TowerTopBottom",             "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TowerTopBottom>},
    {"TpoProfile",                 "",               "UU",       Candle,        Shared,  "TpoProfile",                true,  &ind::builder<ind::TpoProfile>},
    {"TradeImbalance",             "",               "U",        Trades,        Shared,  "IntradayMomentumIndex",     false, &ind::builder<ind::TradeImbalance>},
    {"TradeSignAutocorrelation",   "",               "U",        Trades,        Own,     "TradeSignAutocorrelation",  false, &ind::builder<ind::TradeSignAutocorrelation>},
    {"TradeVolumeIndex",           "",               "F",        Candle,        Factory, "",                          false, &ind::builder<ind::TradeVolumeIndex>},
    {"TrendLabel",                 "",               "U",        Close,         Own,     "TrendLabel",                false, &ind::builder<ind::TrendLabel>},
    {"TrendStrengthIndex",         "",               "U",        Close,         Own,     "TrendStrengthIndex",        false, &ind::builder<ind::TrendStrengthIndex>},
    {"Trendflex",                  "",               "U",        Close,         Shared,  "Reflex",                    false, &ind::builder<ind::Trendflex>},
    {"TreynorRatio",               "",               "UF",       Pair,          Own,     "TreynorRatio",              false, &ind::builder<ind::TreynorRatio>},
    {"Triangle",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Triangle>},
    {"Trima",                      "",               "U",        Close,         Own,     "Trima",                     false, &ind::builder<ind::Trima>},
    {"Trin",                       "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::Trin>},
    {"TripleTopBottom",            "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TripleTopBottom>},
    {"Tristar",                    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Tristar>},
    {"Trix",                       "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::Trix>},
    {"TrueRange",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TrueRange>},
    {"Tsf",                        "",               "U",        Close,         Own,     "Tsf",                       false, &ind::builder<ind::Tsf>},
    {"TsfOscillator",              "",               "U",        Close,         Own,     "TsfOscillator",             false, &ind::builder<ind::TsfOscillator>},
    {"Tsi",                        "",               "UU",       Close,         Factory, "",                          false, &ind::builder<ind::Tsi>},
    {"Tsv",                        "",               "U",        Candle,        Shared,  "FisherTransform",           false, &ind::builder<ind::Tsv>},
    {"TtmSqueeze",                 "",               "UFF",      Candle,        Own,     "TtmSqueeze",                true,  &ind::builder<ind::TtmSqueeze>},
    {"TtmTrend",                   "",               "U",        Candle,        Shared,  "DisparityIndex",            false, &ind::builder<ind::TtmTrend>},
    {"TurnOfMonth",                "",               "WWI",      Candle,        Factory, "",                          false, &ind::builder<ind::TurnOfMonth>},
    {"Tweezer",                    "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Tweezer>},
    {"TwiggsMoneyFlow",            "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::TwiggsMoneyFlow>},
    {"TwoCrows",                   "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TwoCrows>},
    {"TypicalPrice",               "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::TypicalPrice>},
    {"UlcerIndex",                 "",               "U",        Close,         Own,     "UlcerIndex",                false, &ind::builder<ind::UlcerIndex>},
    {"UltimateOscillator",         "",               "UUU",      Candle,        Own,     "UltimateOscillator",        false, &ind::builder<ind::UltimateOscillator>},
    {"UniqueThreeRiver",           "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::UniqueThreeRiver>},
    {"UniversalOscillator",        "",               "U",        Close,         Factory, "",                          false, &ind::builder<ind::UniversalOscillator>},
    {"UpDownVolumeRatio",          "",               "",         CrossSection,  Factory, "",                          false, &ind::builder<ind::UpDownVolumeRatio>},
    {"UpsideGapThreeMethods",      "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::UpsideGapThreeMethods>},
    {"UpsideGapTwoCrows",          "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::UpsideGapTwoCrows>},
    {"UpsidePotentialRatio",       "",               "UF",       Close,         Own,     "UpsidePotentialRatio",      false, &ind::builder<ind::UpsidePotentialRatio>},
    {"ValueArea",                  "",               "UUF",      Candle,        Own,     "ValueArea",                 true,  &ind::builder<ind::ValueArea>},
    {"ValueAtRisk",                "",               "UF",       Close,         Own,     "ValueAtRisk",               false, &ind::builder<ind::ValueAtRisk>},
    {"Variance",                   "",               "U",        Close,         Shared,  "CoefficientOfVariation",    false, &ind::builder<ind::Variance>},
    {"VarianceRatio",              "",               "UU",       Pair,          Own,     "VarianceRatio",             false, &ind::builder<ind::VarianceRatio>},
    {"VerticalHorizontalFilter",   "",               "U",        Close,         Own,     "VerticalHorizontalFilter",  false, &ind::builder<ind::VerticalHorizontalFilter>},
    {"Vidya",                      "",               "UU",       Close,         Own,     "Vidya",                     false, &ind::builder<ind::Vidya>},
    {"VolatilityCone",             "",               "UU",       Candle,        Own,     "VolatilityCone",            true,  &ind::builder<ind::VolatilityCone>},
    {"VolatilityOfVolatility",     "",               "UU",       Close,         Own,     "VolatilityOfVolatility",    false, &ind::builder<ind::VolatilityOfVolatility>},
    {"VolatilityRatio",            "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::VolatilityRatio>},
    {"VoltyStop",                  "",               "UF",       Candle,        Factory, "",                          false, &ind::builder<ind::VoltyStop>},
    {"VolumeOscillator",           "",               "UU",       Candle,        Own,     "VolumeOscillator",          false, &ind::builder<ind::VolumeOscillator>},
    {"VolumePriceTrend",           "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::VolumePriceTrend>},
    {"VolumeProfile",              "",               "UU",       Candle,        Shared,  "TpoProfile",                true,  &ind::builder<ind::TpoProfile>},
    {"VolumeRsi",                  "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::VolumeRsi>},
    {"VolumeWeightedMacd",         "",               "UUU",      Candle,        Own,     "VolumeWeightedMacd",        true,  &ind::builder<ind::VolumeWeightedMacd>},
    {"VolumeWeightedSr",           "",               "U",        Candle,        Own,     "VolumeWeightedSr",          true,  &ind::builder<ind::VolumeWeightedSr>},
    {"Vortex",                     "",               "U",        Candle,        Own,     "Vortex",                    true,  &ind::builder<ind::Vortex>},
    {"Vpin",                       "",               "FU",       Trades,        Own,     "Vpin",                      false, &ind::builder<ind::Vpin>},
    {"Vwap",                       "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Vwap>},
    {"VwapStdDevBands",            "",               "F",        Candle,        Factory, "",                          true,  &ind::builder<ind::VwapStdDevBands>},
    {"Vwma",                       "",               "U",        Candle,        Own,     "Vwma",                      false, &ind::builder<ind::Vwma>},
    {"Vzo",                        "",               "U",        Candle,        Factory, "",                          false, &ind::builder<ind::Vzo>},
    {"Wad",                        "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Wad>},
    {"WavePm",                     "",               "UU",       Close,         Own,     "WavePm",                    false, &ind::builder<ind::WavePm>},
    {"WaveTrend",                  "",               "UUU",      Candle,        Own,     "WaveTrend",                 true,  &ind::builder<ind::WaveTrend>},
    {"Wedge",                      "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::Wedge>},
    {"WeightedClose",              "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::WeightedClose>},
    {"WickRatio",                  "",               "",         Candle,        Factory, "",                          false, &ind::builder<ind::WickRatio>},
    {"WilliamsR",                  "",               "U",        Candle,        Shared,  "MidPrice",                  false, &ind::builder<ind::WilliamsR>},
    {"WinRate",                    "",               "U",        Close,         Own,     "WinRate",                   false, &ind::builder<ind::WinRate>},
    {"Wma",                        "",               "U",        Close,         Own,     "Wma",                       false, &ind::builder<ind::Wma>},
    {"WoodiePivots",               "",               "",         Candle,        Factory, "",                          true,  &ind::builder<ind::WoodiePivots>},
    {"YangZhangVolatility",        "",               "UU",       Candle,        Own,     "YangZhangVolatility",       false, &ind::builder<ind::YangZhangVolatility>},
    {"YoyoExit",                   "",               "UF",       Candle,        Factory, "",                          false, &ind::builder<ind::YoyoExit>},
    {"ZScore",                     "",               "U",        Close,         Shared,  "CoefficientOfVariation",    false, &ind::builder<ind::ZScore>},
    {"ZeroLagMacd",                "",               "UUU",      Close,         Own,     "ZeroLagMacd",               true,  &ind::builder<ind::ZeroLagMacd>},
    {"ZigZag",                     "",               "F",        Candle,        Factory, "",                          true,  &ind::builder<ind::ZigZag>},
    {"Zlema",                      "",               "U",        Close,         Own,     "Zlema",                     false, &ind::builder<ind::Zlema>},
}};

// The lookup and the readers rely on these; a slip fails the build.
constexpr bool rows_well_formed() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const auto& r = kRows[i];
    if (r.name.size() < MIN_NAME_LENGTH || r.name.size() > MAX_NAME_LENGTH) return false;
    if (r.signature.size() > MAX_SIGNATURE_LENGTH) return false;
    if (i > 0 && !(kRows[i - 1].name < r.name)) return false;
  }
  return true;
}
static_assert(rows_well_formed());

// Every row but an alias has a builder, and a row's signature, input kind
// and output flag are those of its builder.
constexpr bool rows_match_builders() {
  for (const auto& r : kRows) {
    if ((r.route == Route::Alias) != (r.build == nullptr)) return false;
    if (r.build == nullptr) continue;
    if (r.signature != r.build->signature || r.input != r.build->input ||
        r.multi_output != (r.build->outputs > 0))
      return false;
  }
  return true;
}
// With null-pointer sanitizing GCC will not compare an object's address
// with null in a constant expression; the unsanitized builds check.
#ifndef __SANITIZE_ADDRESS__
static_assert(rows_match_builders());
#endif

}  // namespace

std::span<const CatalogueEntry> catalogue() { return kRows; }

const CatalogueEntry* find_entry(std::string_view name) {
  if (name.size() < MIN_NAME_LENGTH || name.size() > MAX_NAME_LENGTH) return nullptr;
  auto it = std::lower_bound(kRows.begin(), kRows.end(), name,
                             [](const CatalogueEntry& e, std::string_view n) { return e.name < n; });
  if (it == kRows.end() || it->name != name) return nullptr;
  return &*it;
}

}  // namespace velmor::registry
