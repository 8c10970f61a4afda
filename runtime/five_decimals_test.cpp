#include "runtime/five_decimals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/extended.h"
#include "runtime/fixed_notation.h"
#include "runtime/fixed_notation_paths.h"

namespace pathmend {
namespace {

std::string Expected(double value) {
  return fixed_notation::TextBySteps(static_cast<Extended>(value), 5);
}

std::string FiveDecimals(double value) {
  std::string text;
  AppendFiveDecimals(text, value);
  return text;
}

TEST(FiveDecimals, WorkedExamples) {
  EXPECT_EQ(FiveDecimals(0.0), "0.00000");
  EXPECT_EQ(FiveDecimals(-0.0), "-0.00000");
  EXPECT_EQ(FiveDecimals(12.345678899999999345027390518225729465484619140625), "12.34568");
  // 1/64: x * 10^5 = 1562.5 exactly, half up.
  EXPECT_EQ(FiveDecimals(0.015625), "0.01563");
  EXPECT_EQ(FiveDecimals(0.000004), "0.00000");
  EXPECT_EQ(FiveDecimals(9.999996), "10.00000");
  EXPECT_EQ(FiveDecimals(16000.0), "16000.00000");
  EXPECT_EQ(FiveDecimals(42949.67295), "42949.67295");
  EXPECT_EQ(FiveDecimals(123456.789), "123456.78900");
  EXPECT_EQ(FiveDecimals(-1.5), "-1.50000");
  EXPECT_EQ(FiveDecimals(std::numeric_limits<double>::quiet_NaN()), "Nan");
  EXPECT_EQ(FiveDecimals(std::numeric_limits<double>::infinity()), "+Inf");
}

// Families of doubles chosen where the steps change their course or the
// text is closest to rounding the other way.
struct Family {
  const char* name;
  std::function<void(std::mt19937_64&, std::vector<double>&)> generate;
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.name; }

// x and the 64 doubles either side of it.
void AddNeighbours(std::vector<double>& values, double x) {
  double below = x, above = x;
  values.push_back(x);
  for (int i = 0; i < 64; ++i) {
    below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    above = std::nextafter(above, std::numeric_limits<double>::infinity());
    values.push_back(below);
    values.push_back(above);
  }
}

std::vector<Family> Families() {
  return {
      {"LengthsInKilometres",
       [](std::mt19937_64& random, auto& values) {
         std::uniform_real_distribution<double> km(0.0, 45000.0);
         for (int i = 0; i < 1000000; ++i) {
           const double length = km(random);
           values.push_back(i % 4 == 0 ? length / 1000.0 : length);
         }
       }},
      {"HalfWayAtTheFifthDecimal",
       [](std::mt19937_64& random, auto& values) {
         // (j + 1/2) / 10^5 and its neighbours: the digit after the cut is
         // 4 or 5 followed by nines or zeros, and the exact ties among them
         // (the multiples of 1/64 that end in 5 at the sixth place).
         for (int i = 0; i < 3000; ++i) {
           const auto j = static_cast<double>(random() % 4000000000ull);
           AddNeighbours(values, (j + 0.5) / 100000.0);
         }
         for (std::uint64_t j = 1; j < 200000; j += 2)
           values.push_back(static_cast<double>(j) / 64);
       }},
      {"WhereTheStepsChange",
       [](std::mt19937_64&, auto& values) {
         // The powers of two where f steps, where the scaling starts (10),
         // 16000 (two divisions from there to 16384), the ends of the
         // integer range, and whole numbers of kilometres.
         for (int b = -14; b <= 17; ++b) AddNeighbours(values, std::ldexp(1.0, b));
         for (const double x : {10.0, 100.0, 1000.0, 10000.0, 16000.0, 42949.67295, 42949.67296})
           AddNeighbours(values, x);
         for (int km = 0; km <= 45000; km += 7) AddNeighbours(values, km);
       }},
      {"OtherDoubles",
       [](std::mt19937_64& random, auto& values) {
         // Negative, tiny, huge and special values, and any bit pattern.
         for (const double x :
              {-0.0, 1e-300, 5e-324, 1e300, -42.5, 1e20, std::numeric_limits<double>::infinity(),
               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
           values.push_back(x);
         for (int i = 0; i < 200000; ++i) {
           const std::uint64_t bits = random();
           double x = 0;
           std::memcpy(&x, &bits, 8);
           values.push_back(x);
         }
       }},
  };
}

class FiveDecimalsMatches : public ::testing::TestWithParam<Family> {};

TEST_P(FiveDecimalsMatches, FixedNotation) {
  std::mt19937_64 random(0x5DEC1A1Aull);
  std::vector<double> values;
  GetParam().generate(random, values);
  ASSERT_FALSE(values.empty());
  std::string text;
  for (const double value : values) {
    text = "\t+ ";
    AppendFiveDecimals(text, value);
    ASSERT_EQ(text, "\t+ " + Expected(value)) << std::hexfloat << value;
  }
}

INSTANTIATE_TEST_SUITE_P(Families, FiveDecimalsMatches, ::testing::ValuesIn(Families()),
                         [](const auto& family) { return std::string(family.param.name); });

TEST(FiveDecimals, AppendsToWhatIsThere) {
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string line(length, 'x');
    line.shrink_to_fit();
    const std::string before = line;
    AppendFiveDecimals(line, 42949.67295);
    AppendFiveDecimals(line, 0.5);
    EXPECT_EQ(line, before + "42949.67295" + "0.50000");
  }
}

}  // namespace
}  // namespace pathmend
