// The integer steps of FixedNotation against its extended-precision steps:
// wherever the integer steps take a value, their text must be the extended
// steps' text, byte for byte.
#include "runtime/fixed_notation_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/fixed_notation.h"

namespace pathmend::fixed_notation {
namespace {

// An extended value from its 64-bit significand and its 16 bits of sign and
// biased exponent.
Extended FromBits(std::uint64_t significand, std::uint16_t signAndExponent) {
  return pathmend::FromBits({significand, signAndExponent});
}

// sig * 2^(b - 63), b the binary exponent, sig with its top bit set.
Extended Normal(bool negative, std::uint64_t significand, int b) {
  const auto field = static_cast<std::uint16_t>(b + 16383);
  return FromBits(significand | (std::uint64_t{1} << 63),
                  static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0)));
}

std::string Describe(Extended x) {
  const auto [significand, signAndExponent] = BitsOf(x);
  char text[96];
  std::snprintf(text, sizeof text, "%s0x%016llXp%d", (signAndExponent & 0x8000) != 0 ? "-" : "",
                static_cast<unsigned long long>(significand),
                (signAndExponent & 0x7FFF) - 16383 - 63);
  return text;
}

// Both texts, appended to the same non-empty line.
::testing::AssertionResult SameText(Extended x, int decimals) {
  std::string integer = "x=", extended = "x=";
  if (!AppendByIntegerSteps(integer, x, decimals))
    return ::testing::AssertionFailure()
           << "the integer steps left " << Describe(x) << " with " << decimals << " decimals";
  AppendByExtendedSteps(extended, x, decimals);
  if (integer != extended)
    return ::testing::AssertionFailure()
           << Describe(x) << " with " << decimals << " decimals: integer steps \"" << integer
           << "\", extended steps \"" << extended << "\"";
  return ::testing::AssertionSuccess();
}

// One family of values and the decimals each is written with.
struct Shape {
  const char* name;
  std::function<void(std::mt19937_64&, std::vector<std::pair<Extended, int>>&)> generate;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class IntegerStepsMatch : public ::testing::TestWithParam<Shape> {};

TEST_P(IntegerStepsMatch, ExtendedSteps) {
  std::mt19937_64 random(0x5EED0F1DEDull);
  std::vector<std::pair<Extended, int>> cases;
  GetParam().generate(random, cases);
  ASSERT_FALSE(cases.empty());
  for (const auto& [value, decimals] : cases) ASSERT_TRUE(SameText(value, decimals));
}

int AnyDecimals(std::mt19937_64& random) {
  return static_cast<int>(random() % (kIntegerStepsMaxDecimals + 1));
}

// The value one unit in the last place above and below x, and x itself.
void WithNeighbours(Extended x, int decimals, std::vector<std::pair<Extended, int>>& cases) {
  cases.emplace_back(x, decimals);
  cases.emplace_back(std::nextafter(x, std::numeric_limits<Extended>::infinity()), decimals);
  cases.emplace_back(std::nextafter(x, -std::numeric_limits<Extended>::infinity()), decimals);
}

std::vector<Shape> Shapes() {
  return {
      {"CoordinatesWith15And6Decimals",
       [](std::mt19937_64& random, auto& cases) {
         // Counts of 1/2^20 degree, the whole 32-bit range and the first 360
         // degrees, as the exporters compute them (exact in a double).
         for (int i = 0; i < 200000; ++i) {
           auto k = static_cast<std::uint32_t>(random());
           if (i % 2 == 0) k %= 360u << 20;
           const Extended degrees = static_cast<double>(k) / 1048576.0;
           cases.emplace_back(degrees, 15);
           cases.emplace_back(degrees, 6);
           cases.emplace_back(-degrees, 15);
         }
       }},
      {"LengthsInKilometresWith5Decimals",
       [](std::mt19937_64& random, auto& cases) {
         // Lengths as doubles and as extended sums, up to 40000 km.
         std::uniform_real_distribution<double> km(0.0, 40000.0);
         for (int i = 0; i < 200000; ++i) {
           const double length = i % 4 == 0 ? km(random) / 1000.0 : km(random);
           cases.emplace_back(length, 5);
           const Extended sum =
               static_cast<Extended>(length) + static_cast<Extended>(km(random)) / 3;
           cases.emplace_back(sum, 5);
         }
       }},
      {"AltitudesAndSpeedsInTenthsWith1Decimal",
       [](std::mt19937_64&, auto& cases) {
         for (int m = -32768; m <= 65535; ++m) cases.emplace_back(static_cast<Extended>(m) / 10, 1);
       }},
      {"TiesAtTheCutAndOneUnitEitherSide",
       [](std::mt19937_64& random, auto& cases) {
         // j / 2^(d+1) with j odd ends in the digit 5 at place d + 1.
         for (int d = 0; d <= 17; ++d) {
           for (int i = 0; i < 3000; ++i) {
             const std::uint64_t j = (random() % (std::uint64_t{1} << 40)) | 1;
             const Extended tie = std::ldexp(static_cast<Extended>(j), -(d + 1));
             WithNeighbours(tie, d, cases);
             WithNeighbours(-tie, d, cases);
           }
         }
       }},
      {"TiesOfTheIntermediateRounding",
       [](std::mt19937_64& random, auto& cases) {
         // j / 2^18 with j odd below 10 * 2^18: s * 10^17 is exact and ends
         // in one half, so the rounding to an integer goes to even.
         for (int i = 0; i < 20000; ++i) {
           const std::uint64_t j = (random() % (10u << 18)) | 1;
           const Extended value = std::ldexp(static_cast<Extended>(j), -18);
           cases.emplace_back(value, AnyDecimals(random));
           cases.emplace_back(value, 16);
         }
         // q * 5^17 ending in 1 followed by 38 or 39 zeros: the product s *
         // 10^17 lies halfway between two 64-bit values.
         std::uint64_t inverse = 762939453125ull;  // 5^17, odd: invert mod 2^64
         for (int i = 0; i < 6; ++i) inverse *= 2 - 762939453125ull * inverse;
         for (int drop = 39; drop <= 40; ++drop) {
           const std::uint64_t low = (inverse << (drop - 1)) & ((std::uint64_t{1} << drop) - 1);
           for (int i = 0; i < 20000; ++i) {
             const std::uint64_t q = ((random() << drop) | low) | (std::uint64_t{1} << 63);
             const int b = static_cast<int>(random() % 4) - static_cast<int>(random() % 3);
             const Extended value = Normal(false, q, b);
             if (value < 10) cases.emplace_back(value, AnyDecimals(random));
           }
         }
       }},
      {"NearPowersOfTenAndScalingBoundaries",
       [](std::mt19937_64& random, auto& cases) {
         Extended power = 1;
         for (int k = 0; k <= 19; ++k, power *= 10) {
           for (int d = 0; d <= kIntegerStepsMaxDecimals; ++d) {
             WithNeighbours(power, d, cases);
             if (k > 0) WithNeighbours(power - power / 1e9L, d, cases);  // 9.99... below it
           }
         }
         // The powers of two, where f steps, and 16 * 10^f, where the first
         // division leaves 16 or more and a second one follows.
         for (int b = 0; b <= 63; ++b) {
           WithNeighbours(std::ldexp(1.0L, b), AnyDecimals(random), cases);
           if (b <= 17) WithNeighbours(16 * std::pow(10.0L, b), AnyDecimals(random), cases);
         }
         // The largest values the integer steps take.
         const Extended belowTwoTo64 = std::nextafter(std::nextafter(0x1p64L, 0.0L), 0.0L);
         for (int d = 0; d <= kIntegerStepsMaxDecimals; ++d) WithNeighbours(belowTwoTo64, d, cases);
       }},
      {"ZeroAndValuesThatRoundToZero",
       [](std::mt19937_64& random, auto& cases) {
         for (int d = 0; d <= kIntegerStepsMaxDecimals; ++d) {
           cases.emplace_back(0.0L, d);
           cases.emplace_back(-0.0L, d);
           cases.emplace_back(4e-6L, d);
           cases.emplace_back(-4e-6L, d);
           cases.emplace_back(std::numeric_limits<Extended>::min(), d);
           cases.emplace_back(-std::numeric_limits<Extended>::min(), d);
         }
         for (int i = 0; i < 20000; ++i) {
           const int b = -static_cast<int>(random() % 140);
           cases.emplace_back(Normal(random() % 2 == 0, random(), b), AnyDecimals(random));
         }
       }},
      {"AnyNormalValueBelowTwoTo64",
       [](std::mt19937_64& random, auto& cases) {
         for (int i = 0; i < 600000; ++i) {
           // Full significands, and short ones as doubles and small fractions
           // have them.
           std::uint64_t significand = random();
           if (i % 3 == 1) significand &= ~((std::uint64_t{1} << 11) - 1);
           if (i % 3 == 2) significand &= ~((std::uint64_t{1} << (random() % 60)) - 1);
           const int b = static_cast<int>(random() % 124) - 60;
           cases.emplace_back(Normal(random() % 2 == 0, significand, b), AnyDecimals(random));
         }
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(Shapes, IntegerStepsMatch, ::testing::ValuesIn(Shapes()),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST(IntegerSteps, LeaveOtherValuesToTheExtendedSteps) {
  const Extended others[] = {
      std::numeric_limits<Extended>::quiet_NaN(),
      std::numeric_limits<Extended>::infinity(),
      -std::numeric_limits<Extended>::infinity(),
      0x1p64L,
      -0x1p64L,
      1e30L,
      std::numeric_limits<Extended>::denorm_min(),
      FromBits(0x8000000000000001ull, 0),       // a pseudo-denormal
      FromBits(0x4000000000000000ull, 0x3FFF),  // no integer bit: an unnormal
  };
  for (const Extended x : others) {
    std::string text = "kept";
    EXPECT_FALSE(AppendByIntegerSteps(text, x, 5)) << Describe(x);
    EXPECT_EQ(text, "kept");
  }
  std::string text = "kept";
  EXPECT_FALSE(AppendByIntegerSteps(text, 1.5L, kIntegerStepsMaxDecimals + 1));
  EXPECT_EQ(text, "kept");
}

TEST(IntegerSteps, NegativeDecimalsCountAsNone) {
  for (const Extended x : {0.0L, 2.5L, -99.5L, 123456.789L}) {
    std::string integer, extended;
    ASSERT_TRUE(AppendByIntegerSteps(integer, x, -3));
    AppendByExtendedSteps(extended, x, 0);
    EXPECT_EQ(integer, extended) << Describe(x);
  }
}

// FixedNotation takes the per-point texts' shortcuts for coordinate values
// (15 or 6 decimals) and doubles (5 decimals), and the steps for every other
// value; either way the text is the steps' own. The values next to the
// shortcuts' edges: below and above the coordinate range, a bit below 2^-20,
// negative, -0, denormal doubles and values that are not doubles.
TEST(Shortcuts, GiveTheStepsText) {
  std::mt19937_64 random(31u);
  std::vector<Extended> values = {0.0L,
                                  -0.0L,
                                  0x1p-20L,
                                  0x1p-21L,
                                  0x1.8p-21L,
                                  4095.99999904632568359375L,
                                  4096.0L,
                                  8191.5L,
                                  -47.5L,
                                  0x1p-1022L,
                                  0x1p-1023L,
                                  0x1.fffffffffffffp1023L,
                                  1.0L + 0x1p-60L,
                                  0.1L};
  for (int i = 0; i < 20000; ++i) {
    const auto count = static_cast<std::uint32_t>(random());
    values.push_back(static_cast<Extended>(count) / 1048576);  // a coordinate
    values.push_back(static_cast<Extended>(static_cast<double>(random() >> 11) * 0x1p-37));
    values.push_back(static_cast<Extended>(random() >> 1) * 0x1p-50L);  // not a double
  }
  for (const Extended x : values) {
    for (const int decimals : {15, 6, 5, 1}) {
      std::string appended = "line ";
      pathmend::AppendFixedNotation(appended, x, decimals);
      const std::string steps = TextBySteps(x, decimals);
      ASSERT_EQ(pathmend::FixedNotation(x, decimals), steps) << Describe(x) << ", " << decimals;
      ASSERT_EQ(appended, "line " + steps) << Describe(x) << ", " << decimals;
    }
  }
}

}  // namespace
}  // namespace pathmend::fixed_notation
