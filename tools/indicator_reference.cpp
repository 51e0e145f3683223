// Prints the indicator catalogue as docs/indicators.md and
// docs/indicators.json: every accepted name with its parameters, input,
// outputs, warm-up at the sample parameters and the file defining its type.
//
//   indicator_reference ROOT --write   rewrites ROOT/docs/indicators.{md,json}
//   indicator_reference ROOT --check   fails when either file differs
//
// The defining file is the header below ROOT/src/indicators that declares the
// type the row's builder is given in ROOT/src/registry/catalogue.cpp, found
// anew on every run, so the pages follow the code when files move.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "json/writer.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"

namespace {

namespace fs = std::filesystem;
using velmor::registry::CatalogueEntry;
using velmor::registry::FirstValue;
using velmor::registry::InputKind;

// How the probes are described on the page.
constexpr std::string_view kProbes = "U 1, 2, 16777216, 16777217; F -1, 0, 0.5, 1, 2; W 0";

// The period the sample parameters are shown at.
constexpr std::uint64_t kPeriod = 14;

std::string_view input_name(InputKind k) {
  switch (k) {
    case InputKind::None: return "";
    case InputKind::Close: return "close";
    case InputKind::Candle: return "candle";
    case InputKind::Pair: return "pair";
    case InputKind::Derivatives: return "derivatives";
    case InputKind::CrossSection: return "cross_section";
    case InputKind::Trades: return "trades";
    case InputKind::OrderBook: return "order_book";
    case InputKind::TradesBook: return "trades_book";
  }
  return "";
}

// Whether a strategy test through the Python module, which carries candles
// only, can feed the type.
bool module_tests_feed(InputKind k) { return k == InputKind::Close || k == InputKind::Candle; }

std::string_view first_value_name(FirstValue f) {
  switch (f) {
    case FirstValue::AtWarmUp: return "at_warm_up";
    case FirstValue::BarAfterWarmUp: return "bar_after_warm_up";
    case FirstValue::NotBeforeWarmUp: return "not_before_warm_up";
    case FirstValue::DataDependent: return "data_dependent";
  }
  return "";
}

std::string_view kind_name(char kind) {
  switch (kind) {
    case 'U': return "positive_integer";
    case 'F': return "number";
    case 'I': return "i32";
    case 'W': return "u32";
  }
  return "";
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string number(double v) { return velmor::json::format_plain_number(v); }

bool word_at(std::string_view text, std::size_t at, std::string_view word) {
  if (text.substr(at, word.size()) != word) return false;
  const std::size_t end = at + word.size();
  if (end >= text.size()) return false;
  const char c = text[end];
  return !(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
}

// Whether text defines the type: "struct T", "class T" (not a declaration
// ending in ';') or "using T =".
bool defines(std::string_view text, std::string_view type) {
  for (std::string_view lead : {"struct ", "class ", "using "}) {
    std::string key(lead);
    key += type;
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
      if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n') continue;
      if (!word_at(text, at + lead.size(), type)) continue;
      const std::size_t rest = text.find_first_not_of(' ', at + key.size());
      if (rest == std::string_view::npos) continue;
      if (lead == "using ") {
        if (text[rest] == '=') return true;
      } else if (text.find_first_of(";{", rest) != std::string_view::npos &&
                 text[text.find_first_of(";{", rest)] == '{') {
        return true;
      }
    }
  }
  return false;
}

struct Sources {
  std::vector<std::pair<std::string, std::string>> files;  // path from the root, text

  explicit Sources(const fs::path& root) {
    std::vector<fs::path> paths;
    for (const auto& f : fs::recursive_directory_iterator(root / "src" / "indicators"))
      if (f.path().extension() == ".hpp") paths.push_back(f.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) files.emplace_back(fs::relative(p, root).generic_string(), read(p));
  }

  // The header defining the type; empty when none does.
  std::string defining(std::string_view type) const {
    for (const auto& [path, text] : files)
      if (defines(text, type)) return path;
    return {};
  }
};

bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The type each row hands to `builder`, by row name, read from the
// catalogue's source: a type declared by `using` keeps no name of its own in
// the program, and only that name leads to the file declaring it.
std::map<std::string, std::string, std::less<>> builder_types(std::string_view text) {
  static constexpr std::string_view kBuilder = "ind::builder<ind::";
  std::map<std::string, std::string, std::less<>> out;
  for (std::size_t at = text.find(kBuilder); at != std::string_view::npos; at = text.find(kBuilder, at + 1)) {
    std::size_t end = at + kBuilder.size();
    while (end < text.size() && identifier_char(text[end])) ++end;
    // The row's name is the first string of the nearest row call before it.
    std::size_t call = std::string_view::npos;
    for (std::string_view lead : {"own(\"", "shared(\"", "factory(\""}) {
      for (std::size_t c = text.rfind(lead, at); c != std::string_view::npos; c = text.rfind(lead, c - 1)) {
        if (c == 0 || !identifier_char(text[c - 1])) {
          if (call == std::string_view::npos || c + lead.size() > call) call = c + lead.size();
          break;
        }
        if (c == 0) break;
      }
    }
    if (call == std::string_view::npos) continue;
    const std::size_t quote = text.find('"', call);
    if (quote == std::string_view::npos) continue;
    out.emplace(std::string(text.substr(call, quote - call)), std::string(text.substr(at + kBuilder.size(),
                                                                                     end - at - kBuilder.size())));
  }
  return out;
}

// Values tried at each position with the others at their samples: those the
// type refuses show its own checks beyond the reader's.
std::span<const double> probes(char kind) {
  static constexpr double kCount[] = {1.0, 2.0, 16777216.0, 16777217.0};
  static constexpr double kNumber[] = {-1.0, 0.0, 0.5, 1.0, 2.0};
  static constexpr double kU32[] = {0.0};
  switch (kind) {
    case 'U': return kCount;
    case 'F': return kNumber;
    case 'W': return kU32;
  }
  return {};
}

struct Refusal {
  double value;
  std::string message;
};

struct Fact {
  const CatalogueEntry* e;
  std::vector<double> sample;
  std::optional<std::uint64_t> warm_up;
  std::string type;  // as the row names it
  std::string file;
  std::vector<std::vector<Refusal>> refused;  // per position
};

std::vector<std::vector<Refusal>> refusals(const CatalogueEntry& e, const std::vector<double>& sample) {
  std::vector<std::vector<Refusal>> out;
  const std::string_view sig = e.signature();
  for (std::size_t i = 0; i < sig.size(); ++i) {
    out.emplace_back();
    for (double probe : probes(sig[i])) {
      std::vector<double> params = sample;
      params[i] = probe;
      auto a = velmor::registry::build_indicator(e.name, params);
      if (!a) out.back().push_back({probe, a.error().second});
    }
  }
  return out;
}

std::vector<Fact> facts(const Sources& sources, std::string_view catalogue_text,
                        std::vector<std::string>& problems) {
  const auto types = builder_types(catalogue_text);
  std::vector<Fact> out;
  for (const auto& e : velmor::registry::catalogue()) {
    Fact f{&e, {}, std::nullopt, {}, {}, {}};
    if (e.route != velmor::registry::Route::Alias) {
      f.sample = velmor::registry::sample_params(e, kPeriod);
      auto a = velmor::registry::build_indicator(e.name, f.sample);
      if (a) f.warm_up = (*a)->warm_up();
      else problems.push_back(std::string(e.name) + ": " + a.error().display());
      f.refused = refusals(e, f.sample);
      if (const auto t = types.find(e.name); t != types.end()) f.type = t->second;
      f.file = f.type.empty() ? std::string() : sources.defining(f.type);
      if (f.type.empty()) problems.push_back(std::string(e.name) + ": the catalogue's source names no builder type");
      else if (f.file.empty()) problems.push_back(std::string(e.name) + ": no file defines " + f.type);
    }
    out.push_back(std::move(f));
  }
  return out;
}

std::string markdown(const std::vector<Fact>& facts) {
  std::map<std::string_view, int> per_input;
  int types = 0;
  for (const auto& f : facts) {
    if (f.e->route == velmor::registry::Route::Alias) continue;
    ++types;
    ++per_input[input_name(f.e->input())];
  }
  std::ostringstream o;
  o << "# Indicator reference\n\n"
    << "Generated by `indicator_reference` from the catalogue; do not edit by hand. To regenerate:\n"
    << "`cmake --build build/release --target indicator_docs`. The same facts for tools: `indicators.json`.\n\n"
    << facts.size() << " names: " << types << " types and " << facts.size() - static_cast<std::size_t>(types)
    << " aliases. Types per input:";
  for (const auto& [name, n] : per_input) o << ' ' << name << ' ' << n << ',';
  o.seekp(-1, std::ios_base::cur);
  o << ".\n\n"
    << "## Reading the table\n\n"
    << "- **Parameters**: the `params` list of an indicator, by position; each shows its name, kind and, in\n"
    << "  brackets, the sample value at period " << kPeriod << " and the probed values the type refuses, each\n"
    << "  tried with the other parameters at their samples (" << kProbes << ").\n"
    << "  No parameter has a default, and values beyond those listed are ignored. Every listed position is read\n"
    << "  and checked before the type's own checks run:\n"
    << "  - `U` positive integer: finite, above 0 and whole (within 2.2e-16); most window lengths are also\n"
    << "    refused above " << velmor::core::MAX_PERIOD << ".\n"
    << "  - `F` number: any finite number.\n"
    << "  - `I` i32: a whole number in -2147483648 .. 2147483647.\n"
    << "  - `W` u32: a whole number in 0 .. 4294967295.\n"
    << "  A reader's refusal names the position, counted from 0 (\"parameter #1 must be finite\"); the JSON\n"
    << "  gives the message of each probed refusal.\n"
    << "- **Input**: what the type reads from each bar. `close` and `candle` types work in every strategy test.\n"
    << "  `pair` types also read the reference series' close, and `derivatives`, `cross_section`, `trades`,\n"
    << "  `order_book` and `trades_book` types read the feeds of a run request: strategy tests through the\n"
    << "  Python module carry candles only, so these give no value there (column **Module**).\n"
    << "- **Outputs**: the names a rule reads as `indicator.output`, in order; the first is the value itself.\n"
    << "  A single-output type has none: a rule reads its value by the indicator's name. A misspelt output\n"
    << "  name reads as absent, it is not an error.\n"
    << "- **Warm-up**: the bars the type declares it needs at the sample parameters. **First value**: `at` the\n"
    << "  warm-up's bar, `after` one bar later, `not before` (the type waits for a pattern, swing or setup in\n"
    << "  the data, never before the warm-up), `data` (the type counts days, trade prints or swings, not bars).\n"
    << "- **Defined in**: the header declaring (`class`, `struct` or `using`) the type the row builds; the JSON\n"
    << "  gives that type's name as `type`.\n\n"
    << "| Name | Parameters | Input | Module | Outputs | Warm-up | First value | Defined in |\n"
    << "|---|---|---|---|---|---|---|---|\n";
  for (const auto& f : facts) {
    const CatalogueEntry& e = *f.e;
    o << "| " << e.name << " | ";
    if (e.route == velmor::registry::Route::Alias) {
      o << "as " << e.target << " | | | | | | |\n";
      continue;
    }
    const std::string_view sig = e.signature();
    for (std::size_t i = 0; i < sig.size(); ++i) {
      o << (i ? ", " : "") << '`' << e.params[i] << "` " << sig[i] << " (" << number(f.sample[i]);
      for (std::size_t r = 0; r < f.refused[i].size(); ++r)
        o << (r ? ", " : "; refuses ") << number(f.refused[i][r].value);
      o << ')';
    }
    o << " | " << input_name(e.input()) << " | " << (module_tests_feed(e.input()) ? "yes" : "no") << " | ";
    bool first = true;
    for (auto name : e.outputs()) {
      o << (first ? "" : ", ") << '`' << name << '`';
      first = false;
    }
    o << " | ";
    if (f.warm_up) o << *f.warm_up;
    static constexpr std::string_view kFirst[] = {"at", "after", "not before", "data"};
    o << " | " << kFirst[static_cast<int>(e.first)] << " | " << f.file << " |\n";
  }
  return o.str();
}

std::string json_text(const std::vector<Fact>& facts) {
  namespace json = velmor::json;
  std::string out = "[\n";
  bool first_row = true;
  for (const auto& f : facts) {
    const CatalogueEntry& e = *f.e;
    if (!first_row) out += ",\n";
    first_row = false;
    json::ObjectWriter o(out);
    json::write_string(o.key("name"), e.name);
    if (e.route == velmor::registry::Route::Alias) {
      json::write_string(o.key("alias_of"), e.target);
      o.close();
      continue;
    }
    std::string& params = o.key("parameters");
    params += '[';
    const std::string_view sig = e.signature();
    for (std::size_t i = 0; i < sig.size(); ++i) {
      if (i) params += ',';
      json::ObjectWriter p(params);
      json::write_string(p.key("name"), e.params[i]);
      json::write_string(p.key("kind"), std::string_view(&sig[i], 1));
      json::write_string(p.key("reader"), kind_name(sig[i]));
      json::write_number(p.key("sample"), f.sample[i]);
      std::string& refuses = p.key("refuses");
      refuses += '[';
      for (std::size_t r = 0; r < f.refused[i].size(); ++r) {
        if (r) refuses += ',';
        json::ObjectWriter x(refuses);
        json::write_number(x.key("value"), f.refused[i][r].value);
        json::write_string(x.key("message"), f.refused[i][r].message);
        x.close();
      }
      refuses += ']';
      p.close();
    }
    params += ']';
    json::write_string(o.key("input"), input_name(e.input()));
    json::write_bool(o.key("module_tests_feed"), module_tests_feed(e.input()));
    std::string& outs = o.key("outputs");
    outs += '[';
    bool first = true;
    for (auto name : e.outputs()) {
      if (!first) outs += ',';
      first = false;
      json::write_string(outs, name);
    }
    outs += ']';
    if (f.warm_up) json::write_u64(o.key("warm_up"), *f.warm_up);
    else json::write_null(o.key("warm_up"));
    json::write_string(o.key("first_value"), first_value_name(e.first));
    json::write_string(o.key("type"), f.type);
    json::write_string(o.key("defined_in"), f.file);
    o.close();
  }
  out += "\n]\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::string_view(argv[2]) != "--write" && std::string_view(argv[2]) != "--check")) {
    std::fprintf(stderr, "usage: indicator_reference ROOT --write|--check\n");
    return 2;
  }
  const fs::path root = argv[1];
  const bool write = std::string_view(argv[2]) == "--write";
  std::vector<std::string> problems;
  const Sources sources(root);
  const auto all = facts(sources, read(root / "src" / "registry" / "catalogue.cpp"), problems);
  for (const auto& p : problems) std::fprintf(stderr, "indicator_reference: %s\n", p.c_str());
  if (!problems.empty()) return 1;

  const std::pair<fs::path, std::string> pages[] = {{root / "docs" / "indicators.md", markdown(all)},
                                                    {root / "docs" / "indicators.json", json_text(all)}};
  int stale = 0;
  for (const auto& [path, text] : pages) {
    if (write) {
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << text;
    } else if (read(path) != text) {
      std::fprintf(stderr, "%s is stale: regenerate it with `cmake --build build/release --target indicator_docs`\n",
                   path.generic_string().c_str());
      ++stale;
    }
  }
  return stale == 0 ? 0 : 1;
}
