#pragma once
// Long buffers mapped in large pages where the system allows: one fault
// per large page instead of one per small page as they are first written.
//
//   v.reserve(n);
//   advise_large_pages(v.data(), v.capacity() * sizeof(v[0]));
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace velmor::strategy_ci {

// Only whole large pages inside the buffer are advised; the advice is a
// hint, and a system without large pages ignores it.
inline void advise_large_pages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t LARGE = std::uintptr_t{2} << 20;
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (at + LARGE - 1) & ~(LARGE - 1);
  const std::uintptr_t end = (at + bytes) & ~(LARGE - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace velmor::strategy_ci
