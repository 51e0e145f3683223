/*
 * Reads a StrategySpec and its parts through constant field tables handed to json::read_record.
 * Scalars go through json::store or store_optional; compound members (the indicator map, the
 * conditions and the five settings) go through small handlers that call the matching reader and
 * move its result into the spec. read_strategy_spec numbers the rule references only after the
 * whole record has been read, so any read error returns before index_refs runs.
 */
#include "backtest/spec_reader.hpp"

#include <array>
#include <string>
#include <string_view>

#include "backtest/rule_reader.hpp"
#include "backtest/settings_reader.hpp"

namespace velmor::backtest {

namespace {

using json::Error;
using json::Presence;
using json::Reader;

using json::Def;
using json::Req;

// read_data_kind casts the index straight to DataKind, so this list must follow the enumerator
// order.
constexpr std::array<std::string_view, 6> kDataKindNames{"kline",      "trade",       "orderbook",
                                                         "trade_quote", "derivatives", "cross_section"};

// Cleared first so params holds exactly this array's numbers in order; an empty array gives empty
// params, and a failing element returns the error with the numbers read so far.
std::expected<void, Error> params_field(Reader& r, IndicatorSpec& out) {
  out.params.clear();
  return json::read_seq(r, [&](Reader& rr) -> std::expected<void, Error> {
    auto v = rr.read_f64();
    if (!v) return std::unexpected(std::move(v.error()));
    out.params.push_back(*v);
    return {};
  });
}

constexpr json::Field<IndicatorSpec, Reader> kIndicatorFields[] = {
    {"type", Req, json::store<&IndicatorSpec::type, &Reader::read_string>},
    {"params", Def, &params_field},
    {"feed", Def, json::store_optional<&IndicatorSpec::feed, &read_data_kind>},
};
constexpr json::Record<IndicatorSpec, Reader> kIndicator{"struct IndicatorSpec",
                                                         "struct IndicatorSpec with 3 elements", kIndicatorFields};

std::expected<void, Error> indicators_field(Reader& r, StrategySpec& out) {
  out.indicators.clear();
  // The text's key order is lost: IndicatorMap keeps its keys sorted by bytes whatever order they
  // arrived in.
  return json::read_map(r, [&](std::string_view key, Reader& rr) -> std::expected<void, Error> {
    std::string name(key);  // the key lives only until the next read
    auto ind = read_indicator_spec(rr);
    if (!ind) return std::unexpected(std::move(ind.error()));
    // A repeated name keeps the later declaration.
    out.indicators.insert_or_assign(std::move(name), std::move(*ind));
    return {};
  });
}

// Member points at one of the two required Condition members; the optional short rules use
// store_optional with read_condition instead.
template <auto Member>
std::expected<void, Error> condition_field(Reader& r, StrategySpec& out) {
  auto c = read_condition(r);
  if (!c) return std::unexpected(std::move(c.error()));
  out.*Member = std::move(*c);
  return {};
}

// Read is one of the settings_reader functions; sizing is Req, while costs, risk and execution are
// Def and keep StrategySpec's defaults when absent.
template <auto Read, auto Member>
std::expected<void, Error> setting_field(Reader& r, StrategySpec& out) {
  auto v = Read(r);
  if (!v) return std::unexpected(std::move(v.error()));
  out.*Member = std::move(*v);
  return {};
}

// These 14 entries also give the positional order of the array form, so inserting one shifts every
// later position and must be matched in kSpec's element count.
constexpr json::Field<StrategySpec, Reader> kSpecFields[] = {
    {"spec_version", Def, json::store<&StrategySpec::spec_version, &Reader::read_u32>},
    {"symbol", Req, json::store<&StrategySpec::symbol, &Reader::read_string>},
    {"ref_symbol", Def, json::store_optional<&StrategySpec::ref_symbol, &Reader::read_string>},
    {"timeframe", Req, json::store<&StrategySpec::timeframe, &Reader::read_string>},
    {"indicators", Req, &indicators_field},
    {"entry", Req, &condition_field<&StrategySpec::entry>},
    {"exit", Req, &condition_field<&StrategySpec::exit>},
    {"short_entry", Def, json::store_optional<&StrategySpec::short_entry, &read_condition>},
    {"short_exit", Def, json::store_optional<&StrategySpec::short_exit, &read_condition>},
    {"sizing", Req, &setting_field<&read_sizing, &StrategySpec::sizing>},
    {"costs", Def, &setting_field<&read_costs, &StrategySpec::costs>},
    {"risk", Def, &setting_field<&read_risk, &StrategySpec::risk>},
    {"execution", Def, &setting_field<&read_execution, &StrategySpec::execution>},
    {"warmup", Def, json::store_optional<&StrategySpec::warmup, &Reader::read_u32>},
};
constexpr json::Record<StrategySpec, Reader> kSpec{"struct StrategySpec", "struct StrategySpec with 14 elements",
                                                   kSpecFields};

}  // namespace

std::expected<DataKind, Error> read_data_kind(Reader& r) {
  auto idx = json::read_unit_variant(r, kDataKindNames);
  if (!idx) return std::unexpected(std::move(idx.error()));
  return static_cast<DataKind>(*idx);
}

std::expected<IndicatorSpec, Error> read_indicator_spec(Reader& r) {
  IndicatorSpec out;
  if (auto ok = json::read_record(r, out, kIndicator); !ok) return std::unexpected(std::move(ok.error()));
  return out;
}

// refs is not a key in kSpec, so it is filled only by the index_refs call here, after a successful
// read.
std::expected<StrategySpec, Error> read_strategy_spec(Reader& r) {
  StrategySpec out;
  if (auto ok = json::read_record(r, out, kSpec); !ok) return std::unexpected(std::move(ok.error()));
  index_refs(out);
  return out;
}

}  // namespace velmor::backtest
