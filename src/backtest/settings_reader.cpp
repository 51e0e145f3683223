/*
 * Builds the readers of the five trading-setting types from constant field tables. Sizing and
 * slippage go through read_tagged: the "type" tag yields an index that is cast straight to the
 * type's Kind and also selects the variant record whose fields are then stored into a
 * value-initialised result. Costs, risk and execution go through read_defaulted, which starts from
 * T{} and lets json::read_record fill the keys the text has. One index serves the name list, the
 * variant array and the Kind enumerators, so all three must keep the same order.
 */
#include "backtest/settings_reader.hpp"

#include <array>
#include <span>
#include <string_view>

namespace velmor::backtest {

namespace {

using json::Error;
using json::Presence;
using json::Reader;
using json::Value;

using json::Def;
using json::Req;

// Variant fields, converted from the buffered value.
using VField = json::Field<Sizing, const Value>;
using VRecord = json::Record<Sizing, const Value>;
// Every sizing variant stores its main number into the one shared Sizing::value member; only
// vol_target also fills a second member, lookback.
constexpr auto sizing_value = json::store<&Sizing::value, &json::value_f64>;

// Each variant requires its own key name even though all of them land in the same member; the
// record picked by the tag decides which key is demanded.
constexpr VField kFraction[] = {{"fraction", Req, sizing_value}};
constexpr VField kQty[] = {{"qty", Req, sizing_value}};
constexpr VField kCash[] = {{"cash", Req, sizing_value}};
// vol_target is the only variant with two fields, and both are required; lookback is converted
// with value_u32 into its own member.
constexpr VField kVolTarget[] = {{"target_vol", Req, sizing_value},
                                 {"lookback", Req, json::store<&Sizing::lookback, &json::value_u32>}};
constexpr VField kRiskPct[] = {{"risk_pct", Req, sizing_value}};

// Position here is the variant index: "risk_per_trade" at 4 yields Kind value 4 and record
// kSizingVariants[4], so reordering one list without the other and the enum mismatches tags and
// fields.
constexpr std::array<std::string_view, 5> kSizingNames{"fixed_fraction", "fixed_qty", "fixed_cash", "vol_target",
                                                       "risk_per_trade"};
// Indexed by the same number as kSizingNames; the element count in each second text matches the
// field array beside it.
constexpr std::array<VRecord, 5> kSizingVariants{{
    {"struct variant Sizing::FixedFraction", "struct variant Sizing::FixedFraction with 1 element", kFraction},
    {"struct variant Sizing::FixedQty", "struct variant Sizing::FixedQty with 1 element", kQty},
    {"struct variant Sizing::FixedCash", "struct variant Sizing::FixedCash with 1 element", kCash},
    {"struct variant Sizing::VolTarget", "struct variant Sizing::VolTarget with 2 elements", kVolTarget},
    {"struct variant Sizing::RiskPerTrade", "struct variant Sizing::RiskPerTrade with 1 element", kRiskPct},
}};

using SField = json::Field<Slippage, const Value>;
using SRecord = json::Record<Slippage, const Value>;
// Slippage shares one value member across its variants in the same way as Sizing.
constexpr auto slippage_value = json::store<&Slippage::value, &json::value_f64>;
constexpr SField kBps[] = {{"bps", Req, slippage_value}};
constexpr SField kCoef[] = {{"coef", Req, slippage_value}};

constexpr std::array<std::string_view, 3> kSlippageNames{"fixed_bps", "spread", "volume_impact"};
// spread has an empty field table and needs no key besides "type"; its value stays zero from the T
// out{} in read_tagged.
constexpr std::array<SRecord, 3> kSlippageVariants{{
    {"struct variant Slippage::FixedBps", "struct variant Slippage::FixedBps with 1 element", kBps},
    {"struct variant Slippage::Spread", "struct variant Slippage::Spread with 0 elements", {}},
    {"struct variant Slippage::VolumeImpact", "struct variant Slippage::VolumeImpact with 1 element", kCoef},
}};

// Both callers pass a name list and a variants array of equal length (5 and 5, 3 and 3), which
// keeps variants[tagged->variant] in range.
template <class T, std::size_t N>
std::expected<T, Error> read_tagged(Reader& r, std::span<const std::string_view> names,
                                    const std::array<json::Record<T, const Value>, N>& variants,
                                    std::string_view expecting) {
  auto tagged = json::read_internally_tagged(r, "type", names, expecting);
  if (!tagged) return std::unexpected(std::move(tagged.error()));
  // Value-initialised, so members a variant does not set (lookback for fixed_qty, value for
  // spread) read as zero.
  T out{};
  out.kind = static_cast<typename T::Kind>(tagged->variant);
  // Example: {"type":"vol_target","target_vol":0.2,"lookback":20} gives variant 3, Kind value 3,
  // and the kVolTarget table stores 0.2 into value and 20 into lookback.
  if (auto ok = json::read_tagged_fields(r, *tagged, out, variants[tagged->variant]); !ok) {
    return std::unexpected(std::move(ok.error()));
  }
  return out;
}

// Record readers from text.
template <class T>
using TField = json::Field<T, Reader>;

// Adapts read_slippage into a Costs field handler, since slippage is a tagged type rather than a
// scalar json::store can wrap; on error out.slippage is left as it was.
std::expected<void, Error> slippage_field(Reader& r, Costs& out) {
  auto s = read_slippage(r);
  if (!s) return std::unexpected(std::move(s.error()));
  out.slippage = *s;
  return {};
}

// All four keys are Def, so a costs object with none of them is accepted and keeps
// read_defaulted's value-initialised members.
constexpr TField<Costs> kCostsFields[] = {
    {"maker_bps", Def, json::store<&Costs::maker_bps, &Reader::read_f64>},
    {"taker_bps", Def, json::store<&Costs::taker_bps, &Reader::read_f64>},
    {"slippage", Def, &slippage_field},
    {"funding", Def, json::store<&Costs::funding, &Reader::read_bool>},
};
constexpr json::Record<Costs, Reader> kCosts{"struct Costs", "struct Costs with 4 elements", kCostsFields};

// The percentages and leverage use store_optional, so a key left out stays an empty optional;
// validate relies on that to see a missing stop_loss_pct.
constexpr TField<Risk> kRiskFields[] = {
    {"stop_loss_pct", Def, json::store_optional<&Risk::stop_loss_pct, &Reader::read_f64>},
    {"take_profit_pct", Def, json::store_optional<&Risk::take_profit_pct, &Reader::read_f64>},
    {"trailing_stop_pct", Def, json::store_optional<&Risk::trailing_stop_pct, &Reader::read_f64>},
    {"max_leverage", Def, json::store_optional<&Risk::max_leverage, &Reader::read_f64>},
    {"max_position_pct", Def, json::store_optional<&Risk::max_position_pct, &Reader::read_f64>},
    {"liquidation", Def, json::store<&Risk::liquidation, &Reader::read_bool>},
};
constexpr json::Record<Risk, Reader> kRisk{"struct Risk", "struct Risk with 6 elements", kRiskFields};

// The handlers below cast the index directly, so each list must follow the order of OrderType and
// FillTiming; e.g. "stop" gives index 2, OrderType value 2.
constexpr std::array<std::string_view, 4> kOrderTypeNames{"market", "limit", "stop", "stop_limit"};
constexpr std::array<std::string_view, 2> kFillTimingNames{"next_open", "close"};

std::expected<void, Error> order_type_field(Reader& r, Execution& out) {
  auto idx = json::read_unit_variant(r, kOrderTypeNames);
  if (!idx) return std::unexpected(std::move(idx.error()));
  out.order_type = static_cast<OrderType>(*idx);
  return {};
}

std::expected<void, Error> fill_timing_field(Reader& r, Execution& out) {
  auto idx = json::read_unit_variant(r, kFillTimingNames);
  if (!idx) return std::unexpected(std::move(idx.error()));
  out.fill_timing = static_cast<FillTiming>(*idx);
  return {};
}

// Whether the chosen order type has the offsets it needs is checked by check_execution in
// validate.cpp, not by this table.
constexpr TField<Execution> kExecutionFields[] = {
    {"order_type", Def, &order_type_field},
    {"fill_timing", Def, &fill_timing_field},
    {"limit_offset_pct", Def, json::store_optional<&Execution::limit_offset_pct, &Reader::read_f64>},
    {"stop_offset_pct", Def, json::store_optional<&Execution::stop_offset_pct, &Reader::read_f64>},
    {"latency_bars", Def, json::store<&Execution::latency_bars, &Reader::read_u32>},
    {"partial_fills", Def, json::store<&Execution::partial_fills, &Reader::read_bool>},
    {"max_participation", Def, json::store_optional<&Execution::max_participation, &Reader::read_f64>},
};
constexpr json::Record<Execution, Reader> kExecution{"struct Execution", "struct Execution with 7 elements",
                                                     kExecutionFields};

// Shared by costs, risk and execution: start from T{} and let the record table overwrite only what
// the text supplies.
template <class T>
std::expected<T, Error> read_defaulted(Reader& r, const json::Record<T, Reader>& rec) {
  T out{};
  if (auto ok = json::read_record(r, out, rec); !ok) return std::unexpected(std::move(ok.error()));
  return out;
}

}  // namespace

std::expected<Sizing, Error> read_sizing(Reader& r) {
  return read_tagged<Sizing>(r, kSizingNames, kSizingVariants, "internally tagged enum Sizing");
}

std::expected<Slippage, Error> read_slippage(Reader& r) {
  return read_tagged<Slippage>(r, kSlippageNames, kSlippageVariants, "internally tagged enum Slippage");
}

// Each defaulted reader is read_defaulted applied to its own table.
std::expected<Costs, Error> read_costs(Reader& r) { return read_defaulted(r, kCosts); }
std::expected<Risk, Error> read_risk(Reader& r) { return read_defaulted(r, kRisk); }
std::expected<Execution, Error> read_execution(Reader& r) { return read_defaulted(r, kExecution); }

}  // namespace velmor::backtest
