#pragma once
// One line per catalogue type on what it measures and how, for the
// indicator reference. Kept beside the generator, one file per input kind
// (tools/descriptions/*.inc), so that a new type's row and its line are
// written together.
#include <span>
#include <string_view>

namespace velmor::tools {

struct Description {
  std::string_view name;  // as the catalogue names it
  std::string_view text;
};

std::span<const Description> descriptions();

}  // namespace velmor::tools
