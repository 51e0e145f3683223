/*
 * Runs the cross-field checks on a StrategySpec in fixed order: rule references, spec version, the
 * risk_per_trade stop-loss pairing, declared feeds, then execution settings, returning the first
 * failure. Failures built in this file are InvalidSpec errors carrying a message.
 * indicator_input_kind maps a catalogue entry's input kind to the DataKind its data arrives as,
 * and check_feeds compares that with each declared feed.
 */
#include "backtest/validate.hpp"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "registry/catalogue.hpp"

namespace velmor::backtest {

namespace {

// Together with the lower bound of 1 in validate, only version 1 passes.
constexpr std::uint32_t kMaxSpecVersion = 1;

// 16 bytes hold the at most 10 decimal digits of any uint32, so to_chars cannot run out of room
// and r.ptr marks the end of the digits.
void append_u32(std::string& out, std::uint32_t v) {
  std::array<char, 16> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  out.append(buf.data(), r.ptr);
}

std::expected<void, core::BacktestError> fail(std::string message) {
  return std::unexpected(core::BacktestError::invalid_spec(std::move(message)));
}

// The views point into the map's keys, so declared is valid only while spec is; rules are checked
// entry, exit, then the present short rules, and the first failure is returned.
std::expected<void, core::BacktestError> check_rules(const StrategySpec& spec) {
  // The map's keys are already in byte order, which binary search needs.
  std::vector<std::string_view> declared;
  declared.reserve(spec.indicators.size());
  for (const auto& entry : spec.indicators) declared.push_back(entry.first);
  if (auto r = check_refs(spec.entry, declared); !r) return r;
  if (auto r = check_refs(spec.exit, declared); !r) return r;
  if (spec.short_entry) {
    if (auto r = check_refs(*spec.short_entry, declared); !r) return r;
  }
  if (spec.short_exit) {
    if (auto r = check_refs(*spec.short_exit, declared); !r) return r;
  }
  return {};
}

// An indicator with no feed, or whose type the catalogue does not map (unknown text or an alias),
// passes; only a known, differing kind fails, on the first such indicator in name order.
std::expected<void, core::BacktestError> check_feeds(const StrategySpec& spec) {
  for (const auto& [name, ind] : spec.indicators) {
    if (!ind.feed) continue;
    const auto consumed = indicator_input_kind(ind.type);
    if (!consumed || *consumed == *ind.feed) continue;
    std::string m = "indicator '";
    m += name;
    m += "' (";
    m += ind.type;
    m += ") declares feed ";
    m += display_name(*ind.feed);
    m += " but consumes ";
    m += display_name(*consumed);
    return fail(std::move(m));
  }
  return {};
}

// Example: stop_limit with only stop_offset_pct set fails the has_limit test; a market order with
// offsets set passes, since extra offsets are not rejected.
std::expected<void, core::BacktestError> check_execution(const Execution& ex) {
  const bool has_limit = ex.limit_offset_pct.has_value();
  const bool has_stop = ex.stop_offset_pct.has_value();
  switch (ex.order_type) {
    case OrderType::Market: break;
    case OrderType::Limit:
      if (!has_limit) return fail("limit order_type requires execution.limit_offset_pct");
      break;
    case OrderType::Stop:
      if (!has_stop) return fail("stop order_type requires execution.stop_offset_pct");
      break;
    case OrderType::StopLimit:
      if (!has_stop || !has_limit) {
        return fail(
            "stop_limit order_type requires both execution.stop_offset_pct and                      "
            "execution.limit_offset_pct");
      }
      break;
  }
  if (ex.partial_fills && !ex.max_participation) {
    return fail("partial_fills requires execution.max_participation");
  }
  if (ex.fill_timing == FillTiming::Close) {
    if (ex.order_type != OrderType::Market) return fail("fill_timing close requires a market order_type");
    if (ex.latency_bars != 0) return fail("fill_timing close is incompatible with latency_bars");
  }
  return {};
}

}  // namespace

using registry::InputKind;

// Unknown type names give none rather than an error; check_feeds then lets them through.
std::optional<DataKind> indicator_input_kind(std::string_view type) {
  const registry::CatalogueEntry* e = registry::find_entry(type);
  if (e == nullptr) return std::nullopt;
  // Close-, candle- and pair-fed types read the candles (a pair's reference
  // closes travel with them).
  switch (e->input()) {
    case InputKind::Close:
    case InputKind::Candle:
    case InputKind::Pair: return DataKind::Kline;
    case InputKind::Trades: return DataKind::Trade;
    case InputKind::OrderBook: return DataKind::Orderbook;
    case InputKind::TradesBook: return DataKind::TradeQuote;
    case InputKind::Derivatives: return DataKind::Derivatives;
    case InputKind::CrossSection: return DataKind::CrossSection;
    case InputKind::None: return std::nullopt;  // an alias
  }
  // Reached only if input() yields a value outside the listed enumerators.
  return std::nullopt;
}

std::expected<void, core::BacktestError> validate(const StrategySpec& spec) {
  if (auto r = check_rules(spec); !r) return r;
  // Example: spec_version 2 yields "spec_version 2 is not supported; this build reads 1..=1".
  if (spec.spec_version < 1 || spec.spec_version > kMaxSpecVersion) {
    std::string m = "spec_version ";
    append_u32(m, spec.spec_version);
    m += " is not supported; this build reads 1..=";
    append_u32(m, kMaxSpecVersion);
    return fail(std::move(m));
  }
  if (spec.sizing.kind == Sizing::Kind::RiskPerTrade && !spec.risk.stop_loss_pct) {
    return fail(
        "sizing risk_per_trade requires risk.stop_loss_pct: the position size is                  "
        "derived from the distance to the stop");
  }
  // Feeds and execution come last, so a spec failing several checks reports the earlier one.
  if (auto r = check_feeds(spec); !r) return r;
  return check_execution(spec.execution);
}

}  // namespace velmor::backtest
