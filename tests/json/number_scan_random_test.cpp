// The one-pass reader against std::from_chars on millions of generated
// texts: long mantissas, subnormals, the edges of the range, and decimal
// texts at and next to the midpoint between two neighbouring doubles.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "json/number_scan.hpp"

namespace velmor::json {
namespace number_scan_random_test {

// Sanitized and unoptimised builds check fewer texts in the same time.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr std::size_t SCALE = 1;
#else
constexpr std::size_t SCALE = 10;
#endif

struct Checker {
  std::size_t checked = 0;
  std::size_t failures = 0;

  void operator()(std::string_view text) {
    ++checked;
    double want = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), want);
    const NumberScan s = scan_number(text.data(), text.data() + text.size());
    bool ok = s.stop == text.data() + text.size();
    if (r.ec == std::errc{}) {
      ok = ok && s.fault == NumberFault::None && s.number.kind == Number::Kind::Float &&
           std::bit_cast<std::uint64_t>(s.number.f) == std::bit_cast<std::uint64_t>(want);
    } else if (r.ec == std::errc::result_out_of_range) {
      // Below the range: zero with the text's sign; above it: an error.
      const bool zero = s.fault == NumberFault::None && s.number.f == 0.0 &&
                        std::signbit(s.number.f) == (text[0] == '-');
      ok = ok && (zero || s.fault == NumberFault::OutOfRange);
    } else {
      ok = false;
    }
    if (!ok && ++failures <= 10) {
      ADD_FAILURE() << text << ": from_chars " << want << " (" << static_cast<int>(r.ec) << "), scan "
                    << s.number.f << " fault " << static_cast<int>(s.fault);
    }
  }
};

std::string digits(std::mt19937_64& rng, int n) {
  std::string out;
  out += static_cast<char>('1' + rng() % 9);
  for (int i = 1; i < n; ++i) out += static_cast<char>('0' + rng() % 10);
  return out;
}

// d1...dn with a point after `point` digits (none when point >= n), a run
// of zeros before them when point < 0, and an exponent when exp != 0.
std::string number_text(bool negative, const std::string& ds, int point, int exp) {
  std::string out = negative ? "-" : "";
  const int n = static_cast<int>(ds.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += ds;
  } else if (point >= n) {
    out += ds;
    out.append(static_cast<std::size_t>(point - n), '0');
    out += ".0";
  } else {
    out += ds.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += ds.substr(static_cast<std::size_t>(point));
  }
  if (exp != 0) {
    out += 'e';
    out += std::to_string(exp);
  }
  return out;
}

TEST(ScanNumberRandom, MantissasOfOneToTwentyFiveDigitsOverTheWholeRange) {
  std::mt19937_64 rng(31);
  Checker check;
  for (std::size_t i = 0; i < 300'000 * SCALE; ++i) {
    // Mostly the 15 to 20 digits of market data, some short and some long.
    const int n = i % 8 == 0 ? 1 + static_cast<int>(rng() % 25) : 15 + static_cast<int>(rng() % 6);
    const std::string ds = digits(rng, n);
    const int point = static_cast<int>(rng() % static_cast<unsigned>(n + 8)) - 4;
    int exp = 0;
    switch (rng() % 4) {
      case 0: break;                                                   // plain decimals
      case 1: exp = static_cast<int>(rng() % 61) - 30; break;          // the table's reach
      case 2: exp = static_cast<int>(rng() % 651) - 340; break;        // the whole range
      case 3: exp = (rng() % 2 ? 308 : -324) + static_cast<int>(rng() % 9) - 4 - point; break;  // the edges
    }
    check(number_text(rng() % 2 == 0, ds, point, exp));
  }
  EXPECT_EQ(check.failures, 0u) << "of " << check.checked;
}

// Doubles written with 17 to 20 significant digits, and their neighbours'
// midpoints rounded to as many: the texts where the last digit decides.
TEST(ScanNumberRandom, NearestDigitsAndNearHalfwayTexts) {
  std::mt19937_64 rng(17);
  Checker check;
  char buf[64];
  for (std::size_t i = 0; i < 150'000 * SCALE; ++i) {
    double d = 0.0;
    switch (i % 3) {
      case 0: d = std::bit_cast<double>(rng() % 0x7FF0000000000000ULL); break;  // any finite double
      case 1: d = std::bit_cast<double>(rng() % (1ULL << 52)); break;           // subnormals
      case 2: d = std::ldexp(1.0 + static_cast<double>(rng() % 1000000) * 1e-6, static_cast<int>(rng() % 80) - 40); break;
    }
    const int prec = 16 + static_cast<int>(i % 4);  // 17 to 20 significant digits
    std::snprintf(buf, sizeof buf, "%.*e", prec, d);
    check(buf);
    // The midpoint with the next double is exact in the wider format.
    const long double mid = (static_cast<long double>(d) +
                             static_cast<long double>(std::nextafter(d, std::numeric_limits<double>::infinity()))) / 2;
    std::snprintf(buf, sizeof buf, "%.*Le", prec, mid);
    check(buf);
  }
  EXPECT_EQ(check.failures, 0u) << "of " << check.checked;
}

// Exact midpoints (rounded to even) and one unit in the last place of a
// long expansion above and below them.
TEST(ScanNumberRandom, ExactHalfwayTexts) {
  std::mt19937_64 rng(5);
  Checker check;
  static char buf[1200];
  for (std::size_t i = 0; i < 3'000 * SCALE; ++i) {
    const double d = i % 2 ? std::bit_cast<double>(rng() % 0x7FE0000000000000ULL)
                           : std::ldexp(static_cast<double>(rng() % (1ULL << 53)), static_cast<int>(rng() % 120) - 60);
    const long double mid = (static_cast<long double>(d) +
                             static_cast<long double>(std::nextafter(d, std::numeric_limits<double>::infinity()))) / 2;
    const int len = std::snprintf(buf, sizeof buf, "%.1100Le", mid);
    std::string text(buf, static_cast<std::size_t>(len));
    const std::size_t e = text.find('e');
    std::string mant = text.substr(0, e);
    const std::string exp = text.substr(e);
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant += '0';
    check(mant + exp);
    check(mant + "000000000000000000001" + exp);
    // The expansion just below: its last digit less one, then nines.
    std::string below = mant;
    std::size_t k = below.size() - 1;
    while (below[k] == '0' || below[k] == '.') --k;
    --below[k];
    check(below + "99999999999999999999" + exp);
  }
  EXPECT_EQ(check.failures, 0u) << "of " << check.checked;
}

}  // namespace
}  // namespace velmor::json
