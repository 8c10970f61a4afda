// Speed of the fixed-notation text: coordinates with 15 and 6 decimals,
// lengths with 5, altitudes and speeds with 1; and of the texts the exports
// and the trace write straight from the record's integers (coordinates from
// their counts, altitudes and speeds from their tenths) and of the running
// length with 5 decimals from the double's bits, each beside the steps
// (fixed_notation::AppendBySteps, FixedNotation without those shortcuts) on
// the same values. FixedNotation itself takes the shortcuts for coordinate
// values with 15 or 6 decimals and doubles with 5.
//
// FixedNotationDecimals returns a new string each time, as the console
// reports do; AppendFixedNotationDecimals appends to one reused line, as the
// exporters do. ExtendedStepsDecimals times the extended-precision steps
// alone on the same values, for a comparison within one run. The loops step
// through the values with a compare instead of a remainder: a 64-bit
// division per iteration would add several nanoseconds to every figure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/coordinate_text.h"
#include "runtime/five_decimals.h"
#include "runtime/fixed_notation.h"
#include "runtime/fixed_notation_paths.h"
#include "runtime/tenths_text.h"

namespace {

// Coordinates k / 2^20 from 0 to 360 degrees for 15 and 6 decimals; lengths
// in kilometres up to 20000 for 5; altitudes and speeds m / 10 for 1.
std::vector<pathmend::Extended> Values(int decimals) {
  std::vector<pathmend::Extended> values;
  std::uint32_t k = 49283072u;
  for (int i = 0; i < 1024; ++i) {
    k = k * 1664525u + 1013904223u;
    if (decimals == 1) {
      values.push_back(static_cast<pathmend::Extended>(k >> 16) / 10);
    } else {
      values.push_back(static_cast<pathmend::Extended>(k % (360u << 20)) / 1048576.0L);
    }
  }
  return values;
}

void FixedNotationDecimals(benchmark::State& state) {
  const int decimals = static_cast<int>(state.range(0));
  const std::vector<pathmend::Extended> values = Values(decimals);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pathmend::FixedNotation(values[i], decimals));
    if (++i == values.size()) i = 0;
  }
}
BENCHMARK(FixedNotationDecimals)->Arg(15)->Arg(5)->Arg(6)->Arg(1);

// Appends the text of each value in turn to one reused line, by `append`
// (line, value), cycling through the values.
template <typename Value, typename Append>
void AppendEach(benchmark::State& state, const std::vector<Value>& values, Append append) {
  std::string line;
  line.reserve(64);
  std::size_t i = 0;
  for (auto _ : state) {
    line.clear();
    append(line, values[i]);
    benchmark::DoNotOptimize(line.data());
    if (++i == values.size()) i = 0;
  }
}

// Appends to one reused line with the given way of writing the text.
template <void (*Append)(std::string&, pathmend::Extended, int)>
void AppendDecimals(benchmark::State& state) {
  const int decimals = static_cast<int>(state.range(0));
  AppendEach(state, Values(decimals), [decimals](std::string& line, pathmend::Extended value) {
    Append(line, value, decimals);
  });
}

void AppendFixedNotationDecimals(benchmark::State& state) {
  AppendDecimals<pathmend::AppendFixedNotation>(state);
}
BENCHMARK(AppendFixedNotationDecimals)->Arg(15)->Arg(5)->Arg(6)->Arg(1);

void ExtendedStepsDecimals(benchmark::State& state) {
  AppendDecimals<pathmend::fixed_notation::AppendByExtendedSteps>(state);
}
BENCHMARK(ExtendedStepsDecimals)->Arg(15)->Arg(5)->Arg(6)->Arg(1);

// Coordinate counts (1/2^20 degree). Spread 0: a track near 47.5 degrees
// north, 19.0 degrees east, latitude and longitude in turn, wandering within
// about half a degree; spread 1: any 32-bit count.
std::vector<std::uint32_t> CoordinateCounts(bool anyCount) {
  std::vector<std::uint32_t> counts;
  std::uint32_t k = 49283072u;
  for (int i = 0; i < 1024; ++i) {
    k = k * 1664525u + 1013904223u;
    if (anyCount) {
      counts.push_back(k);
    } else {
      const std::uint32_t centre = i % 2 == 0 ? 47u * 1048576u + 524288u : 19u * 1048576u;
      counts.push_back(centre - 524288u + (k >> 12));
    }
  }
  return counts;
}

// Arguments: decimals, spread.
template <bool fromCount>
void CoordinateDecimals(benchmark::State& state) {
  const int decimals = static_cast<int>(state.range(0));
  AppendEach(state, CoordinateCounts(state.range(1) != 0),
             [decimals](std::string& line, std::uint32_t count) {
               if constexpr (fromCount) {
                 pathmend::AppendCoordinateText(line, count, decimals);
               } else {
                 pathmend::fixed_notation::AppendBySteps(
                     line, static_cast<double>(count) / 1048576.0, decimals);
               }
             });
}

void AppendCoordinateText(benchmark::State& state) { CoordinateDecimals<true>(state); }
BENCHMARK(AppendCoordinateText)->Args({15, 0})->Args({15, 1})->Args({6, 0})->Args({6, 1});

void AppendByStepsCoordinate(benchmark::State& state) { CoordinateDecimals<false>(state); }
BENCHMARK(AppendByStepsCoordinate)->Args({15, 0})->Args({15, 1})->Args({6, 0})->Args({6, 1});

// Tenths: altitudes up to 3000 m and speeds up to 150 km/h in turn (spread
// 0), or any value of the type (spread 1). Arguments: signed, spread.
template <typename Tenths>
std::vector<Tenths> TenthsValues(bool anyValue) {
  std::vector<Tenths> values;
  std::uint32_t k = 49283072u;
  for (int i = 0; i < 1024; ++i) {
    k = k * 1664525u + 1013904223u;
    const std::uint32_t bits = k >> 16;
    values.push_back(static_cast<Tenths>(anyValue ? bits : bits % (i % 2 == 0 ? 30000u : 1500u)));
  }
  return values;
}

template <typename Tenths, bool fromTenths>
void TenthsDecimal(benchmark::State& state) {
  AppendEach(state, TenthsValues<Tenths>(state.range(0) != 0),
             [](std::string& line, Tenths tenths) {
               if constexpr (fromTenths) {
                 pathmend::AppendTenthsText(line, tenths);
               } else {
                 pathmend::fixed_notation::AppendBySteps(
                     line, static_cast<pathmend::Extended>(tenths) / 10, 1);
               }
             });
}

void AppendTenthsTextUnsigned(benchmark::State& state) {
  TenthsDecimal<std::uint16_t, true>(state);
}
BENCHMARK(AppendTenthsTextUnsigned)->Arg(0)->Arg(1);

void AppendTenthsTextSigned(benchmark::State& state) { TenthsDecimal<std::int16_t, true>(state); }
BENCHMARK(AppendTenthsTextSigned)->Arg(1);

void AppendByStepsTenths(benchmark::State& state) { TenthsDecimal<std::uint16_t, false>(state); }
BENCHMARK(AppendByStepsTenths)->Arg(0)->Arg(1);

// Running lengths of a track in kilometres: a sum of legs of up to 100 m,
// from 0 to about 5000 km.
template <bool fromBits>
void LengthDecimals(benchmark::State& state) {
  std::vector<double> lengths;
  std::uint64_t k = 49283072u;
  double length = 0;
  for (int i = 0; i < 1024; ++i) {
    k = k * 6364136223846793005ull + 1442695040888963407ull;
    length += static_cast<double>(k >> 11) * 0x1p-53 * (i == 512 ? 5000.0 : 0.1);
    lengths.push_back(length);
  }
  AppendEach(state, lengths, [](std::string& line, double kilometres) {
    if constexpr (fromBits) {
      pathmend::AppendFiveDecimals(line, kilometres);
    } else {
      pathmend::fixed_notation::AppendBySteps(line, kilometres, 5);
    }
  });
}

void AppendFiveDecimals(benchmark::State& state) { LengthDecimals<true>(state); }
BENCHMARK(AppendFiveDecimals);

void AppendByStepsLength(benchmark::State& state) { LengthDecimals<false>(state); }
BENCHMARK(AppendByStepsLength);

}  // namespace
