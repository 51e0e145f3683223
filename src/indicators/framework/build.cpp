/*
 * Out-of-line abort paths for the indicator builder: each reports a parameter mismatch on stderr
 * and aborts instead of building from mismatched arguments.
 */
#include "indicators/framework/build.hpp"

#include <cstdio>
#include <cstdlib>

namespace velmor::indicators {

void wrong_param_kind(char have, char want) {
  std::fprintf(stderr, "indicator builder: parameter read as '%c' but its slot holds '%c'\n", want, have);
  std::abort();
}

namespace detail {

void wrong_param_count(std::size_t have, std::size_t want) {
  std::fprintf(stderr, "indicator builder: %zu parameters for a constructor of %zu\n", have, want);
  std::abort();
}

}  // namespace detail

}  // namespace velmor::indicators
