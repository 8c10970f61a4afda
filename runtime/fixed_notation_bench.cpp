// Speed of the fixed-notation text: coordinates with 15 and 6 decimals,
// lengths with 5, altitudes and speeds with 1.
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

#include "runtime/fixed_notation.h"
#include "runtime/fixed_notation_paths.h"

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

// Appends to one reused line with the given way of writing the text.
template <void (*Append)(std::string&, pathmend::Extended, int)>
void AppendDecimals(benchmark::State& state) {
  const int decimals = static_cast<int>(state.range(0));
  const std::vector<pathmend::Extended> values = Values(decimals);
  std::string line;
  line.reserve(64);
  std::size_t i = 0;
  for (auto _ : state) {
    line.clear();
    Append(line, values[i], decimals);
    benchmark::DoNotOptimize(line.data());
    if (++i == values.size()) i = 0;
  }
}

void AppendFixedNotationDecimals(benchmark::State& state) {
  AppendDecimals<pathmend::AppendFixedNotation>(state);
}
BENCHMARK(AppendFixedNotationDecimals)->Arg(15)->Arg(5)->Arg(6)->Arg(1);

void ExtendedStepsDecimals(benchmark::State& state) {
  AppendDecimals<pathmend::fixed_notation::AppendByExtendedSteps>(state);
}
BENCHMARK(ExtendedStepsDecimals)->Arg(15)->Arg(5)->Arg(6)->Arg(1);

}  // namespace
