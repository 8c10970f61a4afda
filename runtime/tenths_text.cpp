#include "runtime/tenths_text.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/digit_chars.h"

namespace pathmend {
namespace {

// The text of a magnitude below 65536 tenths in one word: the integer part's
// digits (at most 4, no leading zeros), the point, the tenth; `length` gets
// its length.
[[gnu::always_inline]] inline std::uint64_t MagnitudeChars(std::uint32_t tenths, int& length) {
  const std::uint32_t integer = tenths / 10;
  const std::uint32_t tenth = tenths - 10 * integer;
  const int digits = DigitCountBelow10000(integer);
  const std::uint64_t integerChars = FourDigitChars(integer) >> (8 * (4 - digits));
  length = digits + 2;
  return integerChars | std::uint64_t{'.'} << (8 * digits) |
         static_cast<std::uint64_t>('0' + tenth) << (8 * digits + 8);
}

// Appends the first `length` characters of the word.
[[gnu::always_inline]] inline void AppendChars(std::string& text, std::uint64_t chars, int length) {
  char* const out = AppendRoom<8>(text);
  std::memcpy(out, &chars, 8);
  KeepLength(text, out, length);
}

}  // namespace

void AppendTenthsText(std::string& text, std::uint16_t tenths) {
  int length = 0;
  const std::uint64_t chars = MagnitudeChars(tenths, length);
  AppendChars(text, chars, length);
}

void AppendTenthsText(std::string& text, std::int16_t tenths) {
  const bool negative = tenths < 0;
  const auto magnitude = static_cast<std::uint32_t>(negative ? -tenths : tenths);
  int length = 0;
  std::uint64_t chars = MagnitudeChars(magnitude, length);
  if (negative) {
    chars = chars << 8 | '-';
    ++length;
  }
  AppendChars(text, chars, length);
}

}  // namespace pathmend
