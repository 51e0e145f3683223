#pragma once
// Sample parameter lists of every built type, one row per catalogue name,
// written in terms of a period so that the conformance tests (short
// periods) and the benchmarks (14 and 200) share them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "registry/catalogue.hpp"

namespace velmor::registry {

struct SampleArg {
  enum class Kind : std::uint8_t { Unused, Period, Half, Fixed };
  Kind kind = Kind::Unused;
  double value = 0.0;
};

struct Sample {
  std::string_view name;
  std::array<SampleArg, MAX_SIGNATURE_LENGTH> args;
};

// All rows, ordered by name.
std::span<const Sample> samples();

// The sample list of a type at period n (Half is floor(n / 2), at least 1),
// or none when the type has no row.
std::optional<std::vector<double>> sample_params(std::string_view name, std::uint64_t n);

}  // namespace velmor::registry
