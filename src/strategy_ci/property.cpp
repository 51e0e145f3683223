/*
 * Reads and writes a Property as JSON. from_value finds the "kind" tag's position in
 * PROPERTY_TAGS; that position becomes the Kind and selects the record in PROPERTY_VARIANTS that
 * lists the fields to read. write_json emits the tag at the kind's position, then the kind's own
 * fields. Both tables are indexed by the enum's value, so they must keep the order of
 * Property::Kind.
 */
#include "strategy_ci/property.hpp"

#include <array>
#include <string_view>

#include "json/value_reader.hpp"
#include "json/writer.hpp"

namespace velmor::strategy_ci {
namespace {

using PropertyFields = json::Field<Property, const json::Value>;
using PropertyRec = json::Record<Property, const json::Value>;

// Position i is the tag of Kind value i.
constexpr std::array<std::string_view, 7> PROPERTY_TAGS = {
    "no_nan", "monotone_equity", "max_drawdown_le", "min_trades_ge", "sharpe_ge", "pnl_ge", "field_in_range",
};
// Shared by the four threshold kinds, which each carry a single "value".
constexpr PropertyFields PROPERTY_VALUE[] = {
    {"value", json::Presence::Required, json::store<&Property::value, &json::value_f64>},
};
constexpr PropertyFields RANGE[] = {
    {"field", json::Presence::Required, json::store<&Property::field, &json::value_string>},
    {"min", json::Presence::Required, json::store<&Property::min, &json::value_f64>},
    {"max", json::Presence::Required, json::store<&Property::max, &json::value_f64>},
};
// One record per Kind in enum order; the first two list no fields, since NoNaN and MonotoneEquity
// carry none.
constexpr PropertyRec PROPERTY_VARIANTS[] = {
    {"", "", {}},
    {"", "", {}},
    {"", "struct variant Property::MaxDrawdownLe with 1 element", PROPERTY_VALUE},
    {"", "struct variant Property::MinTradesGe with 1 element", PROPERTY_VALUE},
    {"", "struct variant Property::SharpeGe with 1 element", PROPERTY_VALUE},
    {"", "struct variant Property::PnlGe with 1 element", PROPERTY_VALUE},
    {"", "struct variant Property::FieldInRange with 3 elements", RANGE},
};

}  // namespace

std::expected<Property, json::Error> Property::from_value(const json::Value& v) {
  auto tag = json::value_tag(v, "kind", PROPERTY_TAGS, "internally tagged enum Property");
  if (!tag) return std::unexpected(std::move(tag.error()));
  Property p;
  // The cast holds only while PROPERTY_TAGS follows the enum's order.
  p.kind = static_cast<Kind>(*tag);
  // Only the fields listed in the kind's record are read into p.
  if (auto ok = json::read_variant_fields(v, p, PROPERTY_VARIANTS[*tag]); !ok) return std::unexpected(std::move(ok.error()));
  return p;
}

void Property::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  json::write_string(o.key("kind"), PROPERTY_TAGS[static_cast<std::size_t>(kind)]);
  switch (kind) {
    case Kind::NoNaN:
    case Kind::MonotoneEquity: break;
    case Kind::MaxDrawdownLe:
    case Kind::MinTradesGe:
    case Kind::SharpeGe:
    // The four threshold kinds share the one "value" field.
    case Kind::PnlGe: json::write_number(o.key("value"), value); break;
    case Kind::FieldInRange:
      json::write_string(o.key("field"), field);
      json::write_number(o.key("min"), min);
      json::write_number(o.key("max"), max);
      break;
  }
  o.close();
}

}  // namespace velmor::strategy_ci
