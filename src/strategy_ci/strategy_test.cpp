/*
 * Reads a StrategyTest from a parsed value through a table of field readers that fill a Draft.
 * Plain fields are stored in the draft's test at once. The strategy and expected documents are
 * only remembered as pointers into the value, and they are moved out only after the whole record
 * has been read. As a result, a record that fails to read has not had either document moved.
 * write_json writes the test back with keys in a fixed order, and the caller can supply the
 * expected document.
 */
#include "strategy_ci/strategy_test.hpp"

#include <utility>

#include "json/value_reader.hpp"
#include "json/writer.hpp"

namespace velmor::strategy_ci {
namespace {

using Result = std::expected<void, json::Error>;

// The test as it is read: the two documents are only located, and moved out
// of the caller's value once the whole test has been read.
struct Draft {
  StrategyTest test;
  const json::Value* strategy = nullptr;
  const json::Value* expected = nullptr;
};

Result read_id(const json::Value& v, Draft& d) {
  auto s = json::value_string(v);
  if (!s) return std::unexpected(std::move(s.error()));
  d.test.id = std::move(*s);
  return {};
}

Result read_dataset_ref(const json::Value& v, Draft& d) {
  auto s = json::value_string(v);
  if (!s) return std::unexpected(std::move(s.error()));
  d.test.dataset_ref = std::move(*s);
  return {};
}

Result read_strategy(const json::Value& v, Draft& d) {
  d.strategy = &v;
  return {};
}

Result read_expected(const json::Value& v, Draft& d) {
  // An explicit null expected is treated the same as an absent one, so a test never holds a null
  // document as its expectation.
  d.expected = v.is_null() ? nullptr : &v;
  return {};
}

Result read_tolerance_map(const json::Value& v, Draft& d) {
  auto m = read_tolerances(v);
  if (!m) return std::unexpected(std::move(m.error()));
  d.test.tolerances = std::move(*m);
  return {};
}

Result read_property_checks(const json::Value& v, Draft& d) {
  // Builds the checks in a local vector, so a bad element leaves the draft's property_checks
  // untouched and its error is returned as it is.
  std::vector<Property> checks;
  auto ok = json::value_seq(v, [&checks](const json::Value& e) -> Result {
    auto p = Property::from_value(e);
    if (!p) return std::unexpected(std::move(p.error()));
    checks.push_back(std::move(*p));
    return {};
  });
  if (!ok) return ok;
  d.test.property_checks = std::move(checks);
  return {};
}

Result read_fuzz(const json::Value& v, Draft& d) {
  auto f = FuzzSpec::from_value(v);
  if (!f) return std::unexpected(std::move(f.error()));
  d.test.fuzz = *f;
  return {};
}

// Required fields must be present for read_record to succeed; Defaulted ones may be missing, in
// which case the draft keeps its own defaults (no expectation, no checks, no fuzz).
constexpr json::Field<Draft, const json::Value> TEST_FIELDS[] = {
    {"id", json::Presence::Required, &read_id},
    {"strategy", json::Presence::Required, &read_strategy},
    {"dataset_ref", json::Presence::Required, &read_dataset_ref},
    {"expected", json::Presence::Defaulted, &read_expected},
    {"tolerances", json::Presence::Defaulted, &read_tolerance_map},
    {"property_checks", json::Presence::Defaulted, &read_property_checks},
    {"fuzz", json::Presence::Defaulted, &read_fuzz},
};
constexpr json::Record<Draft, const json::Value> RECORD{"struct StrategyTest", "struct StrategyTest with 7 elements",
                                                        TEST_FIELDS};

}  // namespace

std::expected<StrategyTest, json::Error> StrategyTest::from_value(json::Value&& v) {
  Draft d;
  // Reading through a const view means no reader can change v, so the pointers stay valid until
  // the moves below.
  if (auto ok = json::read_record(std::as_const(v), d, RECORD); !ok) return std::unexpected(std::move(ok.error()));
  // The pointers lead into v, which this call owns.
  d.test.strategy = std::move(*const_cast<json::Value*>(d.strategy));
  // The const_cast is sound because v itself is the caller's non-const value, passed to this call
  // by rvalue reference.
  if (d.expected != nullptr) d.test.expected = std::move(*const_cast<json::Value*>(d.expected));
  return std::move(d.test);
}

// A null function becomes an empty std::function, so the test's own expectation is written, if it
// has one.
std::string StrategyTest::to_json() const {
  std::string out;
  write_json(out, nullptr);
  return out;
}

void StrategyTest::write_json(std::string& out, const std::function<void(std::string&)>& write_expected) const {
  json::ObjectWriter o(out);
  json::write_string(o.key("id"), id);
  json::write_value(o.key("strategy"), strategy);
  json::write_string(o.key("dataset_ref"), dataset_ref);
  // A supplied writer always wins over the test's own expected value; with neither, the "expected"
  // key is left out.
  if (write_expected) {
    write_expected(o.key("expected"));
  } else if (expected) {
    json::write_value(o.key("expected"), *expected);
  }
  write_tolerances(o.key("tolerances"), tolerances);
  // property_checks is always written, even when empty; "fuzz" appears only when the test has one.
  json::ArrayWriter checks(o.key("property_checks"));
  for (const Property& p : property_checks) p.write_json(checks.next());
  checks.close();
  if (fuzz) fuzz->write_json(o.key("fuzz"));
  o.close();
}

}  // namespace velmor::strategy_ci
