// Cost of the date texts of one point: the trace and the GPS TrackMaker
// export write one per point. The general path goes through the value
// (PointTimeToLocal, then the picture renderer or SplitDateTime); the point
// path (AppendPointDateTimeText, AppendPointGtmTimeText) splits the count
// itself and writes from a compiled picture. Both are timed as their callers
// use them, appending to a line that keeps its room.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "geo/date_text.h"
#include "geo/date_time.h"
#include "geo/locale_formats.h"
#include "platform/time_zone.h"

namespace {

using namespace pathmend;

// 2006-01-15 13:45:30.250 UTC as a FILETIME; each iteration moves on by a
// second so that the digits change (and the day, now and then).
constexpr std::uint64_t kStart = 127818099302500000ULL;
constexpr std::uint64_t kSecond = 10'000'000ULL;
constexpr std::uint64_t kLastStart = kStart + 2'000'000ULL * 86'400 * kSecond;  // in 7481

void BM_DefaultDateTimeText(benchmark::State& state) {
  const DateTimeValue value = PointTimeToLocal(kStart, 0);
  for (auto _ : state) benchmark::DoNotOptimize(DefaultDateTimeText(value));
}
BENCHMARK(BM_DefaultDateTimeText);

void BM_GtmTimeText(benchmark::State& state) {
  const DateTimeValue value = PointTimeToLocal(kStart, 0);
  for (auto _ : state) benchmark::DoNotOptimize(GtmTimeText(value));
}
BENCHMARK(BM_GtmTimeText);

void BM_CurrentZoneBias(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::CurrentZoneBias());
}
BENCHMARK(BM_CurrentZoneBias);

void BM_PointTimeToLocal(benchmark::State& state) {
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PointTimeToLocal(fileTime));
    fileTime += kSecond;
  }
}
BENCHMARK(BM_PointTimeToLocal);

void BM_PointTimeSplitter(benchmark::State& state) {
  PointTimeSplitter splitter;
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    benchmark::DoNotOptimize(splitter.Split(fileTime, platform::CurrentZoneBias()));
    fileTime += kSecond;
  }
}
BENCHMARK(BM_PointTimeSplitter);

// Appends a point's text to a line that starts with `label`, by `append`
// (line, point time), for points `step` apart; past kLastStart (before the
// year 9999 ends) the points start again.
template <typename Append>
void PointLines(benchmark::State& state, const char* label, std::uint64_t step, Append append) {
  std::string line;
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    line.assign(label);
    append(line, fileTime);
    benchmark::DoNotOptimize(line.data());
    fileTime += step;
    if (fileTime > kLastStart) fileTime = kStart;
  }
}

// The trace's date text as it was written: the value, the default text in a
// string of its own, appended to the line.
void BM_TraceDateTime_General(benchmark::State& state) {
  PointLines(state, "\tDate&Time: ", kSecond, [](std::string& line, std::uint64_t fileTime) {
    line.append(DefaultDateTimeText(PointTimeToLocal(fileTime)));
  });
}
BENCHMARK(BM_TraceDateTime_General);

void BM_TraceDateTime_Point(benchmark::State& state) {
  PointLines(state, "\tDate&Time: ", kSecond, AppendPointDateTimeText);
}
BENCHMARK(BM_TraceDateTime_Point);

// The default text with a new day at every point: the kept date text never
// helps.
void BM_TraceDateTime_PointNewDays(benchmark::State& state) {
  PointLines(state, "\tDate&Time: ", 86'401 * kSecond, AppendPointDateTimeText);
}
BENCHMARK(BM_TraceDateTime_PointNewDays);

// The text export's time as it was written: the value, then the fields.
void BM_GtmTime_General(benchmark::State& state) {
  PointLines(state, "t,d,", kSecond, [](std::string& line, std::uint64_t fileTime) {
    AppendGtmTimeText(line, PointTimeToLocal(fileTime), RunLocaleFormats());
  });
}
BENCHMARK(BM_GtmTime_General);

void BM_GtmTime_Point(benchmark::State& state) {
  PointLines(state, "t,d,", kSecond, AppendPointGtmTimeText);
}
BENCHMARK(BM_GtmTime_Point);

}  // namespace
