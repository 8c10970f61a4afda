#include "runtime/fixed_notation.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "runtime/coordinate_text.h"
#include "runtime/digit_chars.h"
#include "runtime/five_decimals.h"
#include "runtime/fixed_notation_paths.h"
#include "runtime/wide_multiply.h"

// The integer steps are a chain of small helpers; inlined into their one
// caller, they compile to straight-line code.
#define PATHMEND_INLINE [[gnu::always_inline]] inline

namespace pathmend {
namespace {

// Powers of ten as the extended values nearest to them. 10^0 to 10^27 are
// exact; the others are rounded to nearest. They are written as hexadecimal
// literals (64-bit significand times a power of two), so the compiler takes
// them as they stand, with no decimal conversion of its own.
constexpr Extended kPowersOfTenLow[32] = {
    0x8000000000000000p-63L, 0xA000000000000000p-60L, 0xC800000000000000p-57L,
    0xFA00000000000000p-54L, 0x9C40000000000000p-50L, 0xC350000000000000p-47L,
    0xF424000000000000p-44L, 0x9896800000000000p-40L, 0xBEBC200000000000p-37L,
    0xEE6B280000000000p-34L, 0x9502F90000000000p-30L, 0xBA43B74000000000p-27L,
    0xE8D4A51000000000p-24L, 0x9184E72A00000000p-20L, 0xB5E620F480000000p-17L,
    0xE35FA931A0000000p-14L, 0x8E1BC9BF04000000p-10L, 0xB1A2BC2EC5000000p-7L,
    0xDE0B6B3A76400000p-4L,  0x8AC7230489E80000p+0L,  0xAD78EBC5AC620000p+3L,
    0xD8D726B7177A8000p+6L,  0x878678326EAC9000p+10L, 0xA968163F0A57B400p+13L,
    0xD3C21BCECCEDA100p+16L, 0x84595161401484A0p+20L, 0xA56FA5B99019A5C8p+23L,
    0xCECB8F27F4200F3Ap+26L,  // 10^27, the last exact one
    0x813F3978F8940984p+30L, 0xA18F07D736B90BE5p+33L, 0xC9F2C9CD04674EDFp+36L,
    0xFC6F7C4045812296p+39L,
};

// 10^(32 k) for k = 0..15 (index 0 unused).
constexpr Extended kPowersOfTenBy32[16] = {
    1.0L,
    0x9DC5ADA82B70B59Ep+43L,
    0xC2781F49FFCFA6D5p+149L,
    0xEFB3AB16C59B14A3p+255L,
    0x93BA47C980E98CE0p+362L,
    0xB616A12B7FE617AAp+468L,
    0xE070F78D3927556Bp+574L,
    0x8A5296FFE33CC930p+681L,
    0xAA7EEBFB9DF9DE8Ep+787L,
    0xD226FC195C6A2F8Cp+893L,
    0x81842F29F2CCE376p+1000L,
    0x9FA42700DB900AD2p+1106L,
    0xC4C5E310AEF8AA17p+1212L,
    0xF28A9C07E9B09C59p+1318L,
    0x957A4AE1EBF7F3D4p+1425L,
    0xB83ED8DC0795A262p+1531L,
};

// 10^(512 k) for k = 0..9 (index 0 unused). The largest finite extended value
// is about 1.19 * 10^4932, so the scaling never needs more than 10^4608 here.
constexpr Extended kPowersOfTenBy512[10] = {
    1.0L,
    0xE319A0AEA60E91C7p+1637L,
    0xC976758681750C17p+3338L,
    0xB2B8353B3993A7E4p+5039L,
    0x9E8B3B5DC53D5DE5p+6740L,
    0x8CA554C020A1F0A6p+8441L,
    0xF9895D25D88B5A8Bp+10141L,
    0xDD5DC8A2BF27F3F8p+11842L,
    0xC46052028A20979Bp+13543L,
    0xAE3511626ED559F0p+15244L,
};

constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

// The integer b with 2^b <= s < 2^(b+1), for a positive normal s.
int BinaryExponent(Extended s) { return (BitsOf(s).signAndExponent & 0x7FFF) - 16383; }

// Rounds a non-negative value below 2^64 to an integer, ties to even. Below
// 2^63, adding 2^63 leaves the sum with a unit in its last place of exactly 1,
// so the extended addition (to nearest, ties to even) does the rounding and
// the subtraction gives the integer back exactly. From 2^63 on every extended
// value is already an integer.
std::uint64_t RoundToIntegerTiesToEven(Extended p) {
  const Extended twoTo63 = 0x8000000000000000p+0L;
  if (p >= twoTo63) return static_cast<std::uint64_t>(p);
  const Extended rounded = (p + twoTo63) - twoTo63;
  return static_cast<std::uint64_t>(rounded);
}

char DigitChar(int digit) { return static_cast<char>('0' + digit); }

// Two significant digits and a four-digit decimal exponent, from the digits of
// the intermediate D0..D18 standing for D * 10^(E-17).
void AppendExponentForm(std::string& text, bool negative, const int (&d)[19], int e) {
  int first, second, next, exponent;
  if (d[0] != 0) {
    first = d[0], second = d[1], next = d[2], exponent = e + 1;
  } else {
    first = d[1], second = d[2], next = d[3], exponent = e;
  }
  // Half up by the one digit after the two kept ones.
  if (next >= 5) {
    ++second;
    if (second == 10) {
      second = 0;
      ++first;
      if (first == 10) {  // the carry runs past the first digit: 9.9x -> 1.0, one place up
        first = 1;
        exponent += 1;
      }
    }
  }
  text += negative ? '-' : ' ';
  text += DigitChar(first);
  text += '.';
  text += DigitChar(second);
  text += "E+";
  text += DigitChar(exponent / 1000 % 10);
  text += DigitChar(exponent / 100 % 10);
  text += DigitChar(exponent / 10 % 10);
  text += DigitChar(exponent % 10);
}

// ---------------------------------------------------------------------------
// The same steps in integer arithmetic.
//
// A positive value is held as q * 2^(b - 63): q its 64-bit significand with
// the top bit set, b its binary exponent. Every extended operation of the
// steps rounds an exact result to 64 significant bits; the helpers below
// compute that exact result (or enough of its bits) in integers and round it
// the same way, so they give the very bits the extended operations give.

// 1 / 5^f as the 128-bit integer M = ceil(2^(128 + L) / 5^f), where L is the
// integer with 2^L < 5^f < 2^(L+1); so 2^127 < M < 2^128.
struct Reciprocal {
  std::uint64_t high;
  std::uint64_t low;
  int log2Floor;  // L
};

// The largest f the integer steps divide by: a value below 2^64 has b <= 63,
// and floor(63 * 19728 / 65536) is 18.
constexpr int kMaxScalingPower = 18;

// Long division of 2^(128 + L) by 5^f, one bit at a time (at compile time).
constexpr Reciprocal ReciprocalOfPowerOfFive(int f) {
  std::uint64_t divisor = 1;
  for (int i = 0; i < f; ++i) divisor *= 5;
  int l = 0;
  while ((divisor >> (l + 1)) != 0) ++l;
  Reciprocal r{0, 0, l};
  std::uint64_t remainder = 0;
  for (int bit = 128 + l; bit >= 0; --bit) {
    remainder = remainder * 2 + (bit == 128 + l ? 1 : 0);
    if (remainder >= divisor) {
      remainder -= divisor;
      // The quotient is below 2^128 (5^f > 2^L), so no bit from 128 up is
      // ever set; the checks below the table confirm the top bit.
      if (bit >= 64 && bit < 128) {
        r.high |= std::uint64_t{1} << (bit - 64);
      } else if (bit < 64) {
        r.low |= std::uint64_t{1} << bit;
      }
    }
  }
  if (remainder != 0 && ++r.low == 0) ++r.high;  // round up
  return r;
}

constexpr std::array<Reciprocal, kMaxScalingPower + 1> kReciprocals = [] {
  std::array<Reciprocal, kMaxScalingPower + 1> table{};
  for (int f = 1; f <= kMaxScalingPower; ++f)
    table[static_cast<std::size_t>(f)] = ReciprocalOfPowerOfFive(f);
  return table;
}();

static_assert(kReciprocals[1].high == 0xCCCCCCCCCCCCCCCCULL &&
              kReciprocals[1].low == 0xCCCCCCCCCCCCCCCDULL && kReciprocals[1].log2Floor == 2);
constexpr bool AllReciprocalsHaveTheirTopBit() {
  for (int f = 1; f <= kMaxScalingPower; ++f)
    if (kReciprocals[static_cast<std::size_t>(f)].high >> 63 != 1) return false;
  return true;
}
static_assert(AllReciprocalsHaveTheirTopBit() && kReciprocals[18].log2Floor == 41);

// q * 2^(b - 63) divided by 10^f (1 <= f <= 18), rounded to 64 bits as the
// extended division by the exact power 10^f rounds it.
//
// 10^f is 5^f * 2^f, and the power of two only moves the exponent, so the
// significand is q / 5^f rounded to 64 bits. W = floor(q * M / 2^64) stands
// for the exact V = q * 2^(64 + L) / 5^f, which lies between 2^126 and 2^128.
// q * M / 2^64 exceeds V by less than 1, as M exceeds 2^(128+L) / 5^f by
// less than 1 and q < 2^64. Counted in units of 2^62, that excess is below
// 2^-62, while V / 2^62, a multiple of 1/5^f, is at least 5^-18 > 2^-42 below
// the next integer unless it is one; so W's bits from bit 62 up are V's own.
// Those are the 64 kept bits and the one after them.
//
// That next bit alone decides the rounding, because the exact quotient is
// never a tie: when 5^f divides q the quotient is an integer of at most 62
// bits (no rounding at all); otherwise it has no finite binary expansion, so
// its bits below the kept ones are never 1 followed by zeros only.
PATHMEND_INLINE void DivideByPowerOfTen(std::uint64_t& q, int& b, int f) {
  const Reciprocal& r = kReciprocals[static_cast<std::size_t>(f)];
  const Wide low = MultiplyWide(q, r.low);
  const Wide high = MultiplyWide(q, r.high);
  const std::uint64_t wLow = high.low + low.high;
  const std::uint64_t wHigh = high.high + (wLow < low.high ? 1 : 0);
  // W from bit 63 up when it reaches 2^127, else from bit 62 up (one more
  // place of the quotient, one less of the exponent); without a branch, as
  // either is as likely as the other.
  const auto belowTop = static_cast<int>(1 - (wHigh >> 63));
  std::uint64_t kept = (wHigh << belowTop) | ((wLow >> 63) & static_cast<std::uint64_t>(belowTop));
  const std::uint64_t next = (wLow >> (63 - belowTop)) & 1;
  b -= f + r.log2Floor + belowTop;
  kept += next;
  if (kept == 0) {  // rounded up out of 64 bits: 2^64 is 2^63 one place up
    kept = std::uint64_t{1} << 63;
    ++b;
  }
  q = kept;
}

constexpr std::uint64_t kFiveTo17 = 762939453125ULL;

// The 19-digit intermediate of s = q * 2^(b - 63), s < 16: s * 10^17 rounded
// to 64 bits, then to an integer, both to nearest with ties to even, as the
// extended multiplication and the rounding to an integer do it.
//
// s * 10^17 is exactly P * 2^(b - 46) with P = q * 5^17, a product of 103 or
// 104 bits; it is rounded to 64 bits from all of its dropped bits (so a tie
// is seen as one). As s * 10^17 < 2^61, the rounded value keeps 3 or more
// bits below the units, and the second rounding reads them all.
PATHMEND_INLINE std::uint64_t Intermediate(std::uint64_t q, int b) {
  const Wide p = MultiplyWide(q, kFiveTo17);
  // P lies between 2^102 and 2^104 (2^63 <= q < 2^64, 2^39 < 5^17 < 2^40), so
  // it has 39 or 40 bits more than the 64 kept.
  const int drop = (p.high >> 39) != 0 ? 40 : 39;
  std::uint64_t kept = (p.high << (64 - drop)) | (p.low >> drop);
  const std::uint64_t rest = p.low & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  int exponent = b - 46 + drop;  // the rounded value is kept * 2^exponent
  // The roundings add 0 or 1 without a branch: the direction is as random as
  // the value's low bits.
  kept += static_cast<std::uint64_t>((rest > half) | ((rest == half) & ((kept & 1) != 0)));
  if (kept == 0) {
    kept = std::uint64_t{1} << 63;
    ++exponent;
  }
  const int shift = -exponent;                                      // 3 or more
  if (shift > 64) return 0;                                         // below 1/2
  if (shift == 64) return kept > (std::uint64_t{1} << 63) ? 1 : 0;  // 1/2 itself goes to 0
  std::uint64_t m = kept >> shift;
  const std::uint64_t fraction = kept & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t halfUnit = std::uint64_t{1} << (shift - 1);
  m +=
      static_cast<std::uint64_t>((fraction > halfUnit) | ((fraction == halfUnit) & ((m & 1) != 0)));
  return m;
}

// 5 * 10^(17-n) for n = 0..17: half a unit of the intermediate's digit Dn.
constexpr std::array<std::uint64_t, 18> kHalfUnits = [] {
  std::array<std::uint64_t, 18> table{};
  std::uint64_t half = 5;
  for (int n = 17; n >= 0; --n) {
    table[static_cast<std::size_t>(n)] = half;
    half *= 10;
  }
  return table;
}();

static_assert(std::endian::native == std::endian::little,
              "the digit groups are stored as little-endian words");

// "00" to "99", each pair as a 16-bit word with the first digit in the low
// byte.
constexpr std::array<std::uint16_t, 100> kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (int i = 0; i < 100; ++i)
    pairs[static_cast<std::size_t>(i)] =
        static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  return pairs;
}();

// The 8 decimal digits of v < 10^8 as characters in one word, the first
// digit in the lowest byte: two halves of 4 digits, each two pairs from the
// table.
PATHMEND_INLINE std::uint64_t EightDigitChars(std::uint32_t v) {
  const std::uint32_t high = v / 10000, low = v - high * 10000;
  const std::uint32_t h1 = high / 100, h2 = high - h1 * 100, l1 = low / 100, l2 = low - l1 * 100;
  return static_cast<std::uint64_t>(kDigitPairs[h1]) |
         static_cast<std::uint64_t>(kDigitPairs[h2]) << 16 |
         static_cast<std::uint64_t>(kDigitPairs[l1]) << 32 |
         static_cast<std::uint64_t>(kDigitPairs[l2]) << 48;
}

void StoreWord(char* out, std::uint64_t word) { std::memcpy(out, &word, sizeof word); }

// Room for the integer steps' text and for the stores around it.
struct TextBuffer {
  char bytes[128];
};

// The text by the integer steps, from the value's bits, written into
// `buffer`; returns where it begins and its length, or a null pointer for
// the values the steps leave to the extended ones. Taking the bits rather
// than the value keeps the value out of the x87 registers on the way here.
std::pair<const char*, std::size_t> IntegerStepsText(const ExtendedBits bits, int decimals,
                                                     TextBuffer& buffer) {
  if (decimals < 0) decimals = 0;
  if (decimals > fixed_notation::kIntegerStepsMaxDecimals) return {nullptr, 0};
  const int exponentField = bits.signAndExponent & 0x7FFF;
  const bool negative = (bits.signAndExponent & 0x8000) != 0;
  std::uint64_t q = bits.significand;
  int e = 0;
  std::uint64_t m = 0;
  if (exponentField != 0 || q != 0) {
    // Denormals and encodings without the integer bit where it belongs go to
    // the extended steps, as do the infinities, not-a-numbers and values from
    // 2^64 on.
    if (exponentField == 0 || (q >> 63) == 0) return {nullptr, 0};
    int b = exponentField - 16383;
    if (b > 63) return {nullptr, 0};
    // The scaling loop of the extended steps, from a = 10 on (b = 3 and
    // q >= 0xA000000000000000 is 10 and up). With b <= 63, f is at most 18,
    // and each division lowers b, so f is 0 after at most two divisions.
    if (b > 3 || (b == 3 && q >= 0xA000000000000000ULL)) {
      for (;;) {
        const int f = (b * 19728) / 65536;
        if (f == 0) break;
        e += f;
        DivideByPowerOfTen(q, b, f);
      }
    }
    m = Intermediate(q, b);
  }

  // The result digits R0..Rn (n = E + 1 + decimals). Below 18, half up by
  // the single digit D(n+1) is the ordinary half-up rounding of the
  // intermediate to its first n + 1 digits: the digits after D(n+1) cannot
  // change whether the part cut off reaches half a unit. So R0..Rn are the
  // first n + 1 of the 19 digits of w = m + 5 * 10^(17-n) (w < 2 * 10^18;
  // the carry of a 9 rounded up runs into R0 at most). From 18 on, R0..R18
  // are the digits of m itself and the places after them are zeros.
  const int n = e + 1 + decimals;
  const std::uint64_t w = m + (n < 18 ? kHalfUnits[static_cast<std::size_t>(n)] : 0);
  constexpr int start = 5;  // where R0 stands among the 24 digits of w
  const int last = start + n;
  // w as three groups of 8 digit characters; beyond them, zeros only.
  constexpr std::uint64_t kTenTo8 = 100000000;
  constexpr std::uint64_t kEightZeros = 0x3030303030303030ULL;
  const std::uint64_t high16 = w / kTenTo8, top = high16 / kTenTo8;
  const std::uint64_t groups[5] = {
      EightDigitChars(static_cast<std::uint32_t>(top)),
      EightDigitChars(static_cast<std::uint32_t>(high16 - top * kTenTo8)),
      // Texts that end within the first 16 places (up to 10 digits after
      // R0) skip the third group.
      last >= 16 ? EightDigitChars(static_cast<std::uint32_t>(w - high16 * kTenTo8)) : kEightZeros,
      kEightZeros, kEightZeros};
  const bool firstIsZero = ((groups[start / 8] >> (8 * (start % 8))) & 0xFF) == '0';
  const int first = start + (firstIsZero ? 1 : 0);  // R0 is dropped when it is 0

  // Layout: digit place p of w goes to base + p before the point and to
  // base + p + 1 from the first decimal (place `point`, at most 26) on. Each
  // group is stored whole at the place of its first digit; then the 8 places
  // from the point on are stored again, one further right, from the two
  // groups around the point, which puts the digits the group with the point
  // left behind where they belong. Places left of the text (leading zeros
  // of w, a dropped R0) fall into the room in front of it; the point and the
  // sign come last.
  char* const text0 = buffer.bytes + 32;
  const int sign = negative ? 1 : 0;
  char* const base = text0 + sign - first;
  const int point = start + e + 2;
  for (int g = 0; g < 3; ++g) {
    const int place = 8 * g;
    StoreWord(base + place + (place >= point ? 1 : 0), groups[g]);
  }
  for (int place = 24; place <= last; place += 8)
    StoreWord(base + place + (place >= point ? 1 : 0), kEightZeros);
  const int pointGroup = point / 8, pointPlace = 8 * (point % 8);
  StoreWord(base + point + 1, (groups[pointGroup] >> pointPlace) |
                                  ((groups[pointGroup + 1] << 1) << (63 - pointPlace)));
  base[point] = '.';
  if (negative) text0[0] = '-';
  const int length = sign + (last + 1 - first) + (decimals > 0 ? 1 : 0);
  return {text0, static_cast<std::size_t>(length)};
}

}  // namespace

Extended NearestPowerOfTen(int k) {
  if (k >= 0 && k < 32) return kPowersOfTenLow[k];
  if (k > 0 && k % 32 == 0 && k / 32 < 16) return kPowersOfTenBy32[k / 32];
  if (k > 0 && k % 512 == 0 && k / 512 < 10) return kPowersOfTenBy512[k / 512];
  return 0.0L;
}

namespace {

// The texts of the values the program prints for every point, which have
// shortcuts of their own (the same bytes, held against the steps by their
// tests): a positive multiple of 2^-20 below 4096 (a coordinate's degrees)
// with 15 or 6 decimals, and a double with 5 decimals (a length). Writes the
// text at `out` (room for kShortcutRoom bytes) and returns its end, or null
// for any other value.
constexpr int kShortcutRoom =
    kCoordinateTextRoom > kFiveDecimalsRoom ? kCoordinateTextRoom : kFiveDecimalsRoom;

char* ShortcutText(char* out, const ExtendedBits bits, Extended x, int decimals) {
  if (decimals == 15 || decimals == 6) {
    // A normal x = significand * 2^(exponent - 63) is count / 2^20 with
    // count below 2^32 when its exponent is -20 to 11 and the significand's
    // low 43 - exponent bits are zero; +0 is count 0.
    if (bits.signAndExponent == 0 && bits.significand == 0) {
      return CoordinateTextAt(out, 0, decimals);
    }
    const int exponent = static_cast<int>(bits.signAndExponent) - 16383;  // sign clear only
    if (exponent >= -20 && exponent <= 11 && (bits.significand >> 63) != 0) {
      const int shift = 43 - exponent;
      if ((bits.significand & ((std::uint64_t{1} << shift) - 1)) == 0) {
        return CoordinateTextAt(out, static_cast<std::uint32_t>(bits.significand >> shift),
                                decimals);
      }
    }
    return nullptr;
  }
  if (decimals == 5) {
    // A normal double: the integer bit set, the low 11 bits of the
    // significand zero and the exponent a double's normal one.
    const int exponent = static_cast<int>(bits.signAndExponent & 0x7FFF) - 16383;
    if ((bits.significand >> 63) != 0 && (bits.significand & 0x7FF) == 0 && exponent >= -1022 &&
        exponent <= 1023) {
      return FiveDecimalsAt(out, RoundToDouble(x));
    }
  }
  return nullptr;
}

}  // namespace

std::string FixedNotation(Extended x, int decimals) {
  const ExtendedBits bits = BitsOf(x);
  char shortcut[kShortcutRoom];
  if (const char* const end = ShortcutText(shortcut, bits, x, decimals)) {
    return std::string(shortcut, static_cast<std::size_t>(end - shortcut));
  }
  return fixed_notation::TextBySteps(x, decimals);
}

void AppendFixedNotation(std::string& text, Extended x, int decimals) {
  const ExtendedBits bits = BitsOf(x);
  char shortcut[kShortcutRoom];
  if (const char* const end = ShortcutText(shortcut, bits, x, decimals)) {
    text.append(shortcut, static_cast<std::size_t>(end - shortcut));
    return;
  }
  fixed_notation::AppendBySteps(text, x, decimals);
}

namespace fixed_notation {

void AppendByExtendedSteps(std::string& text, Extended x, int decimals) {
  if (decimals < 0) decimals = 0;
  if (x != x) {
    text += "Nan";
    return;
  }
  if (x == std::numeric_limits<Extended>::infinity()) {
    text += "+Inf";
    return;
  }
  if (x == -std::numeric_limits<Extended>::infinity()) {
    text += "-Inf";
    return;
  }

  // The sign comes from the sign bit alone, so -0 and negative values that
  // round to zero keep their "-".
  const bool negative = (BitsOf(x).signAndExponent & 0x8000) != 0;
  const Extended a = negative ? -x : x;

  // Scale into [1, 16): divide by 10^f with f = floor(b * log10(2)) taken as
  // floor(b * 19728 / 65536), until f is 0. A value below 10 is never scaled.
  // 10^f is applied as up to three divisions, each rounded on its own.
  int e = 0;
  Extended s = a;
  if (!(a < 10.0L)) {
    for (;;) {
      const int b = BinaryExponent(s);
      const int f = (b * 19728) / 65536;  // b >= 3 here, so this is the floor
      if (f == 0) break;
      e += f;
      s = s / kPowersOfTenLow[f % 32];
      if ((f / 32) % 16 != 0) s = s / kPowersOfTenBy32[(f / 32) % 16];
      if (f / 512 != 0) s = s / kPowersOfTenBy512[f / 512];
    }
  }

  // The 19-digit intermediate: s * 10^17 rounded to extended, then to an
  // integer with ties to even. s < 16, so it stays below 1.6 * 10^18.
  const Extended scaled = s * kPowersOfTenLow[17];
  std::uint64_t m = RoundToIntegerTiesToEven(scaled);
  int digits[19];
  digits[0] = 0;
  if (m >= kTenTo18) {
    digits[0] = 1;
    m -= kTenTo18;
  }
  for (int i = 18; i >= 1; --i) {
    digits[i] = static_cast<int>(m % 10);
    m /= 10;
  }

  // From 2^120 on (exactly when E > 35) fixed notation gives way to the
  // exponent form.
  if (e > 35) {
    AppendExponentForm(text, negative, digits, e);
    return;
  }

  // The cut: result digits R0..Rn with n = E + 1 + decimals, as characters.
  // They sit on the stack unless a very long text is asked for.
  const int n = e + 1 + decimals;
  const auto count = static_cast<std::size_t>(n) + 1;
  char onStack[64];
  std::string onHeap;
  char* result = onStack;
  if (count > sizeof onStack) {
    onHeap.assign(count, '0');
    result = onHeap.data();
  }
  if (n >= 18) {
    // Every place beyond the intermediate's 19 digits is written as 0.
    for (int i = 0; i <= 18; ++i) result[i] = DigitChar(digits[i]);
    for (int i = 19; i <= n; ++i) result[i] = '0';
  } else {
    for (int i = 0; i <= n; ++i) result[i] = DigitChar(digits[i]);
    // Half up by the single next digit D(n+1); the digits after it are not
    // looked at. A carry may run up to R0 and turn it from 0 into 1.
    if (digits[n + 1] >= 5) {
      for (int i = n; i >= 0; --i) {
        if (result[i] != '9') {
          ++result[i];
          break;
        }
        result[i] = '0';
      }
    }
  }

  // Layout: R0 is dropped when it is 0; the integer part runs to R(E+1) and
  // the last `decimals` digits follow the point.
  const int first = result[0] == '0' ? 1 : 0;
  text.reserve(text.size() + static_cast<std::size_t>(n - first + 3));
  if (negative) text += '-';
  text.append(result + first, static_cast<std::size_t>(e + 2 - first));
  if (decimals > 0) {
    text += '.';
    text.append(result + e + 2, static_cast<std::size_t>(decimals));
  }
}

void AppendBySteps(std::string& text, Extended x, int decimals) {
  TextBuffer buffer;
  const auto [begin, length] = IntegerStepsText(BitsOf(x), decimals, buffer);
  if (begin != nullptr) {
    text.append(begin, length);
  } else {
    AppendByExtendedSteps(text, x, decimals);
  }
}

std::string TextBySteps(Extended x, int decimals) {
  TextBuffer buffer;
  const auto [begin, length] = IntegerStepsText(BitsOf(x), decimals, buffer);
  if (begin != nullptr) return std::string(begin, length);
  std::string text;
  AppendByExtendedSteps(text, x, decimals);
  return text;
}

bool AppendByIntegerSteps(std::string& text, Extended x, int decimals) {
  TextBuffer buffer;
  const auto [begin, length] = IntegerStepsText(BitsOf(x), decimals, buffer);
  if (begin == nullptr) return false;
  text.append(begin, length);
  return true;
}

}  // namespace fixed_notation
}  // namespace pathmend
