/*
 * Reads and writes a test's fuzz plan through field tables: a seed, a run count, and a
 * perturbation tagged by "kind". A tag's index in PERTURBATION_TAGS is both its Kind value and its
 * index into PERTURBATION_VARIANTS, so the two tables and the enum must keep one order. Writing
 * uses the same index to produce the tag.
 */
#include "strategy_ci/fuzz_spec.hpp"

#include <array>
#include <string_view>

#include "json/value_reader.hpp"
#include "json/writer.hpp"

namespace velmor::strategy_ci {
namespace {

using PFields = json::Field<Perturbation, const json::Value>;
using PRec = json::Record<Perturbation, const json::Value>;

constexpr std::array<std::string_view, 3> PERTURBATION_TAGS = {"jitter", "dropout", "gap_shock"};
constexpr PFields AMOUNT[] = {
    {"amount", json::Presence::Required, json::store<&Perturbation::amount, &json::value_f64>},
};
constexpr PFields P[] = {
    {"p", json::Presence::Required, json::store<&Perturbation::p, &json::value_f64>},
};
// Jitter and GapShock share the AMOUNT table; Dropout alone reads "p".
constexpr PRec PERTURBATION_VARIANTS[] = {
    {"", "struct variant Perturbation::Jitter with 1 element", AMOUNT},
    {"", "struct variant Perturbation::Dropout with 1 element", P},
    {"", "struct variant Perturbation::GapShock with 1 element", AMOUNT},
};

// The field reader for "perturbation" hands the nested value to Perturbation::from_value.
std::expected<void, json::Error> read_perturbation(const json::Value& v, FuzzSpec& out) {
  auto p = Perturbation::from_value(v);
  if (!p) return std::unexpected(std::move(p.error()));
  out.perturbation = *p;
  return {};
}

using FFields = json::Field<FuzzSpec, const json::Value>;
constexpr FFields FUZZ_FIELDS[] = {
    {"seed", json::Presence::Required, json::store<&FuzzSpec::seed, &json::value_u64>},
    {"runs", json::Presence::Required, json::store<&FuzzSpec::runs, &json::value_u32>},
    {"perturbation", json::Presence::Required, &read_perturbation},
};
constexpr json::Record<FuzzSpec, const json::Value> FUZZ{"struct FuzzSpec", "struct FuzzSpec with 3 elements",
                                                         FUZZ_FIELDS};

}  // namespace

std::expected<Perturbation, json::Error> Perturbation::from_value(const json::Value& v) {
  auto tag = json::value_tag(v, "kind", PERTURBATION_TAGS, "internally tagged enum Perturbation");
  if (!tag) return std::unexpected(std::move(tag.error()));
  Perturbation p;
  // The cast is exact only while tag order matches Kind order. For example, "gap_shock" is index
  // 2, which is GapShock.
  p.kind = static_cast<Kind>(*tag);
  if (auto ok = json::read_variant_fields(v, p, PERTURBATION_VARIANTS[*tag]); !ok) return std::unexpected(std::move(ok.error()));
  return p;
}

void Perturbation::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  json::write_string(o.key("kind"), PERTURBATION_TAGS[static_cast<std::size_t>(kind)]);
  // Only the field the kind reads is written, for example {"kind":"dropout","p":0.5}.
  if (kind == Kind::Dropout)
    json::write_number(o.key("p"), p);
  else
    json::write_number(o.key("amount"), amount);
  o.close();
}

std::expected<std::optional<FuzzSpec>, json::Error> FuzzSpec::from_value(const json::Value& v) {
  // A null value means no plan, not an error; any other value must be a full record.
  if (v.is_null()) return std::optional<FuzzSpec>{};
  FuzzSpec f;
  if (auto ok = json::read_record(v, f, FUZZ); !ok) return std::unexpected(std::move(ok.error()));
  return std::optional<FuzzSpec>{f};
}

void FuzzSpec::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  json::write_u64(o.key("seed"), seed);
  // runs widens from u32 for the u64 writer.
  json::write_u64(o.key("runs"), runs);
  perturbation.write_json(o.key("perturbation"));
  o.close();
}

}  // namespace velmor::strategy_ci
