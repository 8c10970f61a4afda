#include "runtime/coordinate_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/extended.h"
#include "runtime/fixed_notation.h"
#include "runtime/fixed_notation_paths.h"

namespace pathmend {
namespace {

// What the exports printed before: FixedNotation of the degrees, which
// CoordinateDegrees computes exactly as count / 2^20 in a double.
std::string Expected(std::uint32_t count, int decimals) {
  return fixed_notation::TextBySteps(static_cast<double>(count) / 1048576.0, decimals);
}

std::string CoordinateText(std::uint32_t count, int decimals) {
  std::string text;
  AppendCoordinateText(text, count, decimals);
  return text;
}

struct CoordinateCase {
  std::uint32_t count;
  const char* fifteen;  // the text with 15 decimals
  const char* six;      // and with 6
};

class CoordinateTextCase : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(CoordinateTextCase, WritesExpectedText) {
  const CoordinateCase& c = GetParam();
  EXPECT_EQ(CoordinateText(c.count, 15), c.fifteen);
  EXPECT_EQ(CoordinateText(c.count, 6), c.six);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CoordinateTextCase,
    ::testing::Values(CoordinateCase{0, "0.000000000000000", "0.000000"},
                      // Below 1 the integer part is "0"; 2^-20 rounds up to 0.000001.
                      CoordinateCase{1, "0.000000953674316", "0.000001"},
                      // 0.0078125: a tie at the sixth decimal goes up.
                      CoordinateCase{8192, "0.007812500000000", "0.007813"},
                      CoordinateCase{49807360, "47.500000000000000", "47.500000"},
                      // 19.0000152587890625: half up at the 15th decimal.
                      CoordinateCase{19922960, "19.000015258789063", "19.000015"},
                      // 73.75648021697998046875: the 19-digit intermediate ends in 5 after
                      // its own rounding, so the cut goes up where the exact value would
                      // not.
                      CoordinateCase{77339275, "73.756480216979981", "73.756480"},
                      // 445.4050750732421875: the text takes all 19 digits of the
                      // intermediate, with nothing left to round by.
                      CoordinateCase{467041072, "445.405075073242187", "445.405075"},
                      // From 1024 on, the place after the intermediate's digits is 0.
                      CoordinateCase{2813073104u, "2682.755569458007810", "2682.755569"},
                      CoordinateCase{4294967295u, "4095.999999046325680", "4095.999999"},
                      // Either side of 10, 16, 100, 128, 1000 and 1024 degrees.
                      CoordinateCase{10485759, "9.999999046325684", "9.999999"},
                      CoordinateCase{10485760, "10.000000000000000", "10.000000"},
                      CoordinateCase{16777215, "15.999999046325684", "15.999999"},
                      CoordinateCase{16777216, "16.000000000000000", "16.000000"},
                      CoordinateCase{104857599, "99.999999046325684", "99.999999"},
                      CoordinateCase{104857600, "100.000000000000000", "100.000000"},
                      CoordinateCase{134217727, "127.999999046325684", "127.999999"},
                      CoordinateCase{134217728, "128.000000000000000", "128.000000"},
                      CoordinateCase{1048575999, "999.999999046325684", "999.999999"},
                      CoordinateCase{1048576000, "1000.000000000000000", "1000.000000"},
                      CoordinateCase{1073741823, "1023.999999046325684", "1023.999999"},
                      CoordinateCase{1073741824, "1024.000000000000000", "1024.000000"}));

// Families of counts chosen where the integer steps change their course or
// the roundings are closest to going the other way; each count is checked
// with 15 and 6 decimals.
struct Family {
  const char* name;
  std::function<void(std::vector<std::uint32_t>&)> generate;
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

void AddWindow(std::vector<std::uint32_t>& counts, std::int64_t centre, std::int64_t radius) {
  for (std::int64_t c = centre - radius; c <= centre + radius; ++c) {
    if (c >= 0 && c <= 0xFFFFFFFF) counts.push_back(static_cast<std::uint32_t>(c));
  }
}

// Counts c from `from` to below `to` that leave `residue` modulo 2^bits
// after multiplication by the odd `factor` (which fixes the fraction of
// c * factor / 2^bits), every `step`-th of them.
void AddResidues(std::vector<std::uint32_t>& counts, std::uint64_t factor, int bits,
                 std::uint64_t residue, std::uint64_t step, std::uint64_t from = 0,
                 std::uint64_t to = std::uint64_t{1} << 32) {
  const std::uint64_t modulus = std::uint64_t{1} << bits;
  std::uint64_t inverse = factor;  // factor^-1 mod 2^64 by Newton steps
  for (int i = 0; i < 6; ++i) inverse *= 2 - factor * inverse;
  const std::uint64_t first = from + (((residue * inverse) - from) & (modulus - 1));
  for (std::uint64_t c = first; c < to; c += modulus * step)
    counts.push_back(static_cast<std::uint32_t>(c));
}

constexpr std::uint64_t PowerOfFive(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 5;
  return p;
}

std::vector<Family> Families() {
  return {
      {"RangeEdges",
       [](auto& counts) {
         // Where the decimal exponent changes (16, 128, 1024 degrees), where
         // the scaling starts (10), the powers of ten, and the ends.
         for (const std::int64_t edge : {0LL, 1LL << 20, 10LL << 20, 1LL << 24, 100LL << 20,
                                         1LL << 27, 1000LL << 20, 1LL << 30, 0xFFFFFFFFLL})
           AddWindow(counts, edge, 4096);
       }},
      {"WholeDegreesAndTheirNeighbours",
       [](auto& counts) {
         for (std::int64_t k = 0; k < 4096; ++k) AddWindow(counts, k << 20, 16);
       }},
      {"BinadesOfTheScaledValue",
       [](auto& counts) {
         // c / 5^f crossing a power of two 2^L (the quotient's significand
         // is cut elsewhere), and the quotient's significand S crossing
         // 2^103 / 5^17, where the product S * 5^17 gains a bit.
         for (int f = 1; f <= 3; ++f) {
           for (int l = 20; l <= 26; ++l) {
             AddWindow(counts, static_cast<std::int64_t>(PowerOfFive(f) << l), 512);
             const double ratio = 0x1p40 / 762939453125.0;  // 2^103 / 5^17 / 2^63
             AddWindow(counts,
                       static_cast<std::int64_t>(static_cast<double>(PowerOfFive(f) << l) * ratio),
                       512);
           }
         }
       }},
      {"TiesAndNearTiesAtTheCut",
       [](auto& counts) {
         // x * 10^6 = c * 5^6 / 2^14 and x * 10^15 = c * 5^15 / 2^5 with a
         // fraction of exactly one half, or a few units of 2^-14 or 2^-5
         // either side: the digit after the cut is 4 or 5, followed by
         // every pattern of zeros and nines.
         for (std::uint64_t j = 0; j <= 6; ++j) {
           AddResidues(counts, PowerOfFive(6), 14, (1u << 13) + j, 7);
           AddResidues(counts, PowerOfFive(6), 14, (1u << 13) - j, 7);
           AddResidues(counts, PowerOfFive(15), 5, 16 + j, 4999);
           AddResidues(counts, PowerOfFive(15), 5, 16 - j, 4999);
         }
       }},
      {"TiesAndNearTiesOfTheIntermediate",
       [](auto& counts) {
         // The exact intermediate c * 5^(17-E) / 2^(3+E) half-way between two
         // integers or close to it, in each range of E: the two roundings of
         // the steps decide.
         for (int e = 0; e <= 3; ++e) {
           const int bits = 3 + e;
           const std::uint64_t from = e == 0 ? 0 : std::uint64_t{1} << (21 + 3 * e);
           const std::uint64_t to = std::uint64_t{1} << (e == 3 ? 32 : 24 + 3 * e);
           for (std::uint64_t j = 0; j <= 3; ++j) {
             const std::uint64_t half = std::uint64_t{1} << (bits - 1);
             AddResidues(counts, PowerOfFive(17 - e), bits, half + j, 61, from, to);
             AddResidues(counts, PowerOfFive(17 - e), bits, half - j, 61, from, to);
           }
         }
       }},
      {"ExactQuotients",
       [](auto& counts) {
         // Multiples of 5^f: the division by 10^f leaves an exact quotient
         // with many trailing zero bits, where the product's roundings
         // meet their ties.
         for (int f = 1; f <= 3; ++f) {
           const std::uint64_t step = PowerOfFive(f);
           const std::uint64_t start = std::uint64_t{1} << (21 + 3 * f);
           for (std::uint64_t c = start - start % step; c < 8 * start && c <= 0xFFFFFFFF;
                c += step * 1021)
             counts.push_back(static_cast<std::uint32_t>(c));
         }
       }},
      {"RandomCounts",
       [](auto& counts) {
         std::mt19937_64 random(0xC0081DA7E5ull);
         for (int i = 0; i < 3000000; ++i) {
           auto c = static_cast<std::uint32_t>(random());
           // Half of them within 360 degrees, as most tracks lie.
           if (i % 2 == 0) c %= 360u << 20;
           counts.push_back(c);
         }
       }},
  };
}

class CoordinateTextMatches : public ::testing::TestWithParam<Family> {};

TEST_P(CoordinateTextMatches, FixedNotation) {
  std::vector<std::uint32_t> counts;
  GetParam().generate(counts);
  ASSERT_FALSE(counts.empty());
  std::string text;
  for (const std::uint32_t count : counts) {
    for (const int decimals : {15, 6}) {
      text.clear();
      AppendCoordinateText(text, count, decimals);
      const std::string expected = Expected(count, decimals);
      ASSERT_EQ(text, expected) << "count " << count << ", " << decimals << " decimals";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, CoordinateTextMatches, ::testing::ValuesIn(Families()),
                         [](const auto& family) { return std::string(family.param.name); });

TEST(CoordinateText, OtherDecimalsAreFixedNotationsText) {
  for (const std::uint32_t count :
       {0u, 1u, 8192u, 49807360u, 77339275u, 2813073104u, 4294967295u}) {
    for (const int decimals : {-1, 0, 1, 5, 7, 14, 16, 20, 40, 41}) {
      EXPECT_EQ(CoordinateText(count, decimals), Expected(count, decimals))
          << "count " << count << ", " << decimals << " decimals";
    }
  }
}

TEST(CoordinateText, WrittenInPlaceIsTheSameText) {
  // Written at a pointer, every decimals it takes there (0 to 18), the text
  // ends where the function says and stays within the room.
  for (const std::uint32_t count :
       {0u, 1u, 8192u, 49807360u, 77339275u, 2813073104u, 4294967295u}) {
    for (int decimals = 0; decimals <= 18; ++decimals) {
      char room[kCoordinateTextRoom + 8];
      std::memset(room, '#', sizeof room);
      const char* const end = CoordinateTextAt(room, count, decimals);
      EXPECT_EQ(std::string(static_cast<const char*>(room), end), Expected(count, decimals))
          << "count " << count << ", " << decimals << " decimals";
      for (std::size_t i = kCoordinateTextRoom; i < sizeof room; ++i) EXPECT_EQ(room[i], '#');
    }
  }
}

TEST(CoordinateText, AppendsToWhatIsThere) {
  // Lines short and long, in the string's own room and on the heap, and
  // full to their capacity, so that the text's room makes them grow.
  for (std::size_t length = 0; length <= 40; ++length) {
    for (const int decimals : {15, 6}) {
      std::string line(length, 'x');
      line.shrink_to_fit();
      const std::string before = line;
      AppendCoordinateText(line, 467041072, decimals);
      EXPECT_EQ(line, before + Expected(467041072, decimals));
      AppendCoordinateText(line, 1, decimals);
      EXPECT_EQ(line, before + Expected(467041072, decimals) + Expected(1, decimals));
      EXPECT_EQ(line.c_str()[line.size()], '\0');
    }
  }
}

// Every count, both decimals: about ten minutes on one core. Run by hand:
//   build/release/runtime/pathmend_runtime_test --gtest_also_run_disabled_tests
//     --gtest_filter='CoordinateText.DISABLED_EveryCount*'
TEST(CoordinateText, DISABLED_EveryCountMatchesFixedNotation) {
  std::uint64_t mismatches = 0;
  std::string text;
  for (std::uint64_t c = 0; c <= 0xFFFFFFFF; ++c) {
    const auto count = static_cast<std::uint32_t>(c);
    for (const int decimals : {15, 6}) {
      text.clear();
      AppendCoordinateText(text, count, decimals);
      if (text != Expected(count, decimals)) {
        if (++mismatches <= 20)
          ADD_FAILURE() << "count " << count << ", " << decimals << " decimals";
      }
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace pathmend
