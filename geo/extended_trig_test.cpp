// The sine and cosine's ways of computing agree to the bit: the wide and the
// narrow vector steps, a batch and one argument at a time, and the positions'
// batch and one position at a time. Their accuracy is measured against MPFR
// in extended_trig_mpfr_test.cpp.
#include "geo/extended_trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "geo/distance.h"

namespace pathmend {
namespace {

constexpr Extended kPi = 0xC90FDAA22168C235p-62L;

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Arguments across the valid range, both signs, next to multiples of pi/2
// and of the table's step, and the tiny ones.
std::vector<Extended> Arguments() {
  std::vector<Extended> arguments;
  std::mt19937_64 random(1234u);
  for (int i = 0; i < 20000; ++i) {
    const Extended u = static_cast<Extended>(random() >> 1) * 0x1p-63L;
    arguments.push_back((i % 5 == 0 ? -399.0L : 71.5L) * u);
  }
  for (int k = 1; k <= 2 * 45; ++k) {
    Extended x = kPi * static_cast<Extended>(k) / 4.0L;
    for (int step = 0; step < 8; ++step) x = std::nextafter(x, 0.0L);
    for (int step = 0; step < 16; ++step, x = std::nextafter(x, 100.0L)) arguments.push_back(x);
  }
  for (int m = 0; m < 3000; m += 7) {
    // Halfway between two nodes, where the nearest node is a tie.
    arguments.push_back(kPi * (static_cast<Extended>(m) + 0.5L) / 1024.0L);
  }
  for (const Extended tiny : {0x1p-20L, 0x1.8p-32L, 0x1p-32L, 0x1p-40L, 1e-300L, 0.0L}) {
    arguments.push_back(tiny);
    arguments.push_back(-tiny);
  }
  return arguments;
}

struct Pairs {
  std::vector<double> sineHigh, sineLow, cosineHigh, cosineLow;
  explicit Pairs(std::size_t n) : sineHigh(n), sineLow(n), cosineHigh(n), cosineLow(n) {}
};

TEST(SineCosinePairs, WideAndNarrowStepsGiveTheSameBits) {
  if (!extended_trig_detail::WideStepsAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
  const std::vector<Extended> arguments = Arguments();
  std::vector<double> highs, lows;
  for (const Extended x : arguments) {
    const DoublePair pair = SplitExtended(x);
    highs.push_back(pair.high);
    lows.push_back(pair.low);
  }
  const std::size_t n = highs.size();  // not a whole number of vectors: the tail too
  Pairs wide(n), narrow(n);
  extended_trig_detail::SineCosinePairsWith(true, highs.data(), lows.data(), n,
                                            wide.sineHigh.data(), wide.sineLow.data(),
                                            wide.cosineHigh.data(), wide.cosineLow.data());
  extended_trig_detail::SineCosinePairsWith(false, highs.data(), lows.data(), n,
                                            narrow.sineHigh.data(), narrow.sineLow.data(),
                                            narrow.cosineHigh.data(), narrow.cosineLow.data());
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(Bits(wide.sineHigh[i]), Bits(narrow.sineHigh[i])) << arguments[i];
    ASSERT_EQ(Bits(wide.sineLow[i]), Bits(narrow.sineLow[i])) << arguments[i];
    ASSERT_EQ(Bits(wide.cosineHigh[i]), Bits(narrow.cosineHigh[i])) << arguments[i];
    ASSERT_EQ(Bits(wide.cosineLow[i]), Bits(narrow.cosineLow[i])) << arguments[i];
  }
}

TEST(SmallArcTangentPairs, WideAndNarrowStepsGiveTheSameBits) {
  if (!extended_trig_detail::WideStepsAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937_64 random(4321u);
  std::vector<double> yHighs, yLows, xHighs, xLows;
  for (int i = 0; i < 10001; ++i) {
    const Extended x = 0.5L + static_cast<Extended>(random() >> 1) * 0x1p-63L;
    Extended ratio = static_cast<Extended>(random() | (1ull << 63)) * 0x1p-72L;
    ratio = std::ldexp(ratio, -static_cast<int>(random() % 40));
    const DoublePair y = SplitExtended(i % 1000 == 0 ? 0.0L : x * ratio);
    const DoublePair xPair = SplitExtended(x);
    yHighs.push_back(y.high);
    yLows.push_back(y.low);
    xHighs.push_back(xPair.high);
    xLows.push_back(xPair.low);
  }
  const std::size_t n = yHighs.size();
  std::vector<double> wideHighs(n), wideLows(n), narrowHighs(n), narrowLows(n);
  extended_trig_detail::SmallArcTangentPairsWith(true, yHighs.data(), yLows.data(), xHighs.data(),
                                                 xLows.data(), n, wideHighs.data(),
                                                 wideLows.data());
  extended_trig_detail::SmallArcTangentPairsWith(false, yHighs.data(), yLows.data(), xHighs.data(),
                                                 xLows.data(), n, narrowHighs.data(),
                                                 narrowLows.data());
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(Bits(wideHighs[i]), Bits(narrowHighs[i])) << i;
    ASSERT_EQ(Bits(wideLows[i]), Bits(narrowLows[i])) << i;
  }
}

TEST(ExtendedArcTangent2, ScalingByAPowerOfTwoKeepsTheAngle) {
  // Outside 2^-64..2^64 the vector is scaled first; the angle is the one of
  // the vector inside the range, to the bit.
  std::mt19937_64 random(5u);
  for (int i = 0; i < 2000; ++i) {
    const Extended x = 1.0L + static_cast<Extended>(random() >> 1) * 0x1p-63L;
    const Extended y = x * std::ldexp(static_cast<Extended>(random() | (1ull << 63)) * 0x1p-72L,
                                      -static_cast<int>(random() % 30));
    const Extended angle = ExtendedArcTangent2(y, x);
    for (const int shift : {-16000, -900, -65, 65, 900, 15000}) {
      ASSERT_EQ(ExtendedArcTangent2(std::ldexp(y, shift), std::ldexp(x, shift)), angle) << shift;
      ASSERT_EQ(ExtendedArcTangent2(-std::ldexp(y, shift), std::ldexp(x, shift)), -angle);
    }
  }
}

TEST(ExtendedSinCos, IsTheBatchsPairRoundedOnce) {
  const std::vector<Extended> arguments = Arguments();
  for (const Extended x : arguments) {
    const DoublePair pair = SplitExtended(x);
    double sineHigh = 0, sineLow = 0, cosineHigh = 0, cosineLow = 0;
    SineCosinePairs(&pair.high, &pair.low, 1, &sineHigh, &sineLow, &cosineHigh, &cosineLow);
    const SineCosine one = ExtendedSinCos(x);
    if (std::fabs(x) >= 0x1p-32L) {
      ASSERT_EQ(one.sine, ToExtended({sineHigh, sineLow})) << x;
      ASSERT_EQ(one.cosine, ToExtended({cosineHigh, cosineLow})) << x;
    } else {
      // Below 2^-32 the sine is the argument and the cosine 1; the batch,
      // where the argument is a double's, agrees.
      EXPECT_EQ(one.sine, x);
      EXPECT_EQ(one.cosine, 1.0L);
      if (std::fabs(x) > 1e-290L) {
        EXPECT_EQ(ToExtended({sineHigh, sineLow}), x) << x;
      }
      EXPECT_EQ(ToExtended({cosineHigh, cosineLow}), 1.0L) << x;
    }
  }
  // The exact values at the table's own points and their mirrors.
  EXPECT_EQ(ExtendedSinCos(0.0L).sine, 0.0L);
  EXPECT_EQ(ExtendedSinCos(0.0L).cosine, 1.0L);
  EXPECT_EQ(ExtendedSinCos(-1.25L).sine, -ExtendedSinCos(1.25L).sine);
  EXPECT_EQ(ExtendedSinCos(-1.25L).cosine, ExtendedSinCos(1.25L).cosine);
}

TEST(ExtendedSinCos, OutsideTheRangeGivesAFiniteValue) {
  // Not the sine: the contract ends at 400. Nothing fails and no table read
  // goes astray (the sanitizer build checks the latter).
  for (const Extended x : {400.5L, 1e6L, 1e30L, -1e300L, 0x1p16000L}) {
    const SineCosine value = ExtendedSinCos(x);
    EXPECT_TRUE(std::isfinite(value.sine) && std::isfinite(value.cosine)) << x;
  }
}

TEST(PositionTrigsOf, TheBatchIsEachPositionsOwnTrig) {
  std::mt19937_64 random(99u);
  // More than a chunk, not a whole number of vectors.
  for (const std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{130}}) {
    std::vector<double> lat(n), lon(n);
    for (std::size_t i = 0; i < n; ++i) {
      lat[i] = CoordinateDegrees(static_cast<std::uint32_t>(random()));
      lon[i] = CoordinateDegrees(static_cast<std::uint32_t>(random()));
    }
    lat[0] = 0.0;  // the equator: sine 0, cosine 1
    std::vector<PositionTrig> batch(n);
    PositionTrigsOf(lat.data(), lon.data(), n, batch.data());
    for (std::size_t i = 0; i < n; ++i) {
      const PositionTrig one = PositionTrigOf(lat[i], lon[i]);
      const auto radians = [](double degrees) {
        return (kPi * static_cast<Extended>(degrees)) / 180;
      };
      const SineCosine latitude = ExtendedSinCos(radians(lat[i]));
      const SineCosine longitude = ExtendedSinCos(radians(lon[i]));
      ASSERT_EQ(ToExtended(batch[i].sinLat), ToExtended(one.sinLat)) << i;
      ASSERT_EQ(ToExtended(batch[i].cosLat), latitude.cosine) << i;
      ASSERT_EQ(ToExtended(batch[i].sinLat), latitude.sine) << i;
      ASSERT_EQ(ToExtended(batch[i].sinLon), longitude.sine) << i;
      ASSERT_EQ(ToExtended(batch[i].cosLon), longitude.cosine) << i;
    }
  }
}

TEST(WalkDistances, AreTheLegsOneByOne) {
  // Legs of every kind: short (the small-angle arc tangent), long (fpatan),
  // a repeated point and antipodes (no arc), over more than one chunk.
  std::mt19937_64 random(77u);
  std::vector<double> lat, lon;
  for (int i = 0; i < 150; ++i) {
    std::uint32_t a = static_cast<std::uint32_t>(random() % (90u << 20));
    std::uint32_t o = static_cast<std::uint32_t>(random() % (360u << 20));
    if (i % 4 == 1) {
      a = static_cast<std::uint32_t>(lat.back() * 1048576.0) +
          static_cast<std::uint32_t>(random() % 64);
      o = static_cast<std::uint32_t>(lon.back() * 1048576.0) +
          static_cast<std::uint32_t>(random() % 64);
    }
    if (i % 10 == 3) {
      a = static_cast<std::uint32_t>(lat.back() * 1048576.0);
      o = static_cast<std::uint32_t>(lon.back() * 1048576.0);
    }
    lat.push_back(CoordinateDegrees(a));
    lon.push_back(CoordinateDegrees(o));
  }
  lat[20] = 0.0, lon[20] = 0.0, lat[21] = 0.0, lon[21] = 180.0;  // antipodes
  const std::size_t n = lat.size() - 1;
  std::vector<PositionTrig> trigs(n);
  PositionTrigsOf(lat.data() + 1, lon.data() + 1, n, trigs.data());
  const PositionTrig before = PositionTrigOf(lat[0], lon[0]);
  std::vector<double> metres(n);
  WalkDistances(before, trigs.data(), n, metres.data());
  int zero = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double one = GreatCircleDistance(lat[i + 1], lon[i + 1], lat[i], lon[i]);
    ASSERT_EQ(Bits(metres[i]), Bits(one)) << i;
    zero += one == 0.0;
  }
  EXPECT_GE(zero, 1);  // the antipodes at least
}

}  // namespace
}  // namespace pathmend
