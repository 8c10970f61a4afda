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

// The trace's date text as it was written: the value, the default text in a
// string of its own, appended to the line.
void BM_TraceDateTime_General(benchmark::State& state) {
  std::string line;
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    const std::string time = DefaultDateTimeText(PointTimeToLocal(fileTime));
    line.assign("\tDate&Time: ");
    line.append(time);
    benchmark::DoNotOptimize(line.data());
    fileTime += kSecond;
  }
}
BENCHMARK(BM_TraceDateTime_General);

void BM_TraceDateTime_Point(benchmark::State& state) {
  std::string line;
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    line.assign("\tDate&Time: ");
    AppendPointDateTimeText(line, fileTime);
    benchmark::DoNotOptimize(line.data());
    fileTime += kSecond;
  }
}
BENCHMARK(BM_TraceDateTime_Point);

// The default text with a new day at every point: the kept date text never
// helps.
void BM_TraceDateTime_PointNewDays(benchmark::State& state) {
  std::string line;
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    line.assign("\tDate&Time: ");
    AppendPointDateTimeText(line, fileTime);
    benchmark::DoNotOptimize(line.data());
    fileTime += 86'401 * kSecond;
    if (fileTime > kLastStart) fileTime = kStart;  // before the year 9999 ends
  }
}
BENCHMARK(BM_TraceDateTime_PointNewDays);

// The text export's time as it was written: the value, then the fields.
void BM_GtmTime_General(benchmark::State& state) {
  std::string line;
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    line.assign("t,d,");
    AppendGtmTimeText(line, PointTimeToLocal(fileTime), RunLocaleFormats());
    benchmark::DoNotOptimize(line.data());
    fileTime += kSecond;
  }
}
BENCHMARK(BM_GtmTime_General);

void BM_GtmTime_Point(benchmark::State& state) {
  std::string line;
  std::uint64_t fileTime = kStart;
  for (auto _ : state) {
    line.assign("t,d,");
    AppendPointGtmTimeText(line, fileTime);
    benchmark::DoNotOptimize(line.data());
    fileTime += kSecond;
  }
}
BENCHMARK(BM_GtmTime_Point);

}  // namespace
