#pragma once
// Field tables: a record is read from a table of its fields in declared
// order, from text (Source = Reader) or from a parsed value
// (Source = const Value).
//
//   constexpr json::Field<Candle, json::Reader> CANDLE_FIELDS[] = {
//       {"time", json::Presence::Required, json::store<&Candle::time, &json::Reader::read_i64>},
//       {"open", json::Presence::Required, json::store<&Candle::open, &json::Reader::read_f64>},
//       ...
//       {"volume", json::Presence::Defaulted, json::store<&Candle::volume, &json::Reader::read_f64>},
//   };
//   constexpr json::Record<Candle, json::Reader> CANDLE{
//       "struct Candle", "struct Candle with 6 elements", CANDLE_FIELDS};
//   Candle c{};                                   // defaults set beforehand
//   auto ok = json::read_record(reader, c, CANDLE);
//
// A Defaulted field left out keeps the value the record held before reading.
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "json/error.hpp"

namespace velmor::json {

enum class Presence : bool { Required, Defaulted };
// The short forms the field tables use.
inline constexpr Presence Req = Presence::Required;
inline constexpr Presence Def = Presence::Defaulted;

template <class T, class Source>
struct Field {
  std::string_view name;
  Presence presence;
  std::expected<void, Error> (*read)(Source&, T&);
};

template <class T, class Source>
struct Record {
  std::string_view expecting;         // "struct Candle": for a value of another kind
  std::string_view length_expecting;  // "struct Candle with 6 elements": for a short array
  std::span<const Field<T, Source>> fields;  // at most 64
};

namespace detail {
template <class M>
struct member_of;
template <class C, class V>
struct member_of<V C::*> {
  using owner = C;
  using type = V;
};
template <class F>
struct source_of;
template <class R, class S>
struct source_of<R (S::*)()> {
  using type = S;
};
template <class R, class S>
struct source_of<R (*)(S&)> {
  using type = S;
};

template <auto Member, auto Read, class Source>
std::expected<void, Error> store_impl(Source& src, typename member_of<decltype(Member)>::owner& out) {
  auto v = std::invoke(Read, src);
  if (!v) return std::unexpected(std::move(v.error()));
  out.*Member = std::move(*v);
  return {};
}
template <auto Member, auto Read, class Source>
std::expected<void, Error> store_optional_impl(Source& src,
                                               typename member_of<decltype(Member)>::owner& out) {
  // take_null is found by argument-dependent lookup: Reader's consumes a
  // null, a parsed value's only looks.
  auto null = take_null(src);
  if (!null) return std::unexpected(std::move(null.error()));
  if (*null) {
    out.*Member = std::nullopt;
    return {};
  }
  auto v = std::invoke(Read, src);
  if (!v) return std::unexpected(std::move(v.error()));
  out.*Member = std::move(*v);
  return {};
}
}  // namespace detail

// A field reader that reads with Read (a Reader member such as
// &Reader::read_f64, or a value reader such as &value_f64) into Member.
template <auto Member, auto Read>
inline constexpr auto store =
    &detail::store_impl<Member, Read, typename detail::source_of<decltype(Read)>::type>;

// The same for a std::optional member: null leaves it empty.
template <auto Member, auto Read>
inline constexpr auto store_optional =
    &detail::store_optional_impl<Member, Read, typename detail::source_of<decltype(Read)>::type>;

}  // namespace velmor::json
