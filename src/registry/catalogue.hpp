#pragma once
// The catalogue of accepted indicator names: one row per name, ordered by
// the names' bytes, looked up by exact match.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "indicators/build.hpp"

namespace velmor::registry {

using InputKind = indicators::InputKind;

// How the initial state is made.
enum class Route : std::uint8_t {
  Own,      // a constructor of the type's own
  Shared,   // a constructor shared with other types
  Factory,  // the factory sets the state up itself
  Alias,    // another name for the target
};

struct CatalogueEntry {
  std::string_view name;
  std::string_view target;       // aliases: the type built instead
  std::string_view signature;    // one letter per position: U, F, I or W
  InputKind input;
  Route route;
  std::string_view constructor;  // own and shared routes: the constructor's type
  bool multi_output;
  const indicators::BuilderInfo* build;  // null only for an alias
};

inline constexpr std::size_t MIN_NAME_LENGTH = 2;
inline constexpr std::size_t MAX_NAME_LENGTH = 26;
inline constexpr std::size_t MAX_SIGNATURE_LENGTH = 9;

// All 497 rows, ordered by name.
std::span<const CatalogueEntry> catalogue();

// The row of exactly this name, or null.
const CatalogueEntry* find_entry(std::string_view name);

}  // namespace velmor::registry
