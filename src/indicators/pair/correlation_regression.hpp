/*
 * A family of rolling pair statistics built from one template. Each Rule gives the error text,
 * what enters the window (levels, differences or log returns), whether a positive_pair check runs
 * first, and how the reading comes from PairMoments. update feeds in the transformed pair and
 * reads a value only once the window is full; difference and log-return rules need a previous
 * pair, so they warm up one bar later. InformationRatio keeps single-series moments of x - y
 * instead.
 */
#pragma once
// Correlation, covariance, regression slope and performance ratios of the
// close x against the reference close y over a rolling window: "Pearson
// Correlation", "RollingCorrelation", "RollingCovariance", "Beta",
// "PairwiseBeta", "Alpha", "TreynorRatio" (pair moments) and
// "InformationRatio" (moments of the spread x - y).
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/rolling_moments.hpp"

namespace velmor::indicators {

// What a pair statistic's window holds.
enum class PairInput : std::uint8_t { Levels, Differences, LogReturns };

// One statistic of the pair moments. Rule gives the input, the guard, the
// constructor text and the reading; Extra... are its f64 parameters.
template <class Rule, class... Extra>
class PairStatistic {
 public:
  // Only the period is checked, against Rule::kText; Extra values are stored as given.
  static std::expected<PairStatistic, core::IndicatorError> create(std::uint64_t n, Extra... extra) {
    if (auto ok = check_min_period(n, 2, Rule::kText); !ok) return std::unexpected(ok.error());
    return PairStatistic(n, extra...);
  }

  std::optional<double> update(const PairBar& b) {
    if constexpr (Rule::kPositive) {
      // A rejected pair returns before previous_ changes, so it is neither counted nor used as the
      // previous pair.
      if (!positive_pair(b)) return std::nullopt;
    }
    const double x = b.candle.close;
    const double y = b.reference;
    bool full = false;
    if constexpr (Rule::kInput == PairInput::Levels) {
      full = moments_.push(x, y);
    } else {
      // The first pair only primes previous_; each later pair is matched with the one before it.
      const auto prev = previous_.exchange(x, y);
      if (!prev) return std::nullopt;
      if constexpr (Rule::kInput == PairInput::Differences) {
        full = moments_.push(x - prev->x, y - prev->y);
      } else {
        // Closes 100 then 110 give log(1.1), about 0.0953; only PairwiseBetaRule takes log
        // returns, and it also sets kPositive.
        full = moments_.push(std::log(x / prev->x), std::log(y / prev->y));
      }
    }
    if (!full) return std::nullopt;
    // The Extra parameters, the risk-free rate for Alpha and TreynorRatio, follow the moments into
    // Rule::value.
    return std::apply([&](auto... e) { return Rule::value(moments_, e...); }, extra_);
  }

  std::uint64_t warm_up() const noexcept {
    // With n = 20, a difference or log-return rule first reads a value at bar 21.
    return Rule::kInput == PairInput::Levels ? moments_.period() : core::sat_add(moments_.period(), 1);
  }

 private:
  explicit PairStatistic(std::uint64_t n, Extra... extra) : moments_(n), extra_(extra...) {}

  PairMoments moments_;
  // Unused by the Levels rules.
  PreviousPair previous_;
  std::tuple<Extra...> extra_;
};

double alpha_value(const PairMoments& m, double risk_free);
double treynor_value(const PairMoments& m, double risk_free);

struct PearsonRule {
  static constexpr std::string_view kText = "pearson correlation needs period >= 2";
  static constexpr PairInput kInput = PairInput::Levels;
  static constexpr bool kPositive = false;
  // Same reading as RollingCorrelationRule, taken on levels rather than differences.
  static double value(const PairMoments& m) { return m.correlation(); }
};
struct RollingCorrelationRule {
  static constexpr std::string_view kText = "rolling correlation needs period >= 2";
  static constexpr PairInput kInput = PairInput::Differences;
  static constexpr bool kPositive = false;
  static double value(const PairMoments& m) { return m.correlation(); }
};
struct RollingCovarianceRule {
  static constexpr std::string_view kText = "rolling covariance needs period >= 2";
  static constexpr PairInput kInput = PairInput::Differences;
  static constexpr bool kPositive = false;
  static double value(const PairMoments& m) { return m.cov(); }
};
struct BetaRule {
  static constexpr std::string_view kText = "beta needs period >= 2";
  static constexpr PairInput kInput = PairInput::Levels;
  static constexpr bool kPositive = false;
  // Same reading as PairwiseBetaRule, taken on levels rather than log returns.
  static double value(const PairMoments& m) { return m.beta(); }
};
struct PairwiseBetaRule {
  static constexpr std::string_view kText = "pairwise beta needs period >= 2";
  static constexpr PairInput kInput = PairInput::LogReturns;
  static constexpr bool kPositive = true;
  static double value(const PairMoments& m) { return m.beta(); }
};
struct AlphaRule {
  static constexpr std::string_view kText = "alpha needs period >= 2";
  static constexpr PairInput kInput = PairInput::Levels;
  static constexpr bool kPositive = false;
  // The rate is passed on each bar from the stored tuple.
  static double value(const PairMoments& m, double rf) { return alpha_value(m, rf); }
};
struct TreynorRule {
  static constexpr std::string_view kText = "treynor ratio needs period >= 2";
  static constexpr PairInput kInput = PairInput::Levels;
  static constexpr bool kPositive = false;
  static double value(const PairMoments& m, double rf) { return treynor_value(m, rf); }
};

using PearsonCorrelation = PairStatistic<PearsonRule>;
using RollingCorrelation = PairStatistic<RollingCorrelationRule>;
using RollingCovariance = PairStatistic<RollingCovarianceRule>;
using Beta = PairStatistic<BetaRule>;
using PairwiseBeta = PairStatistic<PairwiseBetaRule>;
using Alpha = PairStatistic<AlphaRule, double>;
using TreynorRatio = PairStatistic<TreynorRule, double>;

// Mean of the spread x - y over its sample deviation (divisor n - 1).
class InformationRatio {
 public:
  // Needs a period of at least 2, for the n - 1 divisor.
  static std::expected<InformationRatio, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const PairBar& b);
  std::uint64_t warm_up() const noexcept { return moments_.period(); }

 private:
  explicit InformationRatio(std::uint64_t n) : moments_(n) {}
  SeriesMoments moments_;
};

}  // namespace velmor::indicators
