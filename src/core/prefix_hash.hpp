#pragma once
// FNV-1a over bytes, one at a time: the hash of every prefix of a text comes
// out of a single pass, the running state after the prefix's last byte.
//
//   std::uint64_t h = PREFIX_HASH_START;
//   for (char c : text) h = prefix_hash_step(h, c);   // == prefix_hash(text)
#include <cstdint>
#include <string_view>

namespace velmor::core {

inline constexpr std::uint64_t PREFIX_HASH_START = 0xCBF29CE484222325ULL;

constexpr std::uint64_t prefix_hash_step(std::uint64_t h, char c) {
  return (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
}

constexpr std::uint64_t prefix_hash(std::string_view text) {
  std::uint64_t h = PREFIX_HASH_START;
  for (const char c : text) h = prefix_hash_step(h, c);
  return h;
}

}  // namespace velmor::core
