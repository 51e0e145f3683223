// The reader's fast path for flat records of numbers: no errors are built
// and nothing is consumed unless the whole record reads cleanly.
#include <cstring>

#include "json/number_scan.hpp"
#include "json/reader.hpp"

namespace velmor::json {
namespace {

const char* skip_blank(const char* p, const char* end) noexcept {
  while (p != end && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')) ++p;
  return p;
}

}  // namespace

// Works on a local pointer; cur_ is written only on success, so returning 0 leaves the reader
// where it was, though out[0, n) may already be filled. Keys are compared byte for byte with the
// raw text, so an escaped key or another key order falls to the general path.
std::size_t Reader::try_numbers(std::span<const std::string_view> keys, std::size_t min, Number* out) noexcept {
  const char* p = cur_;
  // The depth check makes the fast path refuse a container the general path would refuse for
  // nesting; depth_ is not changed since the record is passed whole.
  if (p == end_ || depth_ >= MAX_DEPTH || (*p != '[' && *p != '{')) return 0;
  const bool object = *p == '{';
  const char close = object ? '}' : ']';
  p = skip_blank(p + 1, end_);
  std::size_t n = 0;
  for (;;) {
    if (n == keys.size()) return 0;
    if (object) {
      const std::string_view k = keys[n];
      // The length check keeps memcmp and the closing-quote test inside the text.
      if (static_cast<std::size_t>(end_ - p) < k.size() + 2 || p[0] != '"' ||
          std::memcmp(p + 1, k.data(), k.size()) != 0 || p[k.size() + 1] != '"')
        return 0;
      p = skip_blank(p + k.size() + 2, end_);
      if (p == end_ || *p != ':') return 0;
      p = skip_blank(p + 1, end_);
    }
    if (p == end_ || (*p != '-' && (*p < '0' || *p > '9'))) return 0;
    const NumberScan s = scan_number(p, end_);
    if (s.fault != NumberFault::None) return 0;
    out[n++] = s.number;
    p = skip_blank(s.stop, end_);
    if (p == end_) return 0;
    if (*p == close) break;
    if (*p != ',') return 0;
    p = skip_blank(p + 1, end_);
  }
  if (n < min) return 0;
  cur_ = p + 1;
  return n;
}

// Counts brackets outside strings and stops just past the one that brings the count back to zero;
// if the text ends first, cur_ is left at end_. depth_ is not touched.
void Reader::pass_sound_container() noexcept {
  std::size_t open = 0;
  const char* p = cur_;
  for (; p != end_; ++p) {
    const char c = *p;
    if (c == '"') {
      // An escape covers the byte after it.
      for (++p; p != end_ && *p != '"'; ++p)
        if (*p == '\\' && p + 1 != end_) ++p;
      if (p == end_) break;
    } else if (c == '[' || c == '{') {
      ++open;
    } else if ((c == ']' || c == '}') && --open == 0) {
      ++p;
      break;
    }
  }
  cur_ = p;
}

}  // namespace velmor::json
