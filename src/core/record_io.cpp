// Field tables of the market-data records and their list readers.
#include "core/record_io.hpp"

#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "json/reader.hpp"

namespace velmor::core {
namespace {

using json::Presence;
using json::Reader;
using json::store;
// Short names for the two presence modes every table below uses.
constexpr Presence REQ = Presence::Required;
constexpr Presence DEF = Presence::Defaulted;

template <class T>
using Field = json::Field<T, Reader>;
template <class T>
using Record = json::Record<T, Reader>;

// time and the four prices are required; volume is defaulted, so a candle without it keeps its
// value-initialised default.
constexpr Field<Candle> CANDLE_FIELDS[] = {
    {"time", REQ, store<&Candle::time, &Reader::read_i64>},
    {"open", REQ, store<&Candle::open, &Reader::read_f64>},
    {"high", REQ, store<&Candle::high, &Reader::read_f64>},
    {"low", REQ, store<&Candle::low, &Reader::read_f64>},
    {"close", REQ, store<&Candle::close, &Reader::read_f64>},
    {"volume", DEF, store<&Candle::volume, &Reader::read_f64>},
};
// The element count in the text matches CANDLE_FIELDS, which read_candle_fast also asserts against
// its key list.
constexpr Record<Candle> CANDLE{"struct Candle", "struct Candle with 6 elements", CANDLE_FIELDS};

// side goes through read_side, so only "buy" or "sell" is accepted.
constexpr Field<TradePrint> TRADE_FIELDS[] = {
    {"price", REQ, store<&TradePrint::price, &Reader::read_f64>},
    {"size", REQ, store<&TradePrint::size, &Reader::read_f64>},
    {"side", REQ, store<&TradePrint::side, &read_side>},
    {"timestamp", DEF, store<&TradePrint::timestamp, &Reader::read_i64>},
};
constexpr Record<TradePrint> TRADE{"struct TradePrint", "struct TradePrint with 4 elements", TRADE_FIELDS};

constexpr Field<Level> LEVEL_FIELDS[] = {
    {"price", REQ, store<&Level::price, &Reader::read_f64>},
    {"size", REQ, store<&Level::size, &Reader::read_f64>},
};
constexpr Record<Level> LEVEL{"struct Level", "struct Level with 2 elements", LEVEL_FIELDS};

// Each side of the book is a list of Level records read through read_levels.
constexpr Field<OrderBook> BOOK_FIELDS[] = {
    {"bids", REQ, store<&OrderBook::bids, &read_levels>},
    {"asks", REQ, store<&OrderBook::asks, &read_levels>},
};
constexpr Record<OrderBook> BOOK{"struct OrderBook", "struct OrderBook with 2 elements", BOOK_FIELDS};

// Eleven required numbers; only timestamp may be left out.
constexpr Field<DerivativesTick> DERIVS_FIELDS[] = {
    {"funding_rate", REQ, store<&DerivativesTick::funding_rate, &Reader::read_f64>},
    {"mark_price", REQ, store<&DerivativesTick::mark_price, &Reader::read_f64>},
    {"index_price", REQ, store<&DerivativesTick::index_price, &Reader::read_f64>},
    {"futures_price", REQ, store<&DerivativesTick::futures_price, &Reader::read_f64>},
    {"open_interest", REQ, store<&DerivativesTick::open_interest, &Reader::read_f64>},
    {"long_size", REQ, store<&DerivativesTick::long_size, &Reader::read_f64>},
    {"short_size", REQ, store<&DerivativesTick::short_size, &Reader::read_f64>},
    {"taker_buy_volume", REQ, store<&DerivativesTick::taker_buy_volume, &Reader::read_f64>},
    {"taker_sell_volume", REQ, store<&DerivativesTick::taker_sell_volume, &Reader::read_f64>},
    {"long_liquidation", REQ, store<&DerivativesTick::long_liquidation, &Reader::read_f64>},
    {"short_liquidation", REQ, store<&DerivativesTick::short_liquidation, &Reader::read_f64>},
    {"timestamp", DEF, store<&DerivativesTick::timestamp, &Reader::read_i64>},
};
constexpr Record<DerivativesTick> DERIVS{"struct DerivativesTick", "struct DerivativesTick with 12 elements",
                                         DERIVS_FIELDS};

constexpr Field<CrossSection> SECTION_FIELDS[] = {
    {"members", REQ, store<&CrossSection::members, &read_section_members>},
    {"timestamp", DEF, store<&CrossSection::timestamp, &Reader::read_i64>},
};
constexpr Record<CrossSection> SECTION{"struct CrossSection", "struct CrossSection with 2 elements", SECTION_FIELDS};

// above_ma and bullish_signal have no key: they stay false.
constexpr Field<CrossSectionMember> MEMBER_FIELDS[] = {
    {"change", REQ, store<&CrossSectionMember::change, &Reader::read_f64>},
    {"volume", REQ, store<&CrossSectionMember::volume, &Reader::read_f64>},
    {"new_high", DEF, store<&CrossSectionMember::new_high, &Reader::read_bool>},
    {"new_low", DEF, store<&CrossSectionMember::new_low, &Reader::read_bool>},
};
constexpr Record<CrossSectionMember> MEMBER{"struct CrossSectionMember", "struct CrossSectionMember with 4 elements",
                                            MEMBER_FIELDS};

// Index 0 is buy and 1 is sell; read_side maps exactly these two.
constexpr std::array<std::string_view, 2> SIDE_NAMES = {"buy", "sell"};

// Value-initialise, fill from the table, and hand back the record only if every field read
// succeeded.
template <class T>
ReadResult<T> read_one(Reader& r, const Record<T>& rec) {
  T out{};
  if (auto ok = json::read_record(r, out, rec); !ok) return std::unexpected(std::move(ok.error()));
  return out;
}

// A required array of records, each read in place at the end of the list.
template <class T>
ReadResult<std::vector<T>> read_list(Reader& r, const Record<T>& rec) {
  // Each element is appended before it is read, so a failure leaves a partly filled entry at the
  // back, but the whole vector is discarded with the error.
  std::vector<T> out;
  auto ok = json::read_seq(r, [&](Reader& rd) { return json::read_record(rd, out.emplace_back(), rec); });
  if (!ok) return std::unexpected(std::move(ok.error()));
  return out;
}

// The usual candle forms, [time, open, high, low, close(, volume)], or the
// keys in that order, or in byte order as the strategy CI writes them, read
// in one go and appended to out. Anything else (and every fault) is left to
// the field table, which reads it the same way: false with the reader where
// it was.
bool read_candle_fast(Reader& r, std::vector<Candle>& out) {
  static constexpr std::string_view KEYS[] = {"time", "open", "high", "low", "close", "volume"};
  static constexpr std::string_view SORTED_KEYS[] = {"close", "high", "low", "open", "time", "volume"};
  static_assert(std::size(KEYS) == std::size(CANDLE_FIELDS));
  // Where each of time, open, high, low, close, volume stands in a form.
  static constexpr std::size_t AT[] = {0, 1, 2, 3, 4, 5};
  // SORTED_AT gives each field's slot in byte order: time sits at 4 in SORTED_KEYS, open at 3,
  // high at 1, low at 2, close at 0, volume at 5.
  static constexpr std::size_t SORTED_AT[] = {4, 3, 1, 2, 0, 5};
  json::Number n[std::size(KEYS)];
  // Saved so the reader can be put back when the time value cannot be an i64.
  const std::size_t at = r.consumed();
  const std::size_t* pos = AT;
  std::size_t count = r.try_numbers(KEYS, std::size(KEYS) - 1, n);
  // The ordered form is tried first; a zero count from both forms hands this element to the field
  // table.
  if (count == 0) {
    count = r.try_numbers(SORTED_KEYS, std::size(SORTED_KEYS) - 1, n);
    if (count == 0) return false;
    pos = SORTED_AT;
  }
  // Example: {"close":3,"high":4,"low":1,"open":2,"time":100} fills n in sorted order, and
  // n[pos[0]] = n[4] is the time 100.
  const json::Number& t = n[pos[0]];
  std::int64_t time = 0;
  // Negative numbers arrive in i and non-negative ones in u; a u above INT64_MAX, or any other
  // kind, is not an i64.
  if (t.kind == json::Number::Kind::Negative) {
    time = t.i;
  } else if (t.kind == json::Number::Kind::Unsigned &&
             t.u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    time = static_cast<std::int64_t>(t.u);
  } else {
    r.rewind(at);  // not an i64: the field table reports it
    return false;
  }
  // A candle is appended only now, so the failure paths above leave out unchanged.
  Candle& c = out.emplace_back();
  c.time = time;
  c.open = n[pos[1]].to_f64();
  c.high = n[pos[2]].to_f64();
  c.low = n[pos[3]].to_f64();
  c.close = n[pos[4]].to_f64();
  // A count of 6 means volume was present; with five values volume keeps the default from
  // emplace_back.
  if (count == std::size(KEYS)) c.volume = n[pos[5]].to_f64();
  return true;
}

// One array of trade prints per bar.
ReadResult<std::vector<std::vector<TradePrint>>> read_trade_lists(Reader& r) {
  std::vector<std::vector<TradePrint>> out;
  auto ok = json::read_seq(r, [&](Reader& rd) {
    std::vector<TradePrint>& bar = out.emplace_back();
    return json::read_seq(rd, [&](Reader& re) { return json::read_record(re, bar.emplace_back(), TRADE); });
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  return out;
}

// null, or what read gives.
template <class T, class F>
ReadResult<std::optional<T>> read_optional(Reader& r, F read) {
  // take_null tells whether the next value is null; null gives an empty optional, anything else is
  // handed to read.
  auto null = r.take_null();
  if (!null) return std::unexpected(std::move(null.error()));
  if (*null) return std::optional<T>{};
  auto v = read(r);
  if (!v) return std::unexpected(std::move(v.error()));
  return std::optional<T>{std::move(*v)};
}

}  // namespace

// Single-record readers, each one table plus read_one.
ReadResult<Candle> read_candle(Reader& r) { return read_one(r, CANDLE); }
ReadResult<TradePrint> read_trade_print(Reader& r) { return read_one(r, TRADE); }
ReadResult<Level> read_level(Reader& r) { return read_one(r, LEVEL); }
ReadResult<OrderBook> read_order_book(Reader& r) { return read_one(r, BOOK); }
ReadResult<DerivativesTick> read_derivs_tick(Reader& r) { return read_one(r, DERIVS); }
ReadResult<CrossSection> read_cross_section(Reader& r) { return read_one(r, SECTION); }
ReadResult<CrossSectionMember> read_section_member(Reader& r) { return read_one(r, MEMBER); }

// Example: "sell" gives index 1 and Side::Sell.
ReadResult<Side> read_side(Reader& r) {
  auto idx = json::read_unit_variant(r, SIDE_NAMES);
  if (!idx) return std::unexpected(std::move(idx.error()));
  return *idx == 0 ? Side::Buy : Side::Sell;
}

std::expected<void, json::Error> read_candles_into(Reader& r, std::vector<Candle>& out) {
  // Clearing drops earlier contents but keeps out's capacity for reuse across calls.
  out.clear();
  bool reserved = false;
  return json::read_seq(r, [&](Reader& rd) -> std::expected<void, json::Error> {
    const std::size_t at = rd.consumed();
    const bool fast = read_candle_fast(rd, out);
    // The reservation happens once, at the first element the fast path reads, which need not be
    // the first element of the list.
    if (!reserved && fast) {
      // Room for the rest of the text in candles as long as the first, and
      // an eighth more: one allocation for a long list, not a doubling
      // series. Pages never written are never touched.
      reserved = true;
      // each is the first fast candle's byte length plus one, which also keeps it above zero.
      // Example: a 60-byte candle with 6000 bytes remaining gives room 98, so reserve asks for
      // size + 98 + 12 + 16.
      const std::size_t each = rd.consumed() - at + 1;
      const std::size_t room = rd.remaining() / each;
      out.reserve(out.size() + room + room / 8 + 16);
    }
    if (fast) return {};
    // Slow path: a fresh candle is appended and filled by the table; on error its partial contents
    // stay in out, along with the candles before it.
    return json::read_record(rd, out.emplace_back(), CANDLE);
  });
}

// For callers that want a fresh vector; on error the partly filled one is dropped.
ReadResult<std::vector<Candle>> read_candles(Reader& r) {
  std::vector<Candle> out;
  if (auto ok = read_candles_into(r, out); !ok) return std::unexpected(std::move(ok.error()));
  return out;
}
ReadResult<std::vector<Level>> read_levels(Reader& r) { return read_list(r, LEVEL); }
ReadResult<std::vector<CrossSectionMember>> read_section_members(Reader& r) { return read_list(r, MEMBER); }

// The four optional series accept null for an absent series; trades is the one that holds a list
// of per-bar lists.
ReadResult<std::optional<std::vector<DerivativesTick>>> read_optional_derivs(Reader& r) {
  return read_optional<std::vector<DerivativesTick>>(r, [](Reader& rd) { return read_list(rd, DERIVS); });
}

ReadResult<std::optional<std::vector<OrderBook>>> read_optional_books(Reader& r) {
  return read_optional<std::vector<OrderBook>>(r, [](Reader& rd) { return read_list(rd, BOOK); });
}

ReadResult<std::optional<std::vector<std::vector<TradePrint>>>> read_optional_trades(Reader& r) {
  return read_optional<std::vector<std::vector<TradePrint>>>(r, [](Reader& rd) { return read_trade_lists(rd); });
}

ReadResult<std::optional<std::vector<CrossSection>>> read_optional_sections(Reader& r) {
  return read_optional<std::vector<CrossSection>>(r, [](Reader& rd) { return read_list(rd, SECTION); });
}

}  // namespace velmor::core
