#include "geo/extended_trig.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "geo/sine_cosine_table.h"

namespace pathmend {

namespace {

// The steps in vectors of four doubles with AVX2 and fused multiply-subtract,
// where the processor has them, and in vectors of two with SSE2 everywhere
// else (every x86-64 processor, and the 32-bit build asks for SSE2). Both
// give the same bits.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"

#define PATHMEND_TRIG_NAMESPACE avx2
#define PATHMEND_TRIG_WIDTH 4
#define PATHMEND_TRIG_FMA 1
#define PATHMEND_TRIG_TARGET __attribute__((target("avx2,fma")))
#include "geo/extended_trig_steps.inc"
#undef PATHMEND_TRIG_NAMESPACE
#undef PATHMEND_TRIG_WIDTH
#undef PATHMEND_TRIG_FMA
#undef PATHMEND_TRIG_TARGET

#define PATHMEND_TRIG_NAMESPACE sse2
#define PATHMEND_TRIG_WIDTH 2
#define PATHMEND_TRIG_FMA 0
#define PATHMEND_TRIG_TARGET
#include "geo/extended_trig_steps.inc"
#undef PATHMEND_TRIG_NAMESPACE
#undef PATHMEND_TRIG_WIDTH
#undef PATHMEND_TRIG_FMA
#undef PATHMEND_TRIG_TARGET

#pragma GCC diagnostic pop

using Steps = void (*)(const double*, const double*, std::size_t, double*, double*, double*,
                       double*);
using ArcTangentSteps = void (*)(const double*, const double*, const double*, const double*,
                                 std::size_t, double*, double*);

constexpr std::size_t kWidest = kTrigVectorWidth;

bool WideAvailable() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

Steps StepsFor(bool wide) { return wide ? avx2::SineCosineSteps : sse2::SineCosineSteps; }

Steps ChosenSteps() {
  static const Steps steps = StepsFor(WideAvailable());
  return steps;
}

ArcTangentSteps ArcTangentStepsFor(bool wide) {
  return wide ? avx2::SmallArcTangentSteps : sse2::SmallArcTangentSteps;
}

ArcTangentSteps ChosenArcTangentSteps() {
  static const ArcTangentSteps steps = ArcTangentStepsFor(WideAvailable());
  return steps;
}

void RunArcTangent(ArcTangentSteps steps, const double* yHighs, const double* yLows,
                   const double* xHighs, const double* xLows, std::size_t n, double* highs,
                   double* lows) {
  const std::size_t whole = n - n % kWidest;
  if (whole > 0) steps(yHighs, yLows, xHighs, xLows, whole, highs, lows);
  if (whole == n) return;
  // The rest through a buffer padded with the vector (1, 0).
  double in[4][kWidest] = {{}, {}, {1.0, 1.0, 1.0, 1.0}, {}};
  double out[2][kWidest] = {};
  const std::size_t rest = n - whole;
  std::memcpy(in[0], yHighs + whole, rest * sizeof(double));
  std::memcpy(in[1], yLows + whole, rest * sizeof(double));
  std::memcpy(in[2], xHighs + whole, rest * sizeof(double));
  std::memcpy(in[3], xLows + whole, rest * sizeof(double));
  steps(in[0], in[1], in[2], in[3], kWidest, out[0], out[1]);
  std::memcpy(highs + whole, out[0], rest * sizeof(double));
  std::memcpy(lows + whole, out[1], rest * sizeof(double));
}

void Run(Steps steps, const double* highs, const double* lows, std::size_t n, double* sineHighs,
         double* sineLows, double* cosineHighs, double* cosineLows) {
  // Whole vectors in place; the rest through a buffer padded with zeros.
  const std::size_t whole = n - n % kWidest;
  if (whole > 0) steps(highs, lows, whole, sineHighs, sineLows, cosineHighs, cosineLows);
  if (whole == n) return;
  double in[2][kWidest] = {};
  double out[4][kWidest] = {};
  const std::size_t rest = n - whole;
  std::memcpy(in[0], highs + whole, rest * sizeof(double));
  std::memcpy(in[1], lows + whole, rest * sizeof(double));
  steps(in[0], in[1], kWidest, out[0], out[1], out[2], out[3]);
  std::memcpy(sineHighs + whole, out[0], rest * sizeof(double));
  std::memcpy(sineLows + whole, out[1], rest * sizeof(double));
  std::memcpy(cosineHighs + whole, out[2], rest * sizeof(double));
  std::memcpy(cosineLows + whole, out[3], rest * sizeof(double));
}

}  // namespace

void SineCosinePairs(const double* highs, const double* lows, std::size_t n, double* sineHighs,
                     double* sineLows, double* cosineHighs, double* cosineLows) {
  Run(ChosenSteps(), highs, lows, n, sineHighs, sineLows, cosineHighs, cosineLows);
}

SineCosine ExtendedSinCos(Extended x) {
  const Extended size = x < 0.0L ? -x : x;
  // Below 2^-32 the sine rounds to x and the cosine to 1. From 2^20 on the
  // argument is outside the range; it is not converted to a double (which
  // could overflow), and the result is that of 0.
  if (size < 0x1p-32L) return {x, 1.0L};
  if (!(size < 0x1p20L)) x = 0.0L;
  const DoublePair argument = SplitExtended(x);
  // One vector, the other lanes' arguments 0.
  double highs[kWidest] = {argument.high};
  double lows[kWidest] = {argument.low};
  double sines[2][kWidest];
  double cosines[2][kWidest];
  ChosenSteps()(highs, lows, kWidest, sines[0], sines[1], cosines[0], cosines[1]);
  return {ToExtended({sines[0][0], sines[1][0]}), ToExtended({cosines[0][0], cosines[1][0]})};
}

void SmallArcTangentPairs(const double* yHighs, const double* yLows, const double* xHighs,
                          const double* xLows, std::size_t n, double* highs, double* lows) {
  RunArcTangent(ChosenArcTangentSteps(), yHighs, yLows, xHighs, xLows, n, highs, lows);
}

Extended ExtendedArcTangent2(Extended y, Extended x) {
  using extended_trig_detail::X87ArcTangent2;
  // The small-angle path takes 0 < |y| <= x / 256 with x between 2^-64 and
  // 2^64 (every leg the distance measures); other vectors, zero and the
  // special values go to fpatan. A vector outside that range of x is first
  // scaled by a power of two, which leaves its angle as it is.
  const Extended size = y < 0.0L ? -y : y;
  if (!(size > 0.0L && size * 256.0L <= x && x < 0x1p16000L)) return X87ArcTangent2(y, x);
  Extended scaledX = x;
  Extended scaledY = size;
  if (!IsSmallAngle(size, x)) {
    const int exponent = static_cast<int>(BitsOf(x).signAndExponent) - 16383;
    const Extended scale = FromBits({1ull << 63, static_cast<std::uint16_t>(16383 - exponent)});
    scaledX = x * scale;
    scaledY = size * scale;
    // A quotient this small: the angle is the quotient.
    if (!(scaledY >= 0x1p-900L)) return X87ArcTangent2(y, x);
  }
  const DoublePair yPair = SplitExtended(scaledY);
  const DoublePair xPair = SplitExtended(scaledX);
  // One vector, the other lanes' vectors (1, 0).
  double yHighs[kWidest] = {yPair.high};
  double yLows[kWidest] = {yPair.low};
  double xHighs[kWidest] = {xPair.high, 1.0, 1.0, 1.0};
  double xLows[kWidest] = {xPair.low};
  double highs[kWidest];
  double lows[kWidest];
  ChosenArcTangentSteps()(yHighs, yLows, xHighs, xLows, kWidest, highs, lows);
  const Extended result = ToExtended({highs[0], lows[0]});
  return y < 0.0L ? -result : result;
}

namespace extended_trig_detail {

bool WideStepsAvailable() { return WideAvailable(); }

void SmallArcTangentPairsWith(bool wide, const double* yHighs, const double* yLows,
                              const double* xHighs, const double* xLows, std::size_t n,
                              double* highs, double* lows) {
  RunArcTangent(ArcTangentStepsFor(wide), yHighs, yLows, xHighs, xLows, n, highs, lows);
}

void SineCosinePairsWith(bool wide, const double* highs, const double* lows, std::size_t n,
                         double* sineHighs, double* sineLows, double* cosineHighs,
                         double* cosineLows) {
  Run(StepsFor(wide), highs, lows, n, sineHighs, sineLows, cosineHighs, cosineLows);
}

}  // namespace extended_trig_detail

}  // namespace pathmend
