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

#define PATHMEND_SC_NAMESPACE avx2
#define PATHMEND_SC_WIDTH 4
#define PATHMEND_SC_FMA 1
#define PATHMEND_SC_TARGET __attribute__((target("avx2,fma")))
#include "geo/sine_cosine_steps.inc"
#undef PATHMEND_SC_NAMESPACE
#undef PATHMEND_SC_WIDTH
#undef PATHMEND_SC_FMA
#undef PATHMEND_SC_TARGET

#define PATHMEND_SC_NAMESPACE sse2
#define PATHMEND_SC_WIDTH 2
#define PATHMEND_SC_FMA 0
#define PATHMEND_SC_TARGET
#include "geo/sine_cosine_steps.inc"
#undef PATHMEND_SC_NAMESPACE
#undef PATHMEND_SC_WIDTH
#undef PATHMEND_SC_FMA
#undef PATHMEND_SC_TARGET

#pragma GCC diagnostic pop

using Steps = void (*)(const double*, const double*, std::size_t, double*, double*, double*,
                       double*);

constexpr std::size_t kWidest = 4;

bool WideAvailable() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

Steps StepsFor(bool wide) { return wide ? avx2::SineCosineSteps : sse2::SineCosineSteps; }

Steps ChosenSteps() {
  static const Steps steps = StepsFor(WideAvailable());
  return steps;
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
  double sineHigh = 0.0;
  double sineLow = 0.0;
  double cosineHigh = 0.0;
  double cosineLow = 0.0;
  SineCosinePairs(&argument.high, &argument.low, 1, &sineHigh, &sineLow, &cosineHigh, &cosineLow);
  return {ToExtended({sineHigh, sineLow}), ToExtended({cosineHigh, cosineLow})};
}

namespace extended_trig_detail {

bool WideStepsAvailable() { return WideAvailable(); }

void SineCosinePairsWith(bool wide, const double* highs, const double* lows, std::size_t n,
                         double* sineHighs, double* sineLows, double* cosineHighs,
                         double* cosineLows) {
  Run(StepsFor(wide), highs, lows, n, sineHighs, sineLows, cosineHighs, cosineLows);
}

}  // namespace extended_trig_detail

}  // namespace pathmend
