#include "runtime/number_text.h"

#include <bit>
#include <cstring>

#include "runtime/digit_chars.h"

namespace pathmend {

namespace {

std::string Digits(std::uint32_t magnitude) {
  char buffer[10];
  int at = 10;
  do {
    buffer[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return {buffer + at, buffer + 10};
}

}  // namespace

std::string SignedDecimal(std::int32_t value, int width) {
  // The magnitude is taken in unsigned arithmetic, so -2147483648 needs no
  // special case.
  const std::uint32_t magnitude =
      value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::string text = value < 0 ? "-" + Digits(magnitude) : Digits(magnitude);
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

char* SignedDecimalAt(char* out, std::int32_t value) {
  // The magnitude in unsigned arithmetic, so -2147483648 needs no special
  // case.
  std::uint32_t magnitude =
      value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  if (value < 0) *out++ = '-';
  if (magnitude >= 100000000) {
    // 9 or 10 digits: the first one or two, then 8 more with their zeros.
    const std::uint32_t high = magnitude / 100000000;
    magnitude -= high * 100000000;
    int digits = 0;
    const std::uint32_t highChars = SignificantDigitChars(high, digits);
    std::memcpy(out, &highChars, 4);
    const std::uint64_t lowChars = EightDigitChars(magnitude);
    std::memcpy(out + digits, &lowChars, 8);
    return out + digits + 8;
  }
  // Up to 8 digits: the leading zeros of the 8 are the lowest bytes whose
  // digit value is 0, the last digit always kept.
  const std::uint64_t chars = EightDigitChars(magnitude);
  const int leading = std::countr_zero((chars - 0x3030303030303030ULL) | 1ULL << 56) / 8;
  const std::uint64_t significant = chars >> (8 * leading);
  std::memcpy(out, &significant, 8);
  return out + 8 - leading;
}

std::string UnsignedDecimal(std::uint32_t value) { return Digits(value); }

std::string TruthWord(std::int64_t value) { return value != 0 ? "TRUE" : "FALSE"; }

}  // namespace pathmend
