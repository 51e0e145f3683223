#include "backtest/request.hpp"

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "backtest/engine.hpp"
#include "backtest/result_writer.hpp"
#include "backtest/spec.hpp"
#include "backtest/spec_reader.hpp"
#include "backtest/validate.hpp"
#include "core/record_io.hpp"
#include "json/reader.hpp"

namespace velmor::backtest {
namespace {

struct RunRequest {
  StrategySpec spec;
  std::vector<core::Candle> candles;
  // The scratch whose kept candle texts the candles are matched against,
  // the entry they came from and go back to, and that entry's text.
  RunScratch* scratch = nullptr;
  RunScratch::CandleText* kept = nullptr;
  std::string kept_text;        // cleared, its storage kept, when not matched
  bool candles_reused = false;  // the candle text matched kept_text
  std::string_view read_text;   // the candle text when it was read
  double capital = 10000.0;
  std::optional<std::vector<core::Candle>> reference;
  std::optional<std::vector<core::DerivativesTick>> derivs;
  std::optional<std::vector<core::OrderBook>> books;
  std::optional<std::vector<std::vector<core::TradePrint>>> trades;
  std::optional<std::vector<core::CrossSection>> sections;
};

// The candles are those of a kept entry whose text stands next, byte for
// byte, or are read into the storage of the entry used least recently. The
// entry stays empty until the run gives its candles back, so a failed run
// leaves nothing stale.
std::expected<void, json::Error> read_candles_field(json::Reader& r, RunRequest& out) {
  auto& texts = out.scratch->candle_texts;
  const auto c = r.peek_value();
  if (!c) return std::unexpected(c.error());
  const std::string_view next = r.rest();
  RunScratch::CandleText* pick = nullptr;
  if (*c == '[') {
    for (auto& k : texts)
      if (!k.text.empty() && next.starts_with(k.text)) pick = &k;
  }
  out.candles_reused = pick != nullptr;
  if (pick == nullptr) {
    pick = &texts[0];
    for (auto& k : texts)
      if (k.last_run < pick->last_run) pick = &k;
  }
  out.kept = pick;
  out.kept_text = std::move(pick->text);
  pick->text.clear();
  out.candles = std::move(pick->candles);
  if (out.candles_reused) {
    r.pass(out.kept_text.size());
    return {};
  }
  out.kept_text.clear();
  const std::size_t before = r.remaining();
  auto ok = core::read_candles_into(r, out.candles);
  if (ok) out.read_text = next.substr(0, before - r.remaining());
  return ok;
}

std::expected<void, json::Error> read_spec_field(json::Reader& r, RunRequest& out) {
  auto spec = read_strategy_spec(r);
  if (!spec) return std::unexpected(std::move(spec.error()));
  out.spec = std::move(*spec);
  return {};
}

using json::Presence;
constexpr json::Field<RunRequest, json::Reader> kRequestFields[] = {
    {"spec", Presence::Required, &read_spec_field},
    {"candles", Presence::Required, &read_candles_field},
    {"capital", Presence::Defaulted, json::store<&RunRequest::capital, &json::Reader::read_f64>},
    {"reference", Presence::Defaulted, json::store_optional<&RunRequest::reference, &core::read_candles>},
    {"derivs", Presence::Defaulted, json::store<&RunRequest::derivs, &core::read_optional_derivs>},
    {"books", Presence::Defaulted, json::store<&RunRequest::books, &core::read_optional_books>},
    {"trades", Presence::Defaulted, json::store<&RunRequest::trades, &core::read_optional_trades>},
    {"sections", Presence::Defaulted, json::store<&RunRequest::sections, &core::read_optional_sections>},
};
constexpr json::Record<RunRequest, json::Reader> kRequest{"struct RunRequest", "struct RunRequest with 8 elements",
                                                          kRequestFields};

std::expected<RunRequest, core::BacktestError> read_request(std::string_view text, RunScratch& scratch) {
  json::Reader r(text);
  RunRequest req;
  req.scratch = &scratch;
  auto ok = json::read_record(r, req, kRequest);
  if (ok) ok = r.finish();
  if (!ok) return std::unexpected(core::BacktestError::invalid_spec(ok.error().display()));
  return req;
}

void append_decimal(std::string& out, std::size_t v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// A given feed must have one entry per candle.
template <class Feed>
std::expected<void, core::BacktestError> check_length(const std::optional<Feed>& feed, std::string_view key,
                                                      std::size_t candles) {
  if (!feed || feed->size() == candles) return {};
  std::string m(key);
  m += " feed length ";
  append_decimal(m, feed->size());
  m += " does not match ";
  append_decimal(m, candles);
  m += " candles";
  return std::unexpected(core::BacktestError::invalid_input(std::move(m)));
}

std::expected<void, core::BacktestError> check_request(const RunRequest& req) {
  if (auto ok = validate(req.spec); !ok) return ok;
  const auto& costs = req.spec.costs;
  if (costs.slippage.kind == Slippage::Kind::Spread && !req.books) {
    return std::unexpected(core::BacktestError::invalid_spec(
        "costs.slippage spread needs an order-book feed; without one every fill              would be priced at "
        "zero slippage"));
  }
  if (costs.funding && !req.derivs) {
    return std::unexpected(core::BacktestError::invalid_spec(
        "costs.funding needs a derivatives feed; without one no funding would be              charged at all"));
  }
  const std::size_t n = req.candles.size();
  if (n == 0) return std::unexpected(core::BacktestError::invalid_input("no candles"));
  if (auto ok = check_length(req.reference, "reference", n); !ok) return ok;
  if (auto ok = check_length(req.derivs, "derivs", n); !ok) return ok;
  if (auto ok = check_length(req.books, "books", n); !ok) return ok;
  if (auto ok = check_length(req.trades, "trades", n); !ok) return ok;
  return check_length(req.sections, "sections", n);
}

}  // namespace
}  // namespace velmor::backtest

// The wide build's entry, with no type of either build in its signature.
namespace velmor_wide {
struct Reply {
  bool ok = false;
  std::uint8_t kind = 0;
  std::string first;
  std::string second;
};
// The result text goes to `result` (its storage reused); poll(context), when
// given, is asked whether to stop.
Reply run_request(std::string_view text, std::shared_ptr<void>& scratch, std::string& result, bool keep_texts,
                  bool (*poll)(void*), void* context);
}  // namespace velmor_wide

namespace velmor::backtest {
namespace {

// What one bar costs the stop hook's count, whatever its indicators do:
// a run of short bars asks about once per 4,096 of them. Long per-bar work
// inside an indicator charges its own.
constexpr std::uint64_t BAR_WORK = core::StopHook::POLL_WORK / 4096;

std::expected<std::string_view, core::BacktestError> run_here(std::string_view text, RunScratch& scratch,
                                                              RunStop stop) {
  auto req = read_request(text, scratch);
  if (!req) return std::unexpected(std::move(req.error()));
  if (auto ok = check_request(*req); !ok) return std::unexpected(std::move(ok.error()));

  auto engine = Engine::create(req->spec, req->capital);
  if (!engine) return std::unexpected(std::move(engine.error()));
  const std::size_t n = req->candles.size();
  engine->reserve(n, std::move(scratch.equity));
  core::StopHook hook(stop.poll, stop.context);
  const core::ScopedStopHook during(hook);
  for (std::size_t i = 0; i < n; ++i) {
    BarFeeds f;
    if (req->reference) f.reference = (*req->reference)[i].close;
    if (req->derivs) f.derivs = &(*req->derivs)[i];
    if (req->books) f.book = &(*req->books)[i];
    if (req->trades) f.trades = (*req->trades)[i];
    if (req->sections) f.section = &(*req->sections)[i];
    if (auto ok = engine->step(req->candles[i], f); !ok) return std::unexpected(std::move(ok.error()));
    if (hook.charge(BAR_WORK)) return std::unexpected(core::BacktestError::stopped());
  }
  RunResult result = std::move(*engine).finish();
  write_result(result, scratch.result);
  RunScratch::CandleText& kept = *req->kept;
  kept.candles = std::move(req->candles);
  // The text's storage goes back whatever it held, so that keeping a new
  // text writes into memory already in use.
  kept.text = std::move(req->kept_text);
  if (!req->candles_reused) {
    kept.text.clear();
    if (scratch.keep_candle_texts) kept.text.assign(req->read_text);
  }
  kept.last_run = ++scratch.runs;
  scratch.equity = std::move(result.equity);
  return std::string_view(scratch.result);
}

}  // namespace

bool wide_available() {
#if defined(VELMOR_HAS_WIDE) && !defined(VELMOR_WIDE_COPY)
  static const bool has = __builtin_cpu_supports("x86-64-v3");
  return has;
#else
  return false;
#endif
}

CodePath default_code_path() { return wide_available() ? CodePath::Wide : CodePath::Baseline; }

std::expected<std::string_view, core::BacktestError> run_request(std::string_view text, RunScratch& scratch,
                                                                 CodePath path, RunStop stop) {
#if defined(VELMOR_HAS_WIDE) && !defined(VELMOR_WIDE_COPY)
  if (path == CodePath::Wide && wide_available()) {
    velmor_wide::Reply r = velmor_wide::run_request(text, scratch.wide, scratch.result, scratch.keep_candle_texts,
                                                    stop.poll, stop.context);
    if (!r.ok) {
      return std::unexpected(
          core::BacktestError{static_cast<core::BacktestError::Kind>(r.kind), std::move(r.first), std::move(r.second)});
    }
    return std::string_view(scratch.result);
  }
#else
  (void)path;
#endif
  return run_here(text, scratch, stop);
}

std::expected<std::string_view, core::BacktestError> run_request(std::string_view text, RunScratch& scratch,
                                                                 RunStop stop) {
  return run_request(text, scratch, default_code_path(), stop);
}

std::expected<std::string, core::BacktestError> run_request(std::string_view text) {
  RunScratch scratch;
  scratch.keep_candle_texts = false;
  auto reply = run_request(text, scratch);
  if (!reply) return std::unexpected(std::move(reply.error()));
  return std::move(scratch.result);
}

}  // namespace velmor::backtest

#ifdef VELMOR_WIDE_COPY
// Built in the wide copy only (velmor is velmor_v3 there).
velmor_wide::Reply velmor_wide::run_request(std::string_view text, std::shared_ptr<void>& scratch,
                                            std::string& result, bool keep_texts, bool (*poll)(void*),
                                            void* context) {
  using velmor::backtest::RunScratch;
  if (!scratch) scratch = std::make_shared<RunScratch>();
  auto* own = static_cast<RunScratch*>(scratch.get());
  own->keep_candle_texts = keep_texts;
  own->result.swap(result);  // written in the caller's storage
  auto reply = velmor::backtest::run_request(text, *own, velmor::backtest::CodePath::Baseline,
                                             velmor::backtest::RunStop{poll, context});
  own->result.swap(result);
  Reply out;
  if (reply) {
    out.ok = true;
  } else {
    out.kind = static_cast<std::uint8_t>(reply.error().kind);
    out.first = std::move(reply.error().first);
    out.second = std::move(reply.error().second);
  }
  return out;
}
#endif
