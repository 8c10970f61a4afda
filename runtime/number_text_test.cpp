/*
 * Checks the integer and truth-value texts: SignedDecimal against a table of value, width and
 * expected text; SignedDecimalAt against SignedDecimal over many values, with a guard on the bytes
 * past its room; UnsignedDecimal at both ends of its range; TruthWord on zero and non-zero values.
 */
#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pathmend {
namespace {

TEST(SignedDecimal, SignDigitsAndWidth) {
  const struct {
    std::int32_t value;
    int width;
    const char* text;
  } cases[] = {
      {0, 0, "0"},
      {7, 0, "7"},
      {-7, 0, "-7"},
      {INT32_MIN, 0, "-2147483648"},
      {INT32_MAX, 0, "2147483647"},
      {5, 2, " 5"},
      {123, 2, "123"},
      {10, 2, "10"},
      {-1, 4, "  -1"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignedDecimal(c.value, c.width), c.text) << c.value;
}

TEST(SignedDecimalAt, IsSignedDecimalsText) {
  // Every digit count and its edges, both signs, the extremes, and a spread
  // of values in between.
  std::vector<std::int32_t> values = {0, INT32_MIN, INT32_MAX, INT32_MIN + 1};
  // power is 64-bit so that the last step, 10^9 * 10, ends the loop without overflow; each power's
  // neighbours cover every digit count's edges, and values above INT32_MAX, such as 9 * 10^9 + 7,
  // are skipped.
  for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
    for (const std::int64_t v : {power - 1, power, power + 1, 2 * power, 9 * power + 7}) {
      if (v <= INT32_MAX) {
        values.push_back(static_cast<std::int32_t>(v));
        values.push_back(static_cast<std::int32_t>(-v));
      }
    }
  }
  // Stepping by 7654321 across the unsigned range and casting turns the values above INT32_MAX
  // into negatives, spreading both signs.
  for (std::uint32_t v = 1; v < 4000000000u; v += 7654321u) {
    values.push_back(static_cast<std::int32_t>(v));
  }
  for (const std::int32_t value : values) {
    // Eight bytes beyond kSignedDecimalRoom are set to '#' and must stay so: the whole-word stores
    // may touch the room but nothing past it.
    char room[kSignedDecimalRoom + 8];
    std::memset(room, '#', sizeof room);
    const char* const end = SignedDecimalAt(room, value);
    EXPECT_EQ(std::string(static_cast<const char*>(room), end), SignedDecimal(value)) << value;
    for (std::size_t i = kSignedDecimalRoom; i < sizeof room; ++i) EXPECT_EQ(room[i], '#');
  }
}

TEST(UnsignedDecimal, WholeRange) {
  EXPECT_EQ(UnsignedDecimal(0), "0");
  EXPECT_EQ(UnsignedDecimal(100), "100");
  EXPECT_EQ(UnsignedDecimal(4294967295U), "4294967295");
}

TEST(TruthWord, NonZeroIsTrue) {
  EXPECT_EQ(TruthWord(0), "FALSE");
  EXPECT_EQ(TruthWord(7), "TRUE");
  EXPECT_EQ(TruthWord(-1), "TRUE");
  EXPECT_EQ(TruthWord(2), "TRUE");
}

}  // namespace
}  // namespace pathmend
