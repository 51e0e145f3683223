// The indicator reference in docs/ read as a user reads it: each row's
// "defined in" file declares the type its catalogue row builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "json/value.hpp"
#include "registry/catalogue.hpp"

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
  EXPECT_EQ(types, 495u);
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

}  // namespace indicator_reference_test
}  // namespace velmor::registry
