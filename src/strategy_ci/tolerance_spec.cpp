/*
 * Reads and writes a test's tolerances. from_value takes the "kind" tag, a position in
 * TOLERANCE_TAGS, casts it to Kind and reads the variant's one required "value" as a double.
 * read_tolerances turns each entry of a JSON object into a (key, Tolerance) pair, stopping at the
 * first entry that fails. write_tolerances writes the pairs back as an object in the vector's
 * order, each as {"kind", "value"}.
 */
#include "strategy_ci/tolerance_spec.hpp"

#include <array>
#include <string_view>

#include "json/value_reader.hpp"
#include "json/writer.hpp"

namespace velmor::strategy_ci {
namespace {

using Fields = json::Field<Tolerance, const json::Value>;
using ToleranceRec = json::Record<Tolerance, const json::Value>;

constexpr std::array<std::string_view, 2> TOLERANCE_TAGS = {"abs", "rel"};
constexpr Fields VALUE[] = {
    {"value", json::Presence::Required, json::store<&Tolerance::value, &json::value_f64>},
};
constexpr ToleranceRec TOLERANCE_VARIANTS[] = {
    {"", "struct variant Tolerance::Abs with 1 element", VALUE},
    {"", "struct variant Tolerance::Rel with 1 element", VALUE},
};

}  // namespace

std::expected<Tolerance, json::Error> Tolerance::from_value(const json::Value& v) {
  auto tag = json::value_tag(v, "kind", TOLERANCE_TAGS, "internally tagged enum Tolerance");
  if (!tag) return std::unexpected(std::move(tag.error()));
  Tolerance t;
  // Tag index 0 is Abs and 1 is Rel, so TOLERANCE_TAGS must list the names in Kind's order.
  t.kind = static_cast<Kind>(*tag);
  if (auto ok = json::read_variant_fields(v, t, TOLERANCE_VARIANTS[*tag]); !ok) return std::unexpected(std::move(ok.error()));
  return t;
}

void Tolerance::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  // The same order, used in reverse: Kind::Rel (1) writes "rel".
  json::write_string(o.key("kind"), TOLERANCE_TAGS[static_cast<std::size_t>(kind)]);
  json::write_number(o.key("value"), value);
  o.close();
}

std::expected<ToleranceMap, json::Error> read_tolerances(const json::Value& v) {
  ToleranceMap map;
  auto ok = json::value_map(v, [&map](const std::string& key, const json::Value& x) -> std::expected<void, json::Error> {
    auto t = Tolerance::from_value(x);
    if (!t) return std::unexpected(std::move(t.error()));
    // Pairs are appended in the order value_map hands the entries over; nothing here sorts or
    // removes duplicates.
    map.emplace_back(key, *t);
    return {};
  });
  if (!ok) return std::unexpected(std::move(ok.error()));
  return map;
}

void write_tolerances(std::string& out, const ToleranceMap& map) {
  json::ObjectWriter o(out);
  for (const auto& [key, t] : map) t.write_json(o.key(key));
  o.close();
}

}  // namespace velmor::strategy_ci
