#include "runtime/tenths_text.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/digit_chars.h"

// Why FixedNotation(n / 10, 1) is n's digits with the point before the last
// (runtime/coordinate_text.cpp describes FixedNotation's steps): the
// division rounds n / 10 to extended, within 2^-64 of it relatively, and
// below 6553.6 the decimal exponent E is at most 3. The intermediate m then
// lies within 0.8 of z = n * 10^(16-E) (z / 2^64 < 0.09, and the steps add
// less than 0.7). The cut at n = E + 2 leaves 16 - E places of m, and
// z + 5 * 10^(15-E) = 10^(16-E) * (n + 1/2) lies half a unit of those
// places, 5 * 10^12 or more, from the nearest multiple of 10^(16-E): so the
// digits are exactly n's. The sign comes from the sign bit alone, and the
// rounding of n / 10 is the same for n and -n.

namespace pathmend {
namespace {

// Appends the text of a magnitude below 65536 tenths, with "-" in front when
// `negative`: the integer part's digits (at most 4, no leading zeros), the
// point, the tenth. The sign and the integer part are stored as a word from
// place 0, then the point and the tenth right after them.
template <bool negative>
[[gnu::always_inline]] inline char* MagnitudeAt(char* out, std::uint32_t tenths) {
  const std::uint32_t integer = tenths / 10;
  const std::uint32_t tenth = tenths - 10 * integer;
  int digits = 0;
  std::uint64_t integerChars = SignificantDigitChars(integer, digits);
  if constexpr (negative) {
    integerChars = integerChars << 8 | '-';
    ++digits;
  }
  const auto pointAndTenth = static_cast<std::uint16_t>('.' | ('0' + tenth) << 8);
  std::memcpy(out, &integerChars, 8);
  std::memcpy(out + digits, &pointAndTenth, 2);
  return out + digits + 2;
}

}  // namespace

char* TenthsTextAt(char* out, std::uint16_t tenths) { return MagnitudeAt<false>(out, tenths); }

char* TenthsTextAt(char* out, std::int16_t tenths) {
  if (tenths < 0) return MagnitudeAt<true>(out, static_cast<std::uint32_t>(-tenths));
  return MagnitudeAt<false>(out, static_cast<std::uint32_t>(tenths));
}

void AppendTenthsText(std::string& text, std::uint16_t tenths) {
  // The room first: the string's growth, seldom needed, is then the only
  // call in the way.
  char* const out = AppendRoom<kTenthsTextRoom>(text);
  KeepLength(text, out, static_cast<int>(TenthsTextAt(out, tenths) - out));
}

void AppendTenthsText(std::string& text, std::int16_t tenths) {
  char* const out = AppendRoom<kTenthsTextRoom>(text);
  KeepLength(text, out, static_cast<int>(TenthsTextAt(out, tenths) - out));
}

}  // namespace pathmend
