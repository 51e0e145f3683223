// The indicator reference in docs/ read as a user reads it: each row's
// "defined in" file declares the type its catalogue row builds, and its
// warm-up rule gives the warm-up at parameters the pages never tried, and
// its values keep to the codes or range the page states, every code listed
// occurring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/patterns/forming_patterns.hpp"
#include "json/value.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"

namespace velmor::registry {
namespace indicator_reference_test {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(VELMOR_TESTS_DIR).parent_path();

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string& text_of(const std::string& path) {
  static std::map<std::string, std::string> cache;
  auto [at, fresh] = cache.try_emplace(path);
  if (fresh) at->second = read(kRoot / path);
  return at->second;
}

// The JSON rows by name.
std::map<std::string, json::Value> rows() {
  auto parsed = json::parse(read(kRoot / "docs" / "indicators.json"));
  EXPECT_TRUE(parsed.has_value());
  std::map<std::string, json::Value> out;
  if (!parsed) return out;
  for (const auto& row : parsed->as_array()) out.emplace(row.find("name")->as_string(), row);
  return out;
}

// The type's own declaration in a header: a class or struct with a body,
// or an alias.
bool declares(const std::string& text, const std::string& type) {
  const std::regex decl("(^|[\\s;{}])((class|struct)\\s+" + type + "(\\s+final)?\\s*(:[^;{]*)?\\{|using\\s+" + type +
                        "\\s*=)");
  return std::regex_search(text, decl);
}

TEST(IndicatorReference, EveryDefinedInFileDeclaresTheRowsBuilderType) {
  const auto by_name = rows();
  const std::string catalogue_source = read(kRoot / "src" / "registry" / "catalogue.cpp");
  std::size_t types = 0;
  std::vector<std::string> wrong;
  for (const auto& e : catalogue()) {
    if (e.route == Route::Alias) continue;
    ++types;
    const std::string name(e.name);
    const auto row = by_name.find(name);
    if (row == by_name.end()) {
      wrong.push_back(name + ": no row");
      continue;
    }
    const std::string type = row->second.find("type")->as_string();
    const std::string file = row->second.find("defined_in")->as_string();
    // The row of the catalogue hands exactly this type to its builder.
    const std::regex built("\\(\\s*\"" + name + "\"\\s*,(\\s*\"\\w*\"\\s*,)?\\s*ind::builder<ind::" + type +
                           "[,>]");
    if (!std::regex_search(catalogue_source, built)) wrong.push_back(name + ": the catalogue does not build " + type);
    else if (!file.starts_with("src/indicators/") || !fs::is_regular_file(kRoot / file))
      wrong.push_back(name + ": no file " + file);
    else if (!declares(text_of(file), type)) wrong.push_back(name + ": " + file + " does not declare " + type);
  }
  // The page lists no type the catalogue lacks: its rows with a type are
  // exactly the catalogue's types, however many there are.
  EXPECT_EQ(std::ranges::count_if(by_name, [](const auto& row) { return row.second.find("type") != nullptr; }),
            static_cast<std::ptrdiff_t>(types));
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << types << " wrong, first: " << wrong.front();
}

// A template's file never stands for the types declared from it elsewhere.
TEST(IndicatorReference, NamesTheAliasNotItsTemplate) {
  const auto by_name = rows();
  for (const auto& [name, type, file] : {std::tuple{"Doji", "Doji", "single_candle_patterns.hpp"},
                                          std::tuple{"Engulfing", "Engulfing", "two_candle_patterns.hpp"}}) {
    const auto& row = by_name.at(name);
    EXPECT_EQ(row.find("type")->as_string(), type);
    EXPECT_TRUE(row.find("defined_in")->as_string().ends_with(file)) << row.find("defined_in")->as_string();
  }
}

std::vector<double> numbers(const json::Value& list) {
  std::vector<double> out;
  for (const auto& v : list.as_array()) out.push_back(v.as_number().to_f64());
  return out;
}

// The documented rule at parameter sets drawn at random: every integer
// position from 1 to 64 (a 0 sample stays), numbers at their samples.
TEST(IndicatorReference, WarmUpRulesHoldAtRandomParameters) {
  std::mt19937_64 draw(46);
  std::uniform_int_distribution<int> position(1, 64);
  std::size_t rules = 0, built = 0, wrong = 0;
  std::string first_wrong;
  for (const auto& [name, row] : rows()) {
    const json::Value* rule = row.find("warm_up_rule");
    if (rule == nullptr || rule->is_null()) continue;
    ++rules;
    const bool largest = rule->find("form")->as_string() == "max";
    const std::vector<double> per = numbers(*rule->find("per_parameter"));
    const std::vector<double> offset = largest ? numbers(*rule->find("offset_per_parameter")) : per;
    const auto& params = row.find("parameters")->as_array();
    for (int k = 0; k < 40; ++k) {
      std::vector<double> p;
      double expected = largest ? -1.0 : rule->find("constant")->as_number().to_f64();
      for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& param = params[i];
        const json::Value* read_as = param.find("read_as");
        const double sample = param.find("sample")->as_number().to_f64();
        const bool whole =
            param.find("kind")->as_string() != "F" && (read_as == nullptr || read_as->as_number().to_f64() != 0.0);
        p.push_back(whole ? position(draw) : sample);
        const double as_read = read_as != nullptr ? read_as->as_number().to_f64() : p.back();
        if (!largest) expected += per[i] * as_read;
        else if (per[i] != 0.0) expected = std::max(expected, per[i] * as_read + offset[i]);
      }
      auto a = build_indicator(name, p);
      if (!a) continue;
      ++built;
      if (static_cast<double>((*a)->warm_up()) == expected) continue;
      if (wrong++ == 0) first_wrong = name;
    }
  }
  EXPECT_GT(rules, 450u);
  EXPECT_GT(built, rules * 20);
  EXPECT_EQ(wrong, 0u) << "of " << built << " sets; the first: " << first_wrong;
}

// Hourly candles through calm, wild and flat stretches, trending up and
// down, mostly on a 0.25 grid so that prices meet, in one stretch off it so
// that ratios round; the reference close follows the close with noise of
// its own.
struct Market {
  std::vector<core::Candle> candles;
  std::vector<double> reference;
};

Market market() {
  std::mt19937_64 draw(46);
  std::normal_distribution<double> z(0.0, 1.0);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Market m;
  double close = 100.0, reference = 50.0;
  for (int i = 0; i < 8000; ++i) {
    const int stretch = (i / 400) % 5;
    const double vol = stretch == 0 ? 0.3 : stretch == 1 ? 2.0 : stretch == 3 ? 0.0 : 0.8;
    const double drift = ((i / 250) % 4 - 1.5) * 0.15 * (vol > 0.0);
    auto price = [&](double x) { return std::max(0.5, stretch == 4 ? x : std::round(x * 4.0) / 4.0); };
    const double open = u(draw) < 0.1 ? price(close + vol * z(draw)) : close;
    const double next = u(draw) < 0.05 ? open : price(open + drift + vol * z(draw));
    const double high = std::max(open, next) + (vol > 0.0 ? price(vol * u(draw)) : 0.0);
    const double low = std::max(0.25, std::min(open, next) - (vol > 0.0 ? price(vol * u(draw)) : 0.0));
    m.candles.push_back({1700000000000 + i * 3600000LL, open, high, low, next, std::round(1000.0 * u(draw))});
    reference += 0.5 * (next - close) + 0.3 * z(draw);
    m.reference.push_back(reference);
    close = next;
  }
  return m;
}

// The row's type at its sample parameters run over the market: each
// output's values by name ("" the value itself).
std::map<std::string, std::vector<double>> values_on(const Market& data, const std::string& name,
                                                     const json::Value& row) {
  std::map<std::string, std::vector<double>> seen;
  const std::string input = row.find("input")->as_string();
  EXPECT_TRUE(input == "close" || input == "candle" || input == "pair") << name;
  std::vector<double> params;
  for (const auto& p : row.find("parameters")->as_array()) params.push_back(p.find("sample")->as_number().to_f64());
  auto a = build_indicator(name, params);
  EXPECT_TRUE(a.has_value()) << name;
  if (!a) return seen;
  for (std::size_t i = 0; i < data.candles.size(); ++i) {
    const core::BarContext bar{data.reference[i], std::nullopt, data.candles[i], {}, nullptr, nullptr};
    const auto v = (*a)->update(bar);
    if (!v) continue;
    seen[""].push_back(*v);
    for (const auto& [output, x] : (*a)->outputs()) seen[std::string(output)].push_back(x);
  }
  return seen;
}

TEST(IndicatorReference, ValuesKeepToTheirCodesAndRanges) {
  const Market data = market();
  std::size_t facts = 0, checked = 0, wrong = 0;
  std::string first_wrong;
  for (const auto& [name, row] : rows()) {
    const json::Value* values = row.find("values");
    if (values == nullptr || values->as_array().empty()) continue;
    auto seen = values_on(data, name, row);
    for (const auto& fact : values->as_array()) {
      ++facts;
      const std::string output = fact.find("output")->as_string();
      const auto& got = seen[output];
      EXPECT_FALSE(got.empty()) << name << " gave no " << output;
      const json::Value* codes = fact.find("codes");
      const json::Value* range = fact.find("range");
      for (double x : got) {
        ++checked;
        bool keeps = false;
        if (codes != nullptr) {
          for (const auto& c : codes->as_array()) keeps = keeps || c.find("value")->as_number().to_f64() == x;
        } else {
          // A range held "up to rounding" may be passed by a step or two.
          const auto bounds = numbers(*range);
          const json::Value* rounding = fact.find("rounding");
          const double slack = rounding != nullptr && rounding->as_bool() ? 4.5e-16 : 0.0;
          keeps = bounds[0] - std::fabs(bounds[0]) * slack <= x && x <= bounds[1] + std::fabs(bounds[1]) * slack;
        }
        if (!keeps && wrong++ == 0) first_wrong = name + "." + output + " " + std::to_string(x);
      }
    }
  }
  EXPECT_GT(facts, 120u);
  EXPECT_EQ(wrong, 0u) << "of " << checked << " values; the first: " << first_wrong;
}

// The row's value facts; an alias row has none.
const std::vector<json::Value>& facts_of(const json::Value& row) {
  static const std::vector<json::Value> kNone;
  const json::Value* values = row.find("values");
  return values == nullptr ? kNone : values->as_array();
}

// Every code a row lists occurs. Each code besides 0 of a pattern type has
// a hand-made run that forms it, as most patterns never form on random
// bars; 0, and the codes of the other coded types, show on the market or,
// where they never do there, on a run of their own.
TEST(IndicatorReference, EveryListedCodeOccurs) {
  namespace forming = indicators::testing;
  std::vector<forming::FormingRun> runs = forming::forming_runs();
  runs.push_back({{"NewPriceLines", {forming::U(2)}}, "", forming::closes({10, 9, 8}), 1.0, "two lower closes"});
  const auto by_name = rows();
  // The codes each row lists, by "name.output".
  std::map<std::string, std::set<double>> listed;
  for (const auto& [name, row] : by_name)
    for (const auto& fact : facts_of(row))
      if (const json::Value* codes = fact.find("codes"))
        for (const auto& c : codes->as_array())
          listed[name + "." + fact.find("output")->as_string()].insert(c.find("value")->as_number().to_f64());
  std::map<std::string, std::set<double>> formed;
  for (const auto& r : runs) {
    const std::string key = r.built.name + "." + r.output;
    EXPECT_TRUE(listed[key].contains(r.code)) << key << " lists no " << r.code << " (" << r.what << ")";
    if (forming::forms(r)) formed[key].insert(r.code);
    else ADD_FAILURE() << key << " (" << r.what << ") gives " << forming::last_of(r).value_or(-9.0) << ", not "
                       << r.code;
  }
  const Market data = market();
  std::size_t codes = 0, pattern_facts = 0;
  std::vector<std::string> missing;
  for (const auto& [name, row] : by_name) {
    std::map<std::string, std::vector<double>> on_market;
    bool pattern = false;
    for (const auto& fact : facts_of(row)) {
      if (fact.find("codes") == nullptr) continue;
      if (on_market.empty()) {
        on_market = values_on(data, name, row);
        pattern = row.find("defined_in")->as_string().starts_with("src/indicators/patterns/");
      }
      pattern_facts += pattern;
      const std::string key = name + "." + fact.find("output")->as_string();
      const auto& seen = on_market[fact.find("output")->as_string()];
      for (double c : listed[key]) {
        ++codes;
        const bool shown = (c == 0.0 || !pattern) && std::find(seen.begin(), seen.end(), c) != seen.end();
        if (!shown && !formed[key].contains(c)) missing.push_back(key + " " + std::to_string(c));
      }
    }
  }
  EXPECT_GT(pattern_facts, 85u);
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " of " << codes << " codes never occur:" << list;
}

}  // namespace indicator_reference_test
}  // namespace velmor::registry
