// Prints the indicator catalogue as docs/indicators.md and
// docs/indicators.json: every accepted name with its parameters, input,
// outputs, what its values mean where a fact is kept, warm-up at the sample
// parameters and the rule it follows, the file defining its type, and a line
// on what it computes (tools/descriptions/).
//
//   indicator_reference ROOT --write   rewrites ROOT/docs/indicators.{md,json}
//   indicator_reference ROOT --check   fails when either file differs
//
// The defining file is the header below ROOT/src/indicators that declares the
// type the row's builder is given in ROOT/src/registry/catalogue.cpp, found
// anew on every run, so the pages follow the code when files move.
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "indicator_descriptions.hpp"
#include "json/writer.hpp"
#include "registry/catalogue.hpp"
#include "registry/params.hpp"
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

// The shortest text that reads back as v: 14, 0.85, 1e-06, 1e-300.
std::string number(double v) {
  char text[velmor::json::NUMBER_MAX];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// What a reader makes of v at a position of this kind: a U position reads a
// positive value not above EPS as 0.
double read_as(char kind, double v) {
  namespace reg = velmor::registry;
  const std::span<const double> one(&v, 1);
  switch (kind) {
    case 'U':
      if (auto r = reg::param_positive_int(one, 0, {})) return static_cast<double>(*r);
      break;
    case 'I':
      if (auto r = reg::param_i32(one, 0, {})) return static_cast<double>(*r);
      break;
    case 'W':
      if (auto r = reg::param_u32(one, 0, {})) return static_cast<double>(*r);
      break;
  }
  return v;
}

bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool word_at(std::string_view text, std::size_t at, std::string_view word) {
  if (text.substr(at, word.size()) != word) return false;
  const std::size_t end = at + word.size();
  if (end >= text.size()) return false;
  return !identifier_char(text[end]);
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

  // The template a `using` declaration of the type names in the file
  // ("CandlePattern"); empty for a class or struct.
  std::string family(std::string_view path, std::string_view type) const {
    for (const auto& [p, text] : files) {
      if (p != path) continue;
      const std::string key = "using " + std::string(type);
      for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        std::size_t c = text.find_first_not_of(' ', at + key.size());
        if (c == std::string::npos || text[c] != '=') continue;
        c = text.find_first_not_of(' ', c + 1);
        std::size_t end = c;
        while (end < text.size() && (identifier_char(text[end]) || text[end] == ':')) ++end;
        const std::string_view name = std::string_view(text).substr(c, end - c);
        const std::size_t colon = name.rfind("::");
        return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
      }
    }
    return {};
  }

  // The header defining the type; empty when none does.
  std::string defining(std::string_view type) const {
    for (const auto& [path, text] : files)
      if (defines(text, type)) return path;
    return {};
  }
};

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
    for (std::string_view lead : {"own(", "shared(", "factory("}) {
      for (std::size_t c = text.rfind(lead, at); c != std::string_view::npos; c = text.rfind(lead, c - 1)) {
        if (c == 0 || !identifier_char(text[c - 1])) {
          if (call == std::string_view::npos || c + lead.size() > call) call = c + lead.size();
          break;
        }
      }
    }
    if (call == std::string_view::npos) continue;
    const std::size_t open = text.find_first_not_of(" \n", call);
    if (open == std::string_view::npos || text[open] != '"') continue;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) continue;
    out.emplace(std::string(text.substr(open + 1, close - open - 1)),
                std::string(text.substr(at + kBuilder.size(), end - at - kBuilder.size())));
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

std::optional<std::uint64_t> warm_up_at(const CatalogueEntry& e, const std::vector<double>& params) {
  auto a = velmor::registry::build_indicator(e.name, params);
  if (!a) return std::nullopt;
  return (*a)->warm_up();
}

// The warm-up as whole-number terms of the integer parameters, as read:
// constant + the sum of per[i] x parameter i, or the largest of
// per[i] x parameter i + offset[i] over the parameters that move it.
struct WarmUpRule {
  bool largest = false;
  std::int64_t constant = 0;
  std::vector<std::int64_t> per;
  std::vector<std::int64_t> offset;

  std::int64_t at(std::string_view sig, const std::vector<double>& params) const {
    std::int64_t w = constant;
    bool first = true;
    for (std::size_t i = 0; i < per.size(); ++i) {
      if (per[i] == 0) continue;
      const std::int64_t term = per[i] * static_cast<std::int64_t>(read_as(sig[i], params[i]));
      if (!largest) w += term;
      else w = first ? term + offset[i] : std::max(w, term + offset[i]);
      first = false;
    }
    return w;
  }
};

// Parameter sets a rule must hold at: other periods, each integer parameter
// alone moved by steps and factors, all moved at once; the last is every
// integer parameter doubled.
std::vector<std::vector<double>> rule_tries(const CatalogueEntry& e, const std::vector<double>& sample) {
  const std::string_view sig = e.signature();
  std::vector<std::vector<double>> tries;
  for (std::uint64_t n : {1, 2, 3, 5, 9, 28, 50, 100}) tries.push_back(velmor::registry::sample_params(e, n));
  std::vector<double> all_up = sample, all_thrice = sample, all_twice = sample;
  for (std::size_t i = 0; i < sig.size(); ++i) {
    if (sig[i] == 'F') continue;
    const double x = read_as(sig[i], sample[i]);
    for (double to : {x + 2.0, x + 7.0, x * 2.0, x * 3.0, x - 2.0, x * 5.0 + 9.0}) {
      tries.push_back(sample);
      tries.back()[i] = to;
    }
    all_up[i] = x + 1.0;
    all_thrice[i] = x * 3.0;
    if (x > 0.0) all_twice[i] = x * 2.0;  // a 0 stays: doubled it is still 0
  }
  tries.push_back(all_up);
  tries.push_back(all_thrice);
  tries.push_back(all_twice);
  return tries;
}

// The rule read off single steps of each integer parameter, kept only when
// it gives the declared warm-up at every set of rule_tries that the type
// accepts: a sum when steps from the samples fit, else the largest of the
// terms seen with one parameter far above the others. None when a number
// parameter moves the warm-up.
std::optional<WarmUpRule> warm_up_rule(const CatalogueEntry& e, const std::vector<double>& sample,
                                       std::uint64_t warm_up) {
  const std::string_view sig = e.signature();
  const auto tries = rule_tries(e, sample);
  auto warm = [&](std::size_t i, double to) -> std::optional<std::int64_t> {
    std::vector<double> p = sample;
    p[i] = to;
    const auto w = warm_up_at(e, p);
    if (!w || *w > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(*w);
  };
  auto holds = [&](const WarmUpRule& rule) {
    for (const auto& p : tries)
      if (const auto w = warm_up_at(e, p); w && static_cast<std::int64_t>(*w) != rule.at(sig, p)) return false;
    return true;
  };
  if (warm_up > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
  const auto base = static_cast<std::int64_t>(warm_up);
  double far = 8.0;
  for (std::size_t i = 0; i < sig.size(); ++i) {
    const double x = read_as(sig[i], sample[i]);
    if (sig[i] != 'F') {
      far = std::max(far, 4.0 * x + 8.0);
      continue;
    }
    bool tried = false;
    for (double to : {x * 2.0, x / 2.0, x + 1.0, x - 1.0}) {
      const auto w = warm(i, to);
      if (w && *w != base) return std::nullopt;
      tried = tried || w.has_value();
    }
    if (!tried) return std::nullopt;
  }
  WarmUpRule sum{false, base, std::vector<std::int64_t>(sig.size(), 0), std::vector<std::int64_t>(sig.size(), 0)};
  WarmUpRule largest{true, 0, sum.per, sum.offset};
  bool stepped = true;
  for (std::size_t i = 0; i < sig.size(); ++i) {
    if (sig[i] == 'F') continue;
    const double x = read_as(sig[i], sample[i]);
    if (const auto up = warm(i, x + 1.0)) sum.per[i] = *up - base;
    else if (const auto down = warm(i, x - 1.0)) sum.per[i] = base - *down;
    else stepped = false;
    sum.constant -= sum.per[i] * static_cast<std::int64_t>(x);
    const auto at_far = warm(i, far), past_far = warm(i, far + 1.0);
    if (at_far && past_far) {
      largest.per[i] = *past_far - *at_far;
      largest.offset[i] = *at_far - largest.per[i] * static_cast<std::int64_t>(far);
    }
  }
  if (stepped && holds(sum)) return sum;
  if (std::count_if(largest.per.begin(), largest.per.end(), [](std::int64_t k) { return k != 0; }) > 1 &&
      holds(largest))
    return largest;
  return std::nullopt;
}

// The rule over parameter names: "slow + signal - 1", "2 x period",
// "max(ema_period, atr_period)".
std::string rule_text(const CatalogueEntry& e, const WarmUpRule& rule) {
  auto term = [](std::string& out, std::int64_t k, std::string_view name) {
    if (k == 0) return;
    const std::uint64_t size = k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    out += out.empty() ? (k < 0 ? "-" : "") : (k < 0 ? " - " : " + ");
    if (name.empty() || size != 1) out += std::to_string(size);
    if (!name.empty()) out += (size != 1 ? " x " : "") + std::string(name);
  };
  std::string out;
  for (std::size_t i = 0; i < rule.per.size(); ++i) {
    if (!rule.largest) {
      term(out, rule.per[i], e.params[i]);
    } else if (rule.per[i] != 0) {
      std::string one;
      term(one, rule.per[i], e.params[i]);
      term(one, rule.offset[i], {});
      out += (out.empty() ? "max(" : ", ") + one;
    }
  }
  if (out.empty()) return "fixed";
  if (rule.largest) out += ')';
  else term(out, rule.constant, {});
  return out;
}

// What a value means: the codes an output takes, each with its sense, or the
// range it lies in. A fact covers the types listed or, with no list, every
// type declared from the family's template; a listed type's fact wins over
// its family's. The output "" is a single-output type's value.
struct Code {
  double value;
  std::string_view means;
};

struct Meaning {
  std::string_view family;
  std::vector<std::string_view> types;
  std::string_view output;
  std::vector<Code> codes;  // empty for a range
  double low = 0.0;
  double high = 0.0;
  std::string_view note;
  bool rounding = false;  // the range's ratio may pass a bound by a rounding step
};

Meaning coded(std::vector<std::string_view> types, std::string_view output, std::vector<Code> codes,
              std::string_view note = {}) {
  return {{}, std::move(types), output, std::move(codes), 0.0, 0.0, note};
}

Meaning ranged(std::vector<std::string_view> types, std::string_view output, double low, double high,
               std::string_view note = {}) {
  return {{}, std::move(types), output, {}, low, high, note};
}

// A range whose bound is a ratio reaching it exactly in real numbers only.
Meaning ranged_rounding(std::vector<std::string_view> types, double low, double high) {
  Meaning m = ranged(std::move(types), {}, low, high, "a bound may be passed by a rounding step");
  m.rounding = true;
  return m;
}

Meaning family_coded(std::string_view family, std::vector<Code> codes, std::string_view note = {}) {
  return {family, {}, {}, std::move(codes), 0.0, 0.0, note};
}

const std::vector<Meaning>& meanings() {
  static const std::vector<Code> kSides = {{1.0, "bullish"}, {-1.0, "bearish"}, {0.0, "none"}};
  static const std::vector<Code> kStopSides = {{1.0, "long (stop below price)"}, {-1.0, "short (stop above)"}};
  static const std::vector<Meaning> kMeanings = {
      family_coded("CandlePattern", kSides),
      // Patterns whose rule has one reading: the other sign never occurs.
      coded({"DragonflyDoji", "Takuri", "Hammer", "InvertedHammer", "MatchingLow", "HomingPigeon", "MorningDojiStar",
             "ThreeStarsInSouth", "UpsideGapThreeMethods", "UniqueThreeRiver", "StickSandwich",
             "ConcealingBabySwallow", "RisingThreeMethods", "MatHold", "LadderBottom"},
            "", {{1.0, "bullish"}, {0.0, "none"}}),
      coded({"GravestoneDoji", "HangingMan", "ShootingStar", "Thrusting", "InNeck", "OnNeck", "EveningDojiStar",
             "AdvanceBlock", "StalledPattern", "IdenticalThreeCrows", "UpsideGapTwoCrows", "TwoCrows",
             "DownsideGapThreeMethods", "FallingThreeMethods"},
            "", {{-1.0, "bearish"}, {0.0, "none"}}),
      family_coded("SwingPattern", kSides, "judged on the bar a 5% reversal confirms a swing point"),
      family_coded("RangeLine", {{1.0, "a close above the open"}, {-1.0, "any other"}, {0.0, "none"}},
                   "the range against the average of the 5 before it"),
      coded({"Doji", "LongLeggedDoji", "HighWave", "RickshawMan"}, "", {{1.0, "the shape"}, {0.0, "none"}},
            "a shape without a direction"),
      coded({"DumplingTop"}, "", {{-1.0, "a rounded top"}, {0.0, "none"}}),
      coded({"FryPanBottom"}, "", {{1.0, "a rounded bottom"}, {0.0, "none"}}),
      coded({"NewPriceLines"}, "",
            {{-1.0, "period successive higher closes"}, {1.0, "period successive lower closes"}, {0.0, "neither"}}),
      coded({"PivotReversal"}, "",
            {{1.0, "the close crosses above the latest pivot high"},
             {-1.0, "the close crosses below the latest pivot low"},
             {0.0, "neither"}}),
      coded({"ThreeLineBreak"}, "", {{1.0, "the line-break chart rises"}, {-1.0, "it falls"}}),
      coded({"TtmTrend"}, "", {{1.0, "the close above the average of candle midpoints"}, {-1.0, "at or below"}}),
      coded({"ElderImpulse"}, "",
            {{1.0, "the trend average and the MACD histogram both rise"}, {-1.0, "both fall"}, {0.0, "otherwise"}}),
      coded({"JumpIndicator"}, "",
            {{1.0, "the log return beyond threshold standard deviations above the window's mean"},
             {-1.0, "below it"},
             {0.0, "neither"}}),
      coded({"TrendLabel"}, "", {{1.0, "rising"}, {0.0, "flat"}, {-1.0, "falling"}},
            "the sign of the window's least-squares slope"),
      coded({"RegimeLabel"}, "", {{1.0, "high"}, {0.0, "normal"}, {-1.0, "low volatility"}},
            "against the quartiles of the last lookback volatilities"),
      coded({"HtTrendMode"}, "", {{1.0, "trend"}, {0.0, "cycle"}}),
      coded({"ProfileShape"}, "",
            {{1.0, "the heaviest bin in the top third"}, {-1.0, "in the bottom third"}, {0.0, "in the middle"}}),
      coded({"AtrRatchet", "ElderSafeZone", "KaseDevStop", "ModifiedMaStop", "Nrtr", "SuperTrend"}, "direction",
            kStopSides),
      coded({"ZigZag"}, "direction", {{1.0, "the confirmed swing is a high"}, {-1.0, "a low"}}),
      coded({"TdSequential"}, "direction", {{1.0, "buy"}, {-1.0, "sell"}, {0.0, "none armed"}}),
      coded({"TtmSqueeze"}, "squeeze", {{1.0, "the Bollinger band inside the Keltner channel"}, {0.0, "not"}}),
      coded({"FibTimeZones"}, "on_zone",
            {{1.0, "the bars since the newest swing point are a Fibonacci number"}, {0.0, "not"}}),
      ranged({"Rsi", "Rsx", "Stc", "Tii", "RviVolatility", "IntradayMomentumIndex"}, "", 0.0, 100.0),
      ranged_rounding({"StochRsi", "Dx"}, 0.0, 100.0),
      ranged({"Aroon"}, "up", 0.0, 100.0, "100 when the window's high is on the newest bar"),
      ranged({"Aroon"}, "down", 0.0, 100.0, "100 when the window's low is on the newest bar"),
      ranged({"AroonOscillator"}, "", -100.0, 100.0, "up - down"),
      ranged({"WilliamsR"}, "", -100.0, 0.0, "-100 at the lowest low, 0 at the highest high, -50 for a flat window"),
      ranged({"DemandIndex", "TdRei"}, "", -100.0, 100.0),
      ranged_rounding({"Cmo"}, -100.0, 100.0),
      ranged({"TdDeMarker", "RSquared", "SpreadHurst", "HasbrouckInformationShare"}, "", 0.0, 1.0),
  };
  return kMeanings;
}

struct Refusal {
  double value;
  std::string message;
};

struct Fact {
  const CatalogueEntry* e;
  std::vector<double> sample;
  std::optional<std::uint64_t> warm_up;
  std::optional<WarmUpRule> rule;
  std::optional<std::uint64_t> warm_up_doubled;  // every integer parameter doubled
  std::string type;  // as the row names it
  std::string file;
  std::string_view description;
  std::vector<const Meaning*> values;  // per output, those with a fact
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

// The facts for each of the row's outputs that has one, a listed type's
// before its family's.
std::vector<const Meaning*> values_of(const CatalogueEntry& e, std::string_view family,
                                      std::set<const Meaning*>& used) {
  std::vector<std::string_view> outputs(e.outputs().begin(), e.outputs().end());
  if (outputs.empty()) outputs.push_back({});
  std::vector<const Meaning*> out;
  for (std::string_view output : outputs) {
    const Meaning* found = nullptr;
    for (const Meaning& m : meanings()) {
      if (m.output != output) continue;
      if (std::find(m.types.begin(), m.types.end(), e.name) != m.types.end()) {
        found = &m;
        break;
      }
      if (!found && !m.family.empty() && m.family == family) found = &m;
    }
    if (found) {
      out.push_back(found);
      used.insert(found);
    }
  }
  return out;
}

std::vector<Fact> facts(const Sources& sources, std::string_view catalogue_text,
                        std::vector<std::string>& problems) {
  const auto types = builder_types(catalogue_text);
  std::set<const Meaning*> used;
  std::map<std::string_view, std::string_view> described;
  for (const auto& d : velmor::tools::descriptions()) {
    if (!described.emplace(d.name, d.text).second) problems.push_back("two descriptions of " + std::string(d.name));
    if (d.text.empty() || d.text.find_first_of("|\n") != std::string_view::npos)
      problems.push_back("the description of " + std::string(d.name) + " is not one line without '|'");
  }
  std::vector<Fact> out;
  for (const auto& e : velmor::registry::catalogue()) {
    Fact f{&e, {}, std::nullopt, std::nullopt, std::nullopt, {}, {}, {}, {}, {}};
    if (e.route != velmor::registry::Route::Alias) {
      f.sample = velmor::registry::sample_params(e, kPeriod);
      auto a = velmor::registry::build_indicator(e.name, f.sample);
      if (a) {
        f.warm_up = (*a)->warm_up();
        f.rule = warm_up_rule(e, f.sample, *f.warm_up);
      } else {
        problems.push_back(std::string(e.name) + ": " + a.error().display());
      }
      f.warm_up_doubled = warm_up_at(e, rule_tries(e, f.sample).back());
      f.refused = refusals(e, f.sample);
      if (const auto t = types.find(e.name); t != types.end()) f.type = t->second;
      f.file = f.type.empty() ? std::string() : sources.defining(f.type);
      if (f.type.empty()) problems.push_back(std::string(e.name) + ": the catalogue's source names no builder type");
      else if (f.file.empty()) problems.push_back(std::string(e.name) + ": no file defines " + f.type);
      f.values = values_of(e, sources.family(f.file, f.type), used);
      if (const auto d = described.find(e.name); d != described.end()) {
        f.description = d->second;
        described.erase(d);
      } else {
        problems.push_back(std::string(e.name) + ": no description in tools/descriptions/");
      }
    }
    out.push_back(std::move(f));
  }
  for (const auto& [name, text] : described)
    problems.push_back("the description of " + std::string(name) + " meets no type");
  // A fact that meets no type has gone stale: a name, output or family moved.
  for (const Meaning& m : meanings())
    if (!used.contains(&m))
      problems.push_back("the value fact for " + std::string(m.family.empty() ? m.types.front() : m.family) +
                         (m.output.empty() ? "" : "." + std::string(m.output)) + " meets no type");
  return out;
}

// A fact as the page writes it: "`direction`: 1 long, -1 short", "0 to 100".
std::string value_text(const Meaning& m) {
  std::string out;
  if (!m.output.empty()) out += "`" + std::string(m.output) + "`: ";
  if (m.codes.empty()) out += number(m.low) + " to " + number(m.high);
  for (std::size_t i = 0; i < m.codes.size(); ++i)
    out += (i ? ", " : "") + number(m.codes[i].value) + " " + std::string(m.codes[i].means);
  if (!m.note.empty()) out += " (" + std::string(m.note) + ")";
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
    << "- **Description**: what the type measures and how, in a line.\n"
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
    << "  Samples are written in their shortest form. `1e-300 read as 0` is a positive value not above\n"
    << "  2.2e-16, which the `U` reader takes as 0: the one way to give 0 to a `U` position (Cointegration's\n"
    << "  `adf_lags` 0 tests the spread for a unit root with no lagged differences); the JSON gives `read_as`.\n"
    << "  A reader's refusal names the position, counted from 0 (\"parameter #1 must be finite\"); the JSON\n"
    << "  gives the message of each probed refusal.\n"
    << "- **Input**: what the type reads from each bar. `close` and `candle` types work in every strategy test.\n"
    << "  `pair` types also read the reference series' close, and `derivatives`, `cross_section`, `trades`,\n"
    << "  `order_book` and `trades_book` types read the feeds of a run request: strategy tests through the\n"
    << "  Python module carry candles only, so these give no value there (column **Module**).\n"
    << "- **Outputs**: the names a rule reads as `indicator.output`, in order; the first is the value itself.\n"
    << "  A single-output type has none: a rule reads its value by the indicator's name. A misspelt output\n"
    << "  name reads as absent, it is not an error.\n"
    << "- **Values**: what the value means where a fact is kept for the type or its family (the template its\n"
    << "  `using` declaration names, such as every candlestick pattern): every value an output takes with its\n"
    << "  sense, or the range it lies in; the JSON gives them as `values`. A test runs each of these types on\n"
    << "  varied data and checks every value against its fact, and that every code listed occurs: a pattern\n"
    << "  lists exactly the codes its rule can give, each shown on a hand-made run that forms it.\n"
    << "- **Warm-up**: the bars the type declares it needs at the sample parameters. **First value**: `at` the\n"
    << "  warm-up's bar, `after` one bar later, `not before` (the type waits for a pattern, swing or setup in\n"
    << "  the data, never before the warm-up), `data` (the type counts days, trade prints or swings, not bars).\n"
    << "- **Warm-up rule**: how the warm-up follows from the parameters, found when the pages are made: the\n"
    << "  type is built at some thirty parameter sets around the samples (other periods, each integer parameter\n"
    << "  alone moved by steps and factors, all of them at once) and a rule is shown only when it gives the\n"
    << "  declared warm-up at every set the type accepts. `fixed`: no parameter moves it. Otherwise a sum\n"
    << "  (`slow + signal - 1`) or the largest of terms (`max(ema_period, atr_period)`) of the integer\n"
    << "  parameters as read; a number (`F`) parameter never moves a warm-up that has a rule. Where none fits,\n"
    << "  `doubled: N` is the warm-up with every integer parameter doubled. The JSON gives `warm_up_rule`\n"
    << "  (`form` `sum`: `constant` plus `per_parameter` times each parameter; `max`: the largest of\n"
    << "  `per_parameter` times each parameter plus `offset_per_parameter`, over the nonzero coefficients)\n"
    << "  and `warm_up_doubled`.\n"
    << "- **Defined in**: the header declaring (`class`, `struct` or `using`) the type the row builds; the JSON\n"
    << "  gives that type's name as `type`.\n\n"
    << "| Name | Description | Parameters | Input | Module | Outputs | Values | Warm-up | Warm-up rule | First value "
       "| Defined in |\n"
    << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& f : facts) {
    const CatalogueEntry& e = *f.e;
    o << "| " << e.name << " | ";
    if (e.route == velmor::registry::Route::Alias) {
      o << "as " << e.target << " | | | | | | | | | |\n";
      continue;
    }
    o << f.description << " | ";
    const std::string_view sig = e.signature();
    for (std::size_t i = 0; i < sig.size(); ++i) {
      o << (i ? ", " : "") << '`' << e.params[i] << "` " << sig[i] << " (" << number(f.sample[i]);
      if (const double r = read_as(sig[i], f.sample[i]); r != f.sample[i]) o << " read as " << number(r);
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
    for (std::size_t i = 0; i < f.values.size(); ++i) o << (i ? "; " : "") << value_text(*f.values[i]);
    o << " | ";
    if (f.warm_up) o << *f.warm_up;
    o << " | ";
    if (f.rule) o << rule_text(e, *f.rule);
    else if (f.warm_up_doubled) o << "doubled: " << *f.warm_up_doubled;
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
    json::write_string(o.key("description"), f.description);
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
      if (const double r = read_as(sig[i], f.sample[i]); r != f.sample[i]) json::write_number(p.key("read_as"), r);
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
    std::string& values = o.key("values");
    values += '[';
    for (std::size_t i = 0; i < f.values.size(); ++i) {
      const Meaning& m = *f.values[i];
      if (i) values += ',';
      json::ObjectWriter v(values);
      json::write_string(v.key("output"), m.output);
      if (m.codes.empty()) {
        std::string& range = v.key("range");
        range += '[';
        json::write_number(range, m.low);
        range += ',';
        json::write_number(range, m.high);
        range += ']';
      } else {
        std::string& codes = v.key("codes");
        codes += '[';
        for (std::size_t c = 0; c < m.codes.size(); ++c) {
          if (c) codes += ',';
          json::ObjectWriter x(codes);
          json::write_number(x.key("value"), m.codes[c].value);
          json::write_string(x.key("means"), m.codes[c].means);
          x.close();
        }
        codes += ']';
      }
      if (!m.note.empty()) json::write_string(v.key("note"), m.note);
      if (m.rounding) json::write_bool(v.key("rounding"), true);
      v.close();
    }
    values += ']';
    if (f.warm_up) json::write_u64(o.key("warm_up"), *f.warm_up);
    else json::write_null(o.key("warm_up"));
    if (f.rule) {
      json::ObjectWriter r(o.key("warm_up_rule"));
      json::write_string(r.key("form"), f.rule->largest ? "max" : "sum");
      if (!f.rule->largest) json::write_i64(r.key("constant"), f.rule->constant);
      auto list = [&](std::string_view key, const std::vector<std::int64_t>& numbers) {
        std::string& items = r.key(key);
        items += '[';
        for (std::size_t i = 0; i < numbers.size(); ++i) {
          if (i) items += ',';
          json::write_i64(items, numbers[i]);
        }
        items += ']';
      };
      list("per_parameter", f.rule->per);
      if (f.rule->largest) list("offset_per_parameter", f.rule->offset);
      r.close();
    } else {
      json::write_null(o.key("warm_up_rule"));
    }
    if (f.warm_up_doubled) json::write_u64(o.key("warm_up_doubled"), *f.warm_up_doubled);
    else json::write_null(o.key("warm_up_doubled"));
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
