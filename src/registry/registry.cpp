/*
 * Turns a type name and a flat list of numbers into a built indicator. The name is looked up in
 * the catalogue and an alias is followed to its target. Each position of the target's signature is
 * read with the reader its letter selects, and the typed values go to the row's builder, whose
 * construction error is rewrapped under the type name.
 */
#include "registry/registry.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "registry/catalogue.hpp"
#include "registry/params.hpp"

namespace velmor::registry {

namespace {

using indicators::Param;

// Reads position i with the reader of its kind.
std::expected<Param, core::BacktestError> read_param(char kind, std::span<const double> params, std::size_t i,
                                                         std::string_view type) {
  switch (kind) {
    case 'U': {
      auto v = param_positive_int(params, i, type);
      if (!v) return std::unexpected(std::move(v.error()));
      return Param::of_count(*v);
    }
    case 'F': {
      auto v = param_f64(params, i, type);
      if (!v) return std::unexpected(std::move(v.error()));
      return Param::of_number(*v);
    }
    case 'I': {
      auto v = param_i32(params, i, type);
      if (!v) return std::unexpected(std::move(v.error()));
      return Param::of_i32(*v);
    }
    case 'W': {
      auto v = param_u32(params, i, type);
      if (!v) return std::unexpected(std::move(v.error()));
      return Param::of_u32(*v);
    }
    default:
      std::fprintf(stderr, "catalogue: unknown parameter kind '%c' for %.*s\n", kind, static_cast<int>(type.size()),
                   type.data());
      std::abort();
  }
}

}  // namespace

std::expected<std::unique_ptr<core::IndicatorAdapter>, core::BacktestError> build_indicator(
    std::string_view type, std::span<const double> params) {
  const CatalogueEntry* e = find_entry(type);
  if (e == nullptr) return std::unexpected(core::BacktestError::unknown_indicator(std::string(type)));
  if (e->route == Route::Alias) {
    e = find_entry(e->target);
    // Aliases resolve one step only: a target that is missing or is itself an alias aborts.
    if (e == nullptr || e->route == Route::Alias) {
      std::fprintf(stderr, "catalogue: broken alias %.*s\n", static_cast<int>(type.size()), type.data());
      std::abort();
    }
  }

  // Every position in index order before any check or construction.
  std::array<Param, MAX_SIGNATURE_LENGTH> values{};
  const std::string_view sig = e->signature();
  for (std::size_t i = 0; i < sig.size(); ++i) {
    // Errors carry the resolved row's name, so a request made by an alias reports the target's
    // name; positions past the signature's length are never read.
    auto p = read_param(sig[i], params, i, e->name);
    if (!p) return std::unexpected(std::move(p.error()));
    values[i] = *p;
  }

  return wrap_ctor_error(e->name, e->build->build(std::span<const Param>(values.data(), sig.size())));
}

}  // namespace velmor::registry
