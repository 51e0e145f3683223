#pragma once
// The catalogue of accepted indicator names: one row per name, ordered by
// the names' bytes, looked up by exact match. A row is the one place a type
// is described; its signature, input kind and output names are those of its
// builder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/framework/build.hpp"

namespace velmor::registry {

using InputKind = indicators::InputKind;

inline constexpr std::size_t MIN_NAME_LENGTH = 2;
inline constexpr std::size_t MAX_NAME_LENGTH = 26;
inline constexpr std::size_t MAX_SIGNATURE_LENGTH = 9;

// How the initial state is made.
enum class Route : std::uint8_t {
  Own,      // a constructor of the type's own
  Shared,   // a constructor shared with other types
  Factory,  // the factory sets the state up itself
  Alias,    // another name for the target
};

// When the first value arrives, counted in accepted bars from the first.
enum class FirstValue : std::uint8_t {
  AtWarmUp,         // on the warm-up's bar
  BarAfterWarmUp,   // one bar later
  NotBeforeWarmUp,  // not before the warm-up: once the data shows what the type looks for
  DataDependent,    // the warm-up counts bars, the type days, trade prints or swings
};

// One sample parameter, written in terms of a period so that the
// conformance tests (short periods) and the benchmarks (14 and 200) share
// the rows: the period, half of it (at least 1), or a fixed value.
struct SampleArg {
  enum class Kind : std::uint8_t { Unused, Period, Half, Fixed };
  Kind kind = Kind::Unused;
  double value = 0.0;
};

using ParamNames = std::array<std::string_view, MAX_SIGNATURE_LENGTH>;
using SampleArgs = std::array<SampleArg, MAX_SIGNATURE_LENGTH>;

struct CatalogueEntry {
  std::string_view name;
  Route route;
  std::string_view target;       // aliases: the name built instead
  std::string_view constructor;  // shared route: the constructor's type
  const indicators::BuilderInfo* build;  // null only for an alias
  ParamNames params;             // one short name per position
  SampleArgs sample;             // one argument per position
  FirstValue first;

  // One letter per position: U, F, I or W; empty for an alias.
  constexpr std::string_view signature() const { return route == Route::Alias ? std::string_view() : build->signature; }
  constexpr InputKind input() const { return route == Route::Alias ? InputKind::None : build->input; }
  // The output names in order; empty for a single-output type.
  constexpr std::span<const std::string_view> outputs() const {
    return route == Route::Alias ? std::span<const std::string_view>() : build->outputs;
  }
  constexpr bool multi_output() const { return !outputs().empty(); }
};

// All rows, ordered by name.
std::span<const CatalogueEntry> catalogue();

// The row of exactly this name, or null.
const CatalogueEntry* find_entry(std::string_view name);

// The row's sample parameters at period n.
std::vector<double> sample_params(const CatalogueEntry& e, std::uint64_t n);
// The same by name; none for an alias and any other text.
std::optional<std::vector<double>> sample_params(std::string_view name, std::uint64_t n);

}  // namespace velmor::registry
