/*
 * Checks AppendTenthsText with worked examples for both overloads, then every 16-bit pattern of
 * both types against FixedNotation of the value divided by 10 in extended, then appending after
 * existing text of many lengths.
 */
#include "runtime/tenths_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/extended.h"
#include "runtime/fixed_notation.h"

namespace pathmend {
namespace {

// The overload is chosen by the argument's type, so each call names its type with a braced
// literal.
template <typename Tenths>
std::string TenthsText(Tenths tenths) {
  std::string text;
  AppendTenthsText(text, tenths);
  return text;
}

TEST(TenthsText, WorkedExamples) {
  EXPECT_EQ(TenthsText(std::uint16_t{0}), "0.0");
  EXPECT_EQ(TenthsText(std::uint16_t{5}), "0.5");
  EXPECT_EQ(TenthsText(std::uint16_t{10}), "1.0");
  EXPECT_EQ(TenthsText(std::uint16_t{12345}), "1234.5");
  EXPECT_EQ(TenthsText(std::uint16_t{65535}), "6553.5");
  EXPECT_EQ(TenthsText(std::int16_t{0}), "0.0");
  EXPECT_EQ(TenthsText(std::int16_t{-1}), "-0.1");
  EXPECT_EQ(TenthsText(std::int16_t{-100}), "-10.0");
  EXPECT_EQ(TenthsText(std::int16_t{32767}), "3276.7");
  EXPECT_EQ(TenthsText(std::int16_t{-32768}), "-3276.8");
}

// Every value of both types, appended to a line that already holds text,
// against FixedNotation of the tenths divided by 10 in extended, as the
// exports and the trace print altitudes and speeds.
TEST(TenthsText, EveryValueMatchesFixedNotation) {
  std::string line;
  // The counter is 32-bit because a 16-bit one would wrap from 0xFFFF to 0 and never end; each
  // pattern read as int16 covers -32768 to 32767, and ASSERT stops at the first mismatch instead
  // of reporting thousands.
  for (std::uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
    const auto unsignedTenths = static_cast<std::uint16_t>(bits);
    line = "Alt: ";
    AppendTenthsText(line, unsignedTenths);
    ASSERT_EQ(line, "Alt: " + FixedNotation(static_cast<Extended>(unsignedTenths) / 10, 1))
        << unsignedTenths;
    const auto signedTenths = static_cast<std::int16_t>(bits);
    line = "Alt: ";
    AppendTenthsText(line, signedTenths);
    ASSERT_EQ(line, "Alt: " + FixedNotation(static_cast<Extended>(signedTenths) / 10, 1))
        << signedTenths;
  }
}

TEST(TenthsText, AppendsToWhatIsThere) {
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string line(length, 'x');
    // Shrinking the capacity to the length makes the room AppendTenthsText reserves often grow the
    // string; -32768 gives the longest text, 7 characters.
    line.shrink_to_fit();
    const std::string before = line;
    AppendTenthsText(line, std::int16_t{-32768});
    AppendTenthsText(line, std::uint16_t{7});
    EXPECT_EQ(line, before + "-3276.8" + "0.7");
  }
}

}  // namespace
}  // namespace pathmend
