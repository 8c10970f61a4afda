/*
 * Checks the digit-character routines against std::to_string. The 4-digit forms are checked for
 * every value below 10^4, and the 8-digit form for a dense, edge and random set. For each 16-digit
 * form the target has (Swar, and Vector with SSE2), the typed suite compares character reads and
 * moved stores with the same moves done on a zero-padded string. Padded builds the expected text
 * and Chars reads a word back as characters.
 */
#include "runtime/digit_chars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pathmend {
namespace {

// The digits of v with leading zeros to `width` places.
std::string Padded(std::uint64_t v, std::size_t width) {
  std::string digits = std::to_string(v);
  // Assumes v has at most `width` digits, which every caller keeps; Padded(42, 4) gives "0042".
  return std::string(width - digits.size(), '0') + digits;
}

std::string Chars(std::uint64_t word, std::size_t count) {
  char bytes[8];
  // Copying the word's bytes in memory order gives the first character first on the little-endian
  // target the header requires.
  std::memcpy(bytes, &word, 8);
  return std::string(bytes, count);
}

TEST(DigitChars, EveryFourDigitValue) {
  for (std::uint32_t v = 0; v < 10000; ++v) {
    ASSERT_EQ(Chars(FourDigitChars(v), 4), Padded(v, 4)) << v;
    int digits = 0;
    const std::uint32_t chars = SignificantDigitChars(v, digits);
    ASSERT_EQ(digits, static_cast<int>(std::to_string(v).size())) << v;
    // SignificantDigitChars shifts the leading zeros out, so the bytes past the count are 0: for
    // 42 the word reads "42\0\0".
    ASSERT_EQ(Chars(chars, 4), std::to_string(v) + std::string(4 - std::to_string(v).size(), '\0'))
        << v;
  }
}

TEST(DigitChars, EightDigitValues) {
  // Every value below 10^6 and around each power of ten, then random ones.
  std::vector<std::uint32_t> values;
  for (std::uint32_t v = 0; v < 1000000; ++v) values.push_back(v);
  for (std::uint32_t power = 10; power <= 100000000; power *= 10) {
    // The v < 10^8 bound keeps the last window inside the range EightDigitChars accepts.
    for (std::uint32_t v = power - 100; v < power + 100 && v < 100000000; ++v) values.push_back(v);
  }
  // A fixed seed makes every run test the same values, so a failure repeats.
  std::mt19937 random(8);
  for (int i = 0; i < 1000000; ++i)
    values.push_back(static_cast<std::uint32_t>(random() % 100000000));
  for (const std::uint32_t v : values) ASSERT_EQ(Chars(EightDigitChars(v), 8), Padded(v, 8)) << v;
}

// The 16-character forms, each stored with every move the number texts use
// and with bytes or-ed in, against the same moves done on the characters.
template <typename Form>
class SixteenDigitCharsForm : public ::testing::Test {};

struct Swar {
  static SwarDigitChars Of(std::uint64_t v) { return SwarDigitCharsOf(v); }
};
#if defined(__SSE2__)
struct Vector {
  static VectorDigitChars Of(std::uint64_t v) { return VectorDigitCharsOf(v); }
};
using Forms = ::testing::Types<Swar, Vector>;
#else
using Forms = ::testing::Types<Swar>;
#endif
TYPED_TEST_SUITE(SixteenDigitCharsForm, Forms);

// Characters down..15, zeros, `up` places further on, with the extra bytes
// or-ed in.
template <int down, int up>
std::string Moved(const std::string& digits, std::uint64_t low, std::uint64_t high) {
  std::string moved(16, '\0');
  for (std::size_t i = down; i < 16; ++i) {
    // Character i lands `up` places after its position once the first `down` are dropped: with
    // down 2 and up 1, character 2 goes to place 1, place 0 stays zero, and character 15 lands at
    // place 14.
    const std::size_t place = i - down + up;
    if (place < 16) moved[place] = digits[i];
  }
  for (std::size_t i = 0; i < 8; ++i) {
    // The extra bytes are or-ed low byte first, as the little-endian words in StoreMovedDigitChars
    // lay them out.
    moved[i] = static_cast<char>(moved[i] | static_cast<char>(low >> (8 * i)));
    moved[8 + i] = static_cast<char>(moved[8 + i] | static_cast<char>(high >> (8 * i)));
  }
  return moved;
}

template <int down, int up, typename Digits>
std::string Stored(const Digits& digits, std::uint64_t low, std::uint64_t high) {
  char bytes[16];
  StoreMovedDigitChars<down, up>(bytes, digits, low, high);
  return std::string(bytes, 16);
}

TYPED_TEST(SixteenDigitCharsForm, MatchTheDecimalDigits) {
  std::vector<std::uint64_t> values = {0, 1, 9999, 10000, 99999999, 100000000, 9999999999999999};
  // Values at and around each power of ten are where a digit place first becomes nonzero.
  for (std::uint64_t power = 10; power <= 1000000000000000; power *= 10) {
    values.push_back(power - 1);
    values.push_back(power);
    values.push_back(power + 1);
  }
  std::mt19937_64 random(16);
  for (int i = 0; i < 200000; ++i) values.push_back(random() % 10000000000000000);
  for (const std::uint64_t v : values) {
    const auto digits = TypeParam::Of(v);
    const std::string expected = Padded(v, 16);
    ASSERT_EQ(Chars(FirstFourChars(digits), 4), expected.substr(0, 4)) << v;
    ASSERT_EQ(Chars(EightCharsAt<0>(digits), 8), expected.substr(0, 8)) << v;
    // Place 6 spans both 8-character halves, which exercises the shift that joins them.
    ASSERT_EQ(Chars(EightCharsAt<6>(digits), 8), expected.substr(6, 8)) << v;
    ASSERT_EQ(Chars(EightCharsAt<8>(digits), 8), expected.substr(8, 8)) << v;
    // Values divisible by 3 or by 5 or in zero, so stores are checked both with and without extra
    // bytes: '.' in place 0 and '0' in place 15.
    const std::uint64_t low = v % 3 == 0 ? 0 : '.',
                        high = v % 5 == 0 ? 0 : std::uint64_t{'0'} << 56;
    ASSERT_EQ((Stored<0, 0>(digits, 0, 0)), expected) << v;
    ASSERT_EQ((Stored<0, 1>(digits, low, high)), (Moved<0, 1>(expected, low, high))) << v;
    ASSERT_EQ((Stored<0, 2>(digits, low, high)), (Moved<0, 2>(expected, low, high))) << v;
    ASSERT_EQ((Stored<1, 1>(digits, low, high)), (Moved<1, 1>(expected, low, high))) << v;
    ASSERT_EQ((Stored<2, 1>(digits, low, high)), (Moved<2, 1>(expected, low, high))) << v;
    ASSERT_EQ((Stored<3, 0>(digits, low, high)), (Moved<3, 0>(expected, low, high))) << v;
  }
}

}  // namespace
}  // namespace pathmend
