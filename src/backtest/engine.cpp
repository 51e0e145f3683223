/*
 * Runs one strategy bar by bar over a shared account, history window and pending order. create
 * validates the spec, builds one slot per indicator and resolves each reference id to the slots
 * that write it. Each step checks which feeds the costs need and keeps only the valid ones. It
 * then works the order left by earlier bars and updates the indicators into per-reference values.
 * Next it pushes the bar into history, applies risk exits and funding, and records equity, judging
 * the rules only after warm-up. finish closes what is left and computes the metrics.
 */
#include "backtest/engine.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "backtest/metrics.hpp"
#include "backtest/positions.hpp"
#include "backtest/rule_eval.hpp"
#include "backtest/validate.hpp"
#include "core/numeric.hpp"
#include "core/prefix_hash.hpp"
#include "registry/registry.hpp"

namespace velmor::backtest {
namespace {

constexpr std::string_view kSpreadNeedsBook =
    "costs.slippage spread needs an order-book feed; without one every fill              would be priced at zero "
    "slippage";
constexpr std::string_view kFundingNeedsDerivs =
    "costs.funding needs a derivatives feed; without one no funding would be              charged at all";

// The history window as the rule evaluator reads it: values by reference id.
struct SlotView {
  const History& h;
  std::size_t size() const { return h.size(); }
  const core::Candle& candle(std::size_t i) const { return h.candle(i); }
  // The reference text is not used; the id already picks the value.
  std::optional<double> value(std::size_t i, std::uint32_t ref_id, std::string_view) const {
    const SlotValue& v = h.value(i, ref_id);
    return v.present ? std::optional<double>(v.value) : std::nullopt;
  }
};

// A fill's fee, multiplied left to right with the rate last. An entry gives
// price then size (f × z) and an exit size then price (|qty| × fill), as the
// two fee rules write them; the orders are kept so no bit, not even a NaN's
// payload, can move.
double fill_fee(double first, double second, double rate) { return first * second * rate; }

// Holds the longest rule lookback, and the vol-target lookback, plus one for the current bar:
// lookbacks 3 and 5 give 6. sat_add keeps a huge lookback from wrapping to zero.
std::uint64_t history_capacity_of(const StrategySpec& spec) {
  std::uint64_t look = std::max(lookback(spec.entry), lookback(spec.exit));
  if (spec.short_entry) look = std::max(look, lookback(*spec.short_entry));
  if (spec.short_exit) look = std::max(look, lookback(*spec.short_exit));
  if (spec.sizing.kind == Sizing::Kind::VolTarget) look = std::max<std::uint64_t>(look, spec.sizing.lookback);
  return core::sat_add(look, 1);
}

}  // namespace

Engine::Engine(const StrategySpec& spec, double capital)
    : spec_(&spec), history_(history_capacity_of(spec), spec.refs.size()), bar_values_(spec.refs.size()) {
  account_.cash = capital;
  initial_capital_ = capital;
  // Basis points to fractions: 10 bps becomes 0.001.
  maker_fee_ = spec.costs.maker_bps / 10000.0;
  taker_fee_ = spec.costs.taker_bps / 10000.0;
}

std::expected<Engine, core::BacktestError> Engine::create(const StrategySpec& spec, double capital) {
  return create(spec, capital, registry::build_indicator);
}

std::expected<Engine, core::BacktestError> Engine::create(const StrategySpec& spec, double capital,
                                                          const IndicatorFactory& factory) {
  // Validation comes first, so no indicator is built for a spec that fails.
  if (auto ok = validate(spec); !ok) return std::unexpected(std::move(ok.error()));
  Engine e(spec, capital);
  std::uint64_t largest = 0;
  for (const auto& [name, ind] : spec.indicators) {
    auto built = factory(ind.type, ind.params);
    if (!built) return std::unexpected(std::move(built.error()));
    Slot slot;
    slot.name = name;
    slot.adapter = std::move(*built);
    largest = std::max(largest, slot.adapter->warm_up());
    e.slots_.push_back(std::move(slot));
  }
  // An explicit warm-up wins, even zero; otherwise the longest indicator warm-up is used.
  e.warmup_bars_ = spec.warmup ? *spec.warmup : largest;
  e.resolve_refs();
  return e;
}

// Ties every reference text to the slots that write it: the indicator of
// that exact name, and each indicator whose name followed by a point starts
// the text (its output). Slots write in name order, so a later writer wins
// on a shared key, as it would in a per-bar map.
//
// The names are hashed once; one pass over a text hashes every prefix that
// ends before a point, so each reference costs its length, not the number
// of indicators.
void Engine::resolve_refs() {
  std::unordered_multimap<std::uint64_t, std::uint32_t> by_hash;
  by_hash.reserve(slots_.size());
  // A multimap, since distinct names may share a hash; named() settles it by length and bytes.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) by_hash.emplace(core::prefix_hash(slots_[i].name), i);
  const auto& refs = spec_->refs;
  for (std::uint32_t id = 0; id < refs.size(); ++id) {
    const std::string_view text = refs[id];
    // The slot (names are unique) whose name is text's first `len` bytes.
    auto named = [&](std::uint64_t h, std::size_t len) -> Slot* {
      const auto [first, last] = by_hash.equal_range(h);
      for (auto it = first; it != last; ++it) {
        Slot& slot = slots_[it->second];
        if (slot.name.size() == len && text.starts_with(slot.name)) return &slot;
      }
      return nullptr;
    };
    std::uint64_t h = core::PREFIX_HASH_START;
    // When the point is tested, h is the hash of the bytes before it. A text "a.b.c" can match
    // slot "a" with output "b.c" and slot "a.b" with output "c".
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '.') {
        if (Slot* slot = named(h, at)) {
          OutputTarget t;
          t.ref_id = id;
          t.output = std::string(text.substr(at + 1));
          slot->outputs.push_back(std::move(t));
        }
      }
      h = core::prefix_hash_step(h, text[at]);
    }
    // After the loop h hashes the whole text, so an exact name match is a primary reference.
    if (Slot* slot = named(h, text.size())) slot->primary_refs.push_back(id);
  }
}

void Engine::reserve(std::size_t bars, std::vector<EquityPoint> equity) {
  history_.reserve(bars);
  // A caller's buffer is adopted only while no curve is held, and it is cleared, so only its
  // capacity carries over.
  if (equity_.empty()) {
    equity.clear();
    equity_ = std::move(equity);
  }
  equity_.reserve(bars);
}

void Engine::validate_feeds(const BarFeeds& feeds) {
  // Reset on every bar so a tick from an earlier bar is never reused.
  valid_derivs_.reset();
  if (feeds.derivs == nullptr && feeds.book == nullptr && feeds.section == nullptr && feeds.trades.empty()) {
    // A candle-only bar, the common case.
    valid_book_ = nullptr;
    valid_section_ = nullptr;
    valid_trades_.clear();
    return;
  }
  // A feed that core::validate rejects counts as absent for this bar, for both indicators and
  // fills.
  if (feeds.derivs != nullptr && core::validate(*feeds.derivs)) valid_derivs_ = *feeds.derivs;
  valid_book_ = (feeds.book != nullptr && core::validate(*feeds.book)) ? feeds.book : nullptr;
  valid_section_ = nullptr;
  if (feeds.section != nullptr && core::validate(*feeds.section)) {
    // The validated copy carries only what the feed fills.
    section_.timestamp = feeds.section->timestamp;
    section_.members.assign(feeds.section->members.begin(), feeds.section->members.end());
    for (auto& m : section_.members) {
      m.above_ma = false;
      m.bullish_signal = false;
    }
    valid_section_ = &section_;
  }
  collect_valid_trades(feeds.trades, valid_trades_);
}

std::expected<void, core::BacktestError> Engine::step(const core::Candle& candle, const BarFeeds& feeds) {
  const auto& costs = spec_->costs;
  // These checks look at the raw feeds, so a feed present but rejected by validation passes here
  // and is then absent for the bar.
  if (feeds.book == nullptr && costs.slippage.kind == Slippage::Kind::Spread) {
    return std::unexpected(core::BacktestError::invalid_spec(std::string(kSpreadNeedsBook)));
  }
  if (feeds.derivs == nullptr && costs.funding) {
    return std::unexpected(core::BacktestError::invalid_spec(std::string(kFundingNeedsDerivs)));
  }
  validate_feeds(feeds);

  // The index of this bar before counting it: the first bar is 0.
  const std::uint64_t i = bars_;
  has_bar_ = true;
  last_time_ = candle.time;
  last_close_ = candle.close;

  // The order placed on an earlier bar works before indicators update, so it fills on this bar's
  // prices from a decision made on older data.
  if (auto r = work_pending(candle, i); !r) return r;

  update_indicators(candle, feeds);
  history_.push(candle, bar_values_);
  bars_ += 1;

  // After the push, so a position filled at this open can already be stopped by this bar's range.
  risk_exits(candle);

  if (costs.funding && account_.in_position() && valid_derivs_) {
    // A short with a positive rate gets f negative and gains cash: mark 100, qty -2, rate 0.0001
    // gives f = -0.02, and fees falls by 0.02.
    const double f = valid_derivs_->mark_price * account_.qty * valid_derivs_->funding_rate;
    account_.cash = account_.cash - f;
    account_.fees = f + account_.fees;
  }

  // Equity marks the position at the close: cash plus close times signed qty.
  equity_.push_back(EquityPoint{candle.time, account_.cash + candle.close * account_.qty});

  // With 3 warm-up bars the rules are first judged on bar index 3, the fourth bar.
  if (i >= warmup_bars_) return signals(candle, i);
  return {};
}

std::expected<void, core::BacktestError> Engine::work_pending(const core::Candle& candle, std::uint64_t i) {
  using K = PendingOrder::Kind;
  if (pending_.kind == K::None) return {};
  // An order placed with latency 2 works on the third bar after it; with latency 0 it works on the
  // next bar.
  if (pending_.latency > 0) {
    pending_.latency -= 1;
    return {};
  }
  // Copied and cleared first, so the order is gone unless the untriggered path puts it back.
  const PendingOrder order = pending_;
  pending_ = PendingOrder{};
  const FillContext ctx{candle, valid_book_, i};
  const bool is_long = order.side == OrderSide::Long;
  double fill = 0.0;
  bool triggered = false;
  switch (order.kind) {
    case K::None:
      return {};
    case K::Exit:
      exit_position(ExitReason::Signal, ctx, candle.open);
      return {};
    case K::Market:
      return open_position(order.side, false, ctx, candle.open);
    case K::Limit:
      // A buy limit fills at the better of open and limit: limit 99 with open 98 fills at 98.
      triggered = is_long ? candle.low <= order.price : candle.high >= order.price;
      fill = is_long ? core::nan_min(candle.open, order.price) : core::nan_max(candle.open, order.price);
      break;
    case K::Stop:
      // A buy stop fills at the worse of open and stop: stop 101 with a gap open at 102 fills at
      // 102.
      triggered = is_long ? candle.high >= order.price : candle.low <= order.price;
      fill = is_long ? core::nan_max(candle.open, order.price) : core::nan_min(candle.open, order.price);
      break;
    case K::StopLimit:
      // A long needs the high to reach the stop and the low the limit. The stop fill is capped at
      // the limit: stop 101, limit 101.5 and open 102 fill at 101.5.
      triggered = is_long ? (candle.high >= order.price && candle.low <= order.limit_price)
                          : (candle.low <= order.price && candle.high >= order.limit_price);
      fill = is_long ? core::nan_min(order.limit_price, core::nan_max(candle.open, order.price))
                     : core::nan_max(order.limit_price, core::nan_min(candle.open, order.price));
      break;
  }
  // An untriggered order waits with no more delay and is tried again on each later bar.
  if (!triggered) {
    pending_ = order;
    pending_.latency = 0;
    return {};
  }
  // Only a limit fill pays the maker rate; every other fill pays taker.
  return open_position(order.side, order.kind == K::Limit, ctx, fill);
}

void Engine::update_indicators(const core::Candle& candle, const BarFeeds& feeds) {
  // Every reference starts absent, so a slot that gives no value this bar leaves its references
  // absent.
  std::fill(bar_values_.begin(), bar_values_.end(), SlotValue{});
  if (slots_.empty()) return;
  const core::BarContext ctx{feeds.reference, valid_derivs_, candle, valid_trades_, valid_book_, valid_section_};
  for (auto& slot : slots_) {
    double v = 0.0;
    if (!slot.adapter->update_value(ctx, v)) continue;
    for (const std::uint32_t id : slot.primary_refs) bar_values_[id] = SlotValue{v, true};
    if (slot.outputs.empty()) continue;
    const auto outs = slot.adapter->outputs();
    for (auto& t : slot.outputs) {
      // Same list as last time and the same name storage at the cached
      // position: no byte comparison needed.
      const bool cached = t.found && t.cached_count == outs.size() && t.cached_index < outs.size() &&
                          outs[t.cached_index].first.data() == t.cached_name &&
                          outs[t.cached_index].first.size() == t.output.size();
      // Searched again only when the count or the name storage changed since the last bar.
      if (!cached) {
        t.found = false;
        for (std::size_t k = outs.size(); k-- > 0;) {  // a repeated name keeps its last value
          if (outs[k].first == t.output) {
            t.found = true;
            t.cached_index = k;
            t.cached_name = outs[k].first.data();
            t.cached_count = outs.size();
            break;
          }
        }
      }
      if (t.found) bar_values_[t.ref_id] = SlotValue{outs[t.cached_index].second, true};
    }
  }
}

void Engine::risk_exits(const core::Candle& candle) {
  if (!account_.in_position()) return;
  const auto& risk = spec_->risk;
  const bool is_long = account_.qty > 0.0;
  // The extreme takes in this bar's high (long) or low (short) before the trailing level is set
  // from it; open_position starts it at the fill price.
  trailing_extreme_ = is_long ? core::nan_max(trailing_extreme_, candle.high)
                              : core::nan_min(trailing_extreme_, candle.low);
  const double e = account_.entry_price;
  const double x = trailing_extreme_;
  std::optional<double> fill;
  ExitReason reason = ExitReason::StopLoss;
  // A level against the position: long fires on the low, short on the high.
  auto adverse = [&](double level) {
    if (is_long ? candle.low <= level : candle.high >= level) {
      fill = is_long ? core::nan_min(level, candle.open) : core::nan_max(level, candle.open);
    }
  };
  // Checked in order: stop loss, trailing stop, take profit, liquidation; the first that fills
  // decides the reason. A long at 100 with a 5% stop has level 95: low 94 and open 97 fill at 95,
  // and open 93 fills at 93.
  if (risk.stop_loss_pct) {
    adverse(is_long ? e * (1.0 - *risk.stop_loss_pct / 100.0) : e * (1.0 + *risk.stop_loss_pct / 100.0));
    reason = ExitReason::StopLoss;
  }
  if (!fill && risk.trailing_stop_pct) {
    adverse(is_long ? x * (1.0 - *risk.trailing_stop_pct / 100.0) : x * (1.0 + *risk.trailing_stop_pct / 100.0));
    reason = ExitReason::TrailingStop;
  }
  if (!fill && risk.take_profit_pct) {
    const double tp = *risk.take_profit_pct;
    if (is_long) {
      const double level = e * (1.0 + tp / 100.0);
      // A gap past the target fills at the open, which is better than the level.
      if (candle.high >= level) fill = core::nan_max(level, candle.open);
    } else {
      const double level = e * (1.0 - tp / 100.0);
      if (candle.low <= level) fill = core::nan_min(level, candle.open);
    }
    reason = ExitReason::TakeProfit;
  }
  if (!fill && risk.liquidation) {
    // The price where cash plus price times qty is zero: a long with cash -50 and qty 1 gives 50.
    // It fills exactly there, and only when positive.
    const double p = (-account_.cash) / account_.qty;
    if (p > 0.0 && (is_long ? candle.low <= p : candle.high >= p)) fill = p;
    reason = ExitReason::Liquidation;
  }
  if (!fill) return;
  // Risk exits pay the taker rate with no slippage.
  const double fee = fill_fee(std::fabs(account_.qty), *fill, taker_fee_);
  account_.close_position(candle.time, reason, *fill, fee);
  entry_bar_.reset();
}

bool Engine::holds(const Condition& rule, const RuleContext& ctx) const {
  const SlotView view{history_};
  // Rules are judged at the newest index, the bar just pushed.
  return rule_eval::condition(rule, view, history_.size() - 1, ctx);
}

std::expected<void, core::BacktestError> Engine::signals(const core::Candle& candle, std::uint64_t i) {
  const auto& spec = *spec_;
  const auto& ex = spec.execution;
  RuleContext rc;
  // Entered at bar 5 and judged at bar 8 gives 3.
  if (entry_bar_) rc.bars_since_entry = static_cast<std::uint32_t>(i - *entry_bar_);
  rc.in_position = account_.in_position();
  const FillContext ctx{candle, valid_book_, i};

  if (rc.in_position) {
    // Shorts use the long exit rule when no short exit is given.
    const Condition& rule = (account_.qty > 0.0 || !spec.short_exit) ? spec.exit : *spec.short_exit;
    if (!holds(rule, rc)) return {};
    if (ex.fill_timing == FillTiming::Close) {
      exit_position(ExitReason::Signal, ctx, candle.close);
    } else {
      // An exit order's side and prices are not read when it works.
      pending_ = PendingOrder{PendingOrder::Kind::Exit, OrderSide::Long, 0.0, 0.0, ex.latency_bars};
    }
    return {};
  }
  // A flat account with an order still waiting places no new entry.
  if (pending_.kind != PendingOrder::Kind::None) return {};

  std::optional<OrderSide> side;
  // When both entries hold, the long one wins.
  if (holds(spec.entry, rc)) {
    side = OrderSide::Long;
  } else if (spec.short_entry && holds(*spec.short_entry, rc)) {
    side = OrderSide::Short;
  }
  if (!side) return {};
  if (ex.fill_timing == FillTiming::Close) return open_position(*side, false, ctx, candle.close);

  const double c = candle.close;
  // Offsets are percent of the close: close 100 with limit offset -1 gives 99; no offset gives the
  // close.
  const double limit = c * (1.0 + ex.limit_offset_pct.value_or(0.0) / 100.0);
  const double stop = c * (1.0 + ex.stop_offset_pct.value_or(0.0) / 100.0);
  PendingOrder order;
  order.side = *side;
  order.latency = ex.latency_bars;
  switch (ex.order_type) {
    case OrderType::Market: order.kind = PendingOrder::Kind::Market; break;
    case OrderType::Limit:
      order.kind = PendingOrder::Kind::Limit;
      order.price = limit;
      break;
    case OrderType::Stop:
      order.kind = PendingOrder::Kind::Stop;
      order.price = stop;
      break;
    case OrderType::StopLimit:
      order.kind = PendingOrder::Kind::StopLimit;
      order.price = stop;
      order.limit_price = limit;
      break;
  }
  pending_ = order;
  return {};
}

std::expected<void, core::BacktestError> Engine::open_position(OrderSide side, bool maker, const FillContext& ctx,
                                                               double price) {
  const auto& spec = *spec_;
  const double sign = side == OrderSide::Long ? 1.0 : -1.0;
  const double cash = account_.cash;
  double m = 0.0;
  // Volume-impact slippage depends on the size, so the size is first found at the unslipped price
  // and capped; other models get size 0.
  if (spec.costs.slippage.kind == Slippage::Kind::VolumeImpact) {
    double q = 0.0;
    if (cash > 0.0 && price > 0.0) {
      auto pre = entry_size(spec.sizing, spec.risk, cash, price, history_);
      if (!pre) return std::unexpected(std::move(pre.error()));
      if (*pre && **pre > 0.0) q = std::fabs(apply_caps(spec.risk, cash, **pre, price));
    }
    m = slippage_fraction(spec.costs.slippage, ctx.candle, ctx.book, q);
  } else {
    m = slippage_fraction(spec.costs.slippage, ctx.candle, ctx.book, 0.0);
  }
  if (cash <= 0.0) return {};
  // Slippage works against the side: price 100 with fraction 0.001 fills a long at 100.1 and a
  // short at 99.9.
  const double f = price * (m * sign + 1.0);
  if (f <= 0.0) return {};
  // The size is worked out again at the slipped price.
  auto sized = entry_size(spec.sizing, spec.risk, cash, f, history_);
  if (!sized) return std::unexpected(std::move(sized.error()));
  if (!*sized || **sized <= 0.0) return {};
  double z = apply_caps(spec.risk, cash, **sized, f);
  if (spec.execution.partial_fills) {
    // A bar of volume 500 with participation 0.1 caps the size at 50; no participation caps it at
    // 0, and nothing fills.
    z = core::nan_min(z, spec.execution.max_participation.value_or(0.0) * ctx.candle.volume);
  }
  if (!(z > 0.0)) return {};
  const double fee = fill_fee(f, z, maker ? maker_fee_ : taker_fee_);
  // A short's negative signed notional adds its proceeds to cash.
  account_.cash = account_.cash - (f * (sign * z) + fee);
  account_.qty = sign * z;
  account_.entry_price = f;
  account_.entry_time = ctx.candle.time;
  account_.entry_fee = fee;
  account_.fees = fee + account_.fees;
  entry_bar_ = ctx.bar_index;
  trailing_extreme_ = f;
  return {};
}

void Engine::exit_position(ExitReason reason, const FillContext& ctx, double price) {
  if (!account_.in_position()) return;
  const double qty = account_.qty;
  const double m = slippage_fraction(spec_->costs.slippage, ctx.candle, ctx.book, std::fabs(qty));
  // The exit price moves against the position: a long sells lower, a short buys back higher.
  const double f = qty > 0.0 ? price * (1.0 - m) : price * (1.0 + m);
  const double fee = fill_fee(std::fabs(qty), f, taker_fee_);
  account_.close_position(ctx.candle.time, reason, f, fee);
  entry_bar_.reset();
}

RunResult Engine::finish() && {
  // has_bar_ stops a close when no bar was seen; the close uses taker fee and no slippage, and the
  // reason is End.
  if (account_.in_position() && has_bar_) {
    const double fee = fill_fee(std::fabs(account_.qty), last_close_, taker_fee_);
    account_.close_position(last_time_, ExitReason::End, last_close_, fee);
  }
  RunResult r;
  r.symbol = spec_->symbol;
  r.timeframe = spec_->timeframe;
  // Metrics are computed before the trades and equity are moved into the result.
  r.metrics = compute_metrics(equity_, account_.trades, initial_capital_);
  r.trades = std::move(account_.trades);
  r.equity = std::move(equity_);
  r.fees_paid = account_.fees;
  r.initial_capital = initial_capital_;
  return r;
}

}  // namespace velmor::backtest
