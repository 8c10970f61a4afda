// The text of a latitude or longitude from its count of 1/1048576 degree, as
// the KML and GPS TrackMaker exports and the point trace print it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/digit_chars.h"

namespace pathmend {

// Appends FixedNotation(count / 2^20, decimals), byte for byte, for every
// 32-bit count. With 15 or 6 decimals (the ones the exports and the trace
// use) the text comes straight from the count in integer arithmetic; any
// other number of decimals goes through AppendFixedNotation.
void AppendCoordinateText(std::string& text, std::uint32_t count, int decimals);

// The room CoordinateTextAt needs after `out`: the text (at most 21
// characters) is written with whole-word stores that may reach beyond it.
inline constexpr int kCoordinateTextRoom = 24;

// The same text written at `out`, which has kCoordinateTextRoom bytes of
// room, for decimals 0 to 18; returns the end of the text.
char* CoordinateTextAt(char* out, std::uint32_t count, int decimals);

// CoordinateTextAt with 6 decimals, inlined where the text export writes
// its two coordinates, so that the processor works on both at once. With
// i = c >> 20 and f = c mod 2^20 (x = i + f / 2^20), T = floor((c * 15625 +
// 8192) / 16384) = i * 10^6 + floor((f * 15625 + 8192) / 16384), the second
// term at most 999999 as f < 2^20. The integer part i without leading zeros
// is stored from place 0 as a word of 4 characters, then the point and the
// 6 decimals as a word right after its digits.
[[gnu::always_inline]] inline char* CoordinateSixDecimalsAt(char* out, std::uint32_t c) {
  int digits = 0;
  const std::uint32_t integerChars = SignificantDigitChars(c >> 20, digits);
  const auto fraction =
      static_cast<std::uint32_t>(((c & 0xFFFFF) * std::uint64_t{15625} + 8192) >> 14);
  // "00" and the 6 decimals; the two zeros give way to the point.
  const std::uint64_t fractionChars = EightDigitChars(fraction);
  const std::uint64_t pointAndFraction = (fractionChars & ~std::uint64_t{0xFFFF}) >> 8 | '.';
  std::memcpy(out, &integerChars, 4);
  std::memcpy(out + digits, &pointAndFraction, 8);
  return out + digits + 7;
}

}  // namespace pathmend
