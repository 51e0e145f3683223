#pragma once
// Readers of the market-data records straight from JSON text. Each reads at
// the reader's current position and returns the value or the reader's
// positioned error. They check JSON shape and types only; the record rules
// live in validate.cpp.
//
//   json::Reader r(text);
//   auto candles = core::read_candles(r);               // required array
//   auto books = core::read_optional_books(r);          // null: no list
//
// Inside a field table they fit json::store / json::store_optional:
//   json::store<&Req::candles, &core::read_candles>
//   json::store_optional<&Req::reference, &core::read_candles>
//   json::store<&Req::books, &core::read_optional_books>
#include <expected>
#include <optional>
#include <vector>

#include "core/records.hpp"
#include "json/error.hpp"

namespace velmor::json {
class Reader;
}

namespace velmor::core {

template <class T>
using ReadResult = std::expected<T, json::Error>;

// One record, object or positional array form.
ReadResult<Candle> read_candle(json::Reader& r);
ReadResult<TradePrint> read_trade_print(json::Reader& r);
ReadResult<Level> read_level(json::Reader& r);
ReadResult<OrderBook> read_order_book(json::Reader& r);
ReadResult<DerivativesTick> read_derivs_tick(json::Reader& r);
ReadResult<CrossSection> read_cross_section(json::Reader& r);
ReadResult<CrossSectionMember> read_section_member(json::Reader& r);
// "buy" or "sell", or {"buy": null} / {"sell": null}.
ReadResult<Side> read_side(json::Reader& r);

// Required lists ("a sequence" for anything but an array).
ReadResult<std::vector<Candle>> read_candles(json::Reader& r);
// The same into out, cleared first and its storage reused.
std::expected<void, json::Error> read_candles_into(json::Reader& r, std::vector<Candle>& out);
ReadResult<std::vector<Level>> read_levels(json::Reader& r);
ReadResult<std::vector<CrossSectionMember>> read_section_members(json::Reader& r);

// Per-bar feeds: null gives no list; entries are never null.
ReadResult<std::optional<std::vector<DerivativesTick>>> read_optional_derivs(json::Reader& r);
ReadResult<std::optional<std::vector<OrderBook>>> read_optional_books(json::Reader& r);
// One entry per bar, each an array (possibly empty) of trade prints.
ReadResult<std::optional<std::vector<std::vector<TradePrint>>>> read_optional_trades(json::Reader& r);
ReadResult<std::optional<std::vector<CrossSection>>> read_optional_sections(json::Reader& r);

}  // namespace velmor::core
