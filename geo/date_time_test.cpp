#include "geo/date_time.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/time_zone.h"
#include "runtime/failure.h"
#include "tests/support/zone_guard.h"

namespace pathmend {
namespace {

SystemTime Fields(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                  std::uint16_t hour = 0, std::uint16_t minute = 0, std::uint16_t second = 0,
                  std::uint16_t ms = 0, std::uint16_t dayOfWeek = 0) {
  return SystemTime{year, month, dayOfWeek, day, hour, minute, second, ms};
}

// The failure message of a call that must fail with EConvertError.
template <typename Call>
std::string ConvertFailure(Call call) {
  try {
    call();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind, kEConvertError);
    return failure.message;
  }
  return "(no failure)";
}

constexpr std::int64_t kTicksPerDay = 864'000'000'000;
constexpr std::int64_t kTicksPerHour = 36'000'000'000;
// A FILETIME for a day number (days from 1899-12-30) and a time of day.
constexpr std::uint64_t FileTime(std::int64_t dayNumber, std::int64_t ticksOfDay) {
  return static_cast<std::uint64_t>((dayNumber + 109205) * kTicksPerDay + ticksOfDay);
}

TEST(SystemTimeToValue, EncodesValidFields) {
  struct Row {
    SystemTime time;
    DateTimeValue value;
  };
  const Row rows[] = {
      {Fields(1899, 12, 30), 0.0},
      {Fields(1899, 12, 30, 6), 0.25},
      {Fields(1899, 12, 29, 18), -1.75},
      {Fields(1899, 12, 31, 12), 1.5},
      {Fields(1, 1, 1), -693593.0},
      {Fields(1601, 1, 1), -109205.0},
      {Fields(9999, 12, 31), 2958465.0},
      {Fields(2006, 1, 15), 38732.0},
      {Fields(2004, 2, 29), 38046.0},
      {Fields(2000, 2, 29), 36585.0},
      {Fields(2000, 3, 1), 36586.0},
      {Fields(1900, 3, 1), 61.0},
      // The day of week takes no part.
      {Fields(2006, 1, 15, 0, 0, 0, 0, 9), 38732.0},
      {Fields(2006, 1, 15, 0, 0, 0, 0, 65535), 38732.0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SystemTimeToValue(row.time), row.value)
        << row.time.year << "-" << row.time.month << "-" << row.time.day;
  }
  // Milliseconds 999 and the last moment of the range are valid.
  const DateTimeValue last = SystemTimeToValue(Fields(9999, 12, 31, 23, 59, 59, 999));
  EXPECT_GT(last, 2958465.999988);
  EXPECT_LT(last, 2958466.0);
}

TEST(SystemTimeToValue, RejectsInvalidDateBeforeTime) {
  struct Row {
    SystemTime time;
    const char* message;
  };
  const Row rows[] = {
      {SystemTime{}, kDateEncodeMessage},  // sixteen zero bytes: year 0
      {Fields(2005, 2, 29), kDateEncodeMessage},
      {Fields(1900, 2, 29), kDateEncodeMessage},
      {Fields(2006, 4, 31), kDateEncodeMessage},
      {Fields(2006, 13, 1), kDateEncodeMessage},
      {Fields(2006, 0, 1), kDateEncodeMessage},
      {Fields(2006, 1, 0), kDateEncodeMessage},
      {Fields(2006, 1, 32), kDateEncodeMessage},
      {Fields(10000, 1, 1), kDateEncodeMessage},
      {Fields(65535, 1, 1), kDateEncodeMessage},
      // Both parts wrong: the date is tested first.
      {Fields(2006, 13, 1, 24, 60, 60, 1000), kDateEncodeMessage},
      {Fields(2006, 1, 15, 24), kTimeEncodeMessage},
      {Fields(2006, 1, 15, 0, 60), kTimeEncodeMessage},
      {Fields(2006, 1, 15, 0, 0, 60), kTimeEncodeMessage},
      {Fields(2006, 1, 15, 0, 0, 0, 1000), kTimeEncodeMessage},
      {Fields(2006, 1, 15, 65535), kTimeEncodeMessage},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ConvertFailure([&] { SystemTimeToValue(row.time); }), row.message)
        << row.time.year << "-" << row.time.month << "-" << row.time.day << " " << row.time.hour;
  }
}

TEST(SplitDateTime, SplitsValues) {
  struct Row {
    DateTimeValue value;
    DateTimeFields fields;  // year, month, day, weekday, hour, minute, second, ms
  };
  const Row rows[] = {
      {0.0, {1899, 12, 30, 7, 0, 0, 0, 0}},
      {0.25, {1899, 12, 30, 7, 6, 0, 0, 0}},
      {-1.75, {1899, 12, 29, 6, 18, 0, 0, 0}},
      {-109205.0, {1601, 1, 1, 2, 0, 0, 0, 0}},
      {-109205.0 - 1.0 / 24, {1601, 1, 1, 2, 1, 0, 0, 0}},
      {-693593.0, {1, 1, 1, 2, 0, 0, 0, 0}},
      {38732.0, {2006, 1, 15, 1, 0, 0, 0, 0}},
      {2958465.0, {9999, 12, 31, 6, 0, 0, 0, 0}},
      // Exact halves of a millisecond round to even.
      {1.0 / 2048, {1899, 12, 30, 7, 0, 0, 42, 188}},
      {3.0 / 2048, {1899, 12, 30, 7, 0, 2, 6, 562}},
      {-1.0 - 1.0 / 2048, {1899, 12, 29, 6, 0, 0, 42, 188}},
  };
  for (const Row& row : rows) {
    const DateTimeFields f = SplitDateTime(row.value);
    const DateTimeFields& e = row.fields;
    EXPECT_TRUE(f.year == e.year && f.month == e.month && f.day == e.day &&
                f.weekday == e.weekday && f.hour == e.hour && f.minute == e.minute &&
                f.second == e.second && f.millisecond == e.millisecond)
        << "value " << row.value << " gave " << f.year << "-" << f.month << "-" << f.day << " wd "
        << f.weekday << " " << f.hour << ":" << f.minute << ":" << f.second << "." << f.millisecond;
  }
}

TEST(SplitDateTime, RejectsValuesOutsideTheRange) {
  const DateTimeValue rows[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                1e300,
                                2958466.0,
                                -693594.0,
                                -693593.99999999999};
  for (const DateTimeValue value : rows) {
    EXPECT_EQ(ConvertFailure([&] { SplitDateTime(value); }), kDateEncodeMessage) << value;
  }
}

TEST(SplitDateTime, UndoesEveryEncoding) {
  // Days spread over the whole range, each with times across the day: every
  // value splits back into exactly the fields it was made from.
  for (std::int64_t day = -693593; day <= 2958465; day += 997) {
    const DateTimeFields date = SplitDateTime(static_cast<double>(day));
    for (std::int64_t ms = 0; ms < 86'400'000; ms += 7'654'321) {
      for (std::int64_t extra : {0, 1, 998, 999}) {
        const std::int64_t t = ms + extra;
        const SystemTime in =
            Fields(date.year, date.month, date.day, static_cast<std::uint16_t>(t / 3'600'000),
                   static_cast<std::uint16_t>(t / 60'000 % 60),
                   static_cast<std::uint16_t>(t / 1000 % 60), static_cast<std::uint16_t>(t % 1000));
        const DateTimeFields out = SplitDateTime(SystemTimeToValue(in));
        ASSERT_TRUE(out.year == in.year && out.month == in.month && out.day == in.day &&
                    out.hour == in.hour && out.minute == in.minute && out.second == in.second &&
                    out.millisecond == in.milliseconds)
            << "day " << day << " ms " << t;
      }
    }
  }
}

TEST(LocalCountToSystemTime, SplitsLikeFileTimeToSystemTime) {
  struct Row {
    std::int64_t count;
    SystemTime time;  // year, month, dayOfWeek (0 = Sunday), day, h, m, s, ms
  };
  const Row rows[] = {
      {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
      {9'999, {1601, 1, 1, 1, 0, 0, 0, 0}},  // below one millisecond: dropped
      {10'000, {1601, 1, 1, 1, 0, 0, 0, 1}},
      {static_cast<std::int64_t>(FileTime(38732, 0)) + 9'999'999 + 45'296 * 10'000'000LL,
       {2006, 1, 0, 15, 12, 34, 56, 999}},
      {2'650'467'743'999'999'999, {9999, 12, 5, 31, 23, 59, 59, 999}},
      // Before 1601 the count is negative; sub-millisecond parts still go
      // towards the past.
      {-1, {1600, 12, 0, 31, 23, 59, 59, 999}},
      {-5 * kTicksPerHour, {1600, 12, 0, 31, 19, 0, 0, 0}},
      {-584'388 * kTicksPerDay, {1, 1, 1, 1, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SystemTime t;
    ASSERT_TRUE(LocalCountToSystemTime(row.count, t)) << row.count;
    const SystemTime& e = row.time;
    EXPECT_TRUE(t.year == e.year && t.month == e.month && t.dayOfWeek == e.dayOfWeek &&
                t.day == e.day && t.hour == e.hour && t.minute == e.minute &&
                t.second == e.second && t.milliseconds == e.milliseconds)
        << row.count << " gave " << t.year << "-" << t.month << "-" << t.day << " dow "
        << t.dayOfWeek << " " << t.hour << ":" << t.minute << ":" << t.second << "."
        << t.milliseconds;
  }
  for (const std::int64_t outside :
       {std::int64_t{2'650'467'744'000'000'000}, std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(), -584'388 * kTicksPerDay - 1}) {
    SystemTime t;
    EXPECT_FALSE(LocalCountToSystemTime(outside, t)) << outside;
  }
}

TEST(PointTimeToLocal, ShiftsByTheBiasAndEncodes) {
  struct Row {
    std::uint64_t fileTime;
    std::int64_t bias;
    SystemTime local;
  };
  const std::int64_t east1 = -kTicksPerHour;  // one hour east of Greenwich
  const std::int64_t west5 = 5 * kTicksPerHour;
  const Row rows[] = {
      {0, 0, Fields(1601, 1, 1)},
      {0, east1, Fields(1601, 1, 1, 1)},
      {FileTime(38732, 13 * kTicksPerHour), 0, Fields(2006, 1, 15, 13)},
      {FileTime(38732, 13 * kTicksPerHour), east1, Fields(2006, 1, 15, 14)},
      {FileTime(38732, 3 * kTicksPerHour), west5, Fields(2006, 1, 14, 22)},
      {FileTime(38732, 3 * kTicksPerHour + 1'234'567), 0, Fields(2006, 1, 15, 3, 0, 0, 123)},
      // A zeroed point west of Greenwich: the count wraps below 1601 and is
      // read as a moment of 1600-12-31.
      {0, west5, Fields(1600, 12, 31, 19)},
      {std::numeric_limits<std::uint64_t>::max(), 0, Fields(1600, 12, 31, 23, 59, 59, 999)},
      {2'650'467'743'999'999'999, 0, Fields(9999, 12, 31, 23, 59, 59, 999)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PointTimeToLocal(row.fileTime, row.bias), SystemTimeToValue(row.local))
        << row.fileTime << " bias " << row.bias;
  }
  // FILETIME 0 one hour east of Greenwich is day -109205 minus one
  // twenty-fourth; in UTC it is exactly -109205.
  EXPECT_DOUBLE_EQ(PointTimeToLocal(0, east1), -109205.0 - 1.0 / 24);
  EXPECT_EQ(PointTimeToLocal(0, 0), -109205.0);
}

TEST(PointTimeToLocal, FailsOutsideYearsOneToNineThousandNineHundredNinetyNine) {
  const struct {
    std::uint64_t fileTime;
    std::int64_t bias;
  } rows[] = {
      {2'650'467'744'000'000'000, 0},
      {2'650'467'743'999'999'999, -kTicksPerHour},
      {std::uint64_t{1} << 63, 0},
      {std::numeric_limits<std::uint64_t>::max() / 2 + 1, -kTicksPerHour},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ConvertFailure([&] { PointTimeToLocal(row.fileTime, row.bias); }), kDateEncodeMessage)
        << row.fileTime;
  }
}

// What a path gives for a point: the fields, or the failure's kind and
// message.
struct Outcome {
  DateTimeFields fields{};
  std::string failure;

  bool operator==(const Outcome& other) const {
    const DateTimeFields& a = fields;
    const DateTimeFields& b = other.fields;
    return failure == other.failure && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.weekday == b.weekday && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.millisecond == b.millisecond;
  }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  if (!o.failure.empty()) return out << o.failure;
  const DateTimeFields& f = o.fields;
  return out << f.year << "-" << f.month << "-" << f.day << " wd " << f.weekday << " " << f.hour
             << ":" << f.minute << ":" << f.second << "." << f.millisecond;
}

template <typename Call>
Outcome OutcomeOf(Call call) {
  Outcome outcome;
  try {
    outcome.fields = call();
  } catch (const Failure& failure) {
    outcome.failure = failure.kind + ": " + failure.message;
  }
  return outcome;
}

Outcome GeneralPath(std::uint64_t fileTime, std::int64_t bias) {
  return OutcomeOf([&] { return SplitDateTime(PointTimeToLocal(fileTime, bias)); });
}

Outcome DirectPath(std::uint64_t fileTime, std::int64_t bias) {
  return OutcomeOf([&] { return PointTimeFields(fileTime, bias); });
}

Outcome SplitterPath(PointTimeSplitter& splitter, std::uint64_t fileTime, std::int64_t bias) {
  return OutcomeOf([&] { return splitter.Split(fileTime, bias); });
}

// Zone biases: none, whole and half hours both ways, the extremes of real
// zones, and odd counts that move the time by less than a millisecond.
const std::int64_t kBiases[] = {0,
                                kTicksPerHour,
                                -kTicksPerHour,
                                5 * kTicksPerHour,
                                -(5 * kTicksPerHour + kTicksPerHour / 2),
                                12 * kTicksPerHour,
                                -14 * kTicksPerHour,
                                1,
                                -1,
                                9'999,
                                -10'001};

// Every day from 0001-01-01 to 9999-12-31, at a time of day that changes
// from day to day: the direct split gives the general path's fields. This
// covers the one step of the equality that the rounding argument in
// date_time.cpp does not: the day number of each calendar date.
TEST(PointTimeFields, EqualsTheValuePathOnEveryDay) {
  std::mt19937_64 random(20060115u);
  for (std::int64_t dayNumber = -693593; dayNumber <= 2958465; ++dayNumber) {
    const auto ticks = static_cast<std::int64_t>(random() % kTicksPerDay);
    const std::uint64_t fileTime = FileTime(dayNumber, ticks);
    const Outcome general = GeneralPath(fileTime, 0);
    const Outcome direct = DirectPath(fileTime, 0);
    if (!(general == direct)) {
      ADD_FAILURE() << "day " << dayNumber << " ticks " << ticks << ": " << general << " vs "
                    << direct;
      return;
    }
  }
}

// The rounding argument is weakest where the values are largest: the first
// and last days of the range, and the days around the value's change of sign
// and 1601. Their times are checked every 997 milliseconds, at the first and
// last tick of the millisecond.
TEST(PointTimeFields, EqualsTheValuePathAcrossWholeDays) {
  for (const std::int64_t dayNumber :
       {-693593LL, -693592LL, -109206LL, -109205LL, -2LL, -1LL, 0LL, 1LL, 2958464LL, 2958465LL}) {
    for (std::int64_t ms = 0; ms < 86'400'000; ms += 997) {
      for (const std::int64_t tick : {0LL, 9'999LL}) {
        const std::uint64_t fileTime = FileTime(dayNumber, ms * 10'000 + tick);
        ASSERT_EQ(DirectPath(fileTime, 0), GeneralPath(fileTime, 0))
            << "day " << dayNumber << " ms " << ms;
      }
    }
    const std::uint64_t lastTick = FileTime(dayNumber, kTicksPerDay - 1);
    ASSERT_EQ(DirectPath(lastTick, 0), GeneralPath(lastTick, 0)) << "day " << dayNumber;
  }
}

// Counts drawn from all of 64 bits (most of them outside the range: both
// paths must fail alike), from the valid range, and next to its ends, with
// every bias.
TEST(PointTimeFields, EqualsTheValuePathForAnyCountAndBias) {
  const std::uint64_t firstValid = static_cast<std::uint64_t>(-584'388 * kTicksPerDay);
  const std::uint64_t endValid = 2'650'467'744'000'000'000ULL;  // 10000-01-01
  std::vector<std::uint64_t> counts = {0,
                                       1,
                                       firstValid,
                                       firstValid - 1,
                                       endValid,
                                       endValid - 1,
                                       std::uint64_t{1} << 63,
                                       (std::uint64_t{1} << 63) - 1,
                                       std::numeric_limits<std::uint64_t>::max()};
  std::mt19937_64 random(1601u);
  for (int i = 0; i < 5'000; ++i) counts.push_back(random());
  for (int i = 0; i < 20'000; ++i) counts.push_back(random() % endValid);
  for (int i = 0; i < 2'000; ++i) {
    const std::uint64_t near = random() % (30 * kTicksPerHour);
    counts.push_back(endValid - 15 * kTicksPerHour + near);
    counts.push_back(firstValid - 15 * kTicksPerHour + near);
  }
  int failures = 0;
  for (const std::uint64_t count : counts) {
    for (const std::int64_t bias : kBiases) {
      const Outcome general = GeneralPath(count, bias);
      ASSERT_EQ(DirectPath(count, bias), general) << count << " bias " << bias;
      if (!general.failure.empty()) ++failures;
    }
  }
  // Both kinds of result were met.
  EXPECT_GT(failures, 1000);
  EXPECT_LT(failures, static_cast<int>(counts.size() * std::size(kBiases)) - 1000);
  // The failure is the date's, as PointTimeToLocal's.
  EXPECT_EQ(DirectPath(std::uint64_t{1} << 63, 0).failure,
            std::string(kEConvertError) + ": " + kDateEncodeMessage);
}

// A splitter keeps the last day: runs of points within a day, steps across
// midnight both ways, jumps, and failures in between must not leave a wrong
// day behind.
TEST(PointTimeSplitter, KeepsNoWrongDay) {
  PointTimeSplitter splitter;
  std::mt19937_64 random(1899u);
  std::uint64_t count = FileTime(38732, 0) - 3 * kTicksPerHour;
  for (int i = 0; i < 200'000; ++i) {
    const std::int64_t bias = kBiases[random() % std::size(kBiases)];
    const std::uint64_t pick = random() % 100;
    if (pick < 80) {
      count += random() % 200'000'000;  // up to 20 s on
    } else if (pick < 90) {
      count -= random() % (2 * kTicksPerDay);  // back, across midnight or not
    } else if (pick < 95) {
      count = random() % 2'650'467'744'000'000'000ULL;
    } else if (pick < 97) {
      count = random();  // mostly outside the range: fails
    } else {
      // The last tick of the local day of the last count, then the next
      // local midnight, or the other way round.
      const auto local = static_cast<std::int64_t>(count - static_cast<std::uint64_t>(bias));
      const std::int64_t day = local / kTicksPerDay - (local % kTicksPerDay < 0 ? 1 : 0);
      const std::uint64_t midnight =
          static_cast<std::uint64_t>((day + 1) * kTicksPerDay) + static_cast<std::uint64_t>(bias);
      const std::uint64_t first = pick == 97 ? midnight : midnight - 1;
      ASSERT_EQ(SplitterPath(splitter, first, bias), GeneralPath(first, bias))
          << "step " << i << " count " << first << " bias " << bias;
      count = pick == 97 ? midnight - 1 : midnight;
    }
    ASSERT_EQ(SplitterPath(splitter, count, bias), GeneralPath(count, bias))
        << "step " << i << " count " << count << " bias " << bias;
  }
}

// On POSIX the zone is named by TZ in the process's environment. A Windows
// process takes it from the system; the Windows backend's tests compare the
// bias with the system's own conversion (platform/win32/).
#ifndef _WIN32
TEST(PointTimeToLocal, TakesTheBiasOfTheLocalZone) {
  const testing::ZoneGuard guard;
  // The test sets TZ itself, so it drops the kept zone offset each time.
  ASSERT_EQ(setenv("TZ", "UTC0", 1), 0);
  platform::ForgetZoneBias();
  EXPECT_EQ(PointTimeToLocal(0), -109205.0);
  ASSERT_EQ(setenv("TZ", "<+01>-1", 1), 0);
  platform::ForgetZoneBias();
  EXPECT_EQ(PointTimeToLocal(0), -109205.0 - 1.0 / 24);
}

#endif  // _WIN32

}  // namespace
}  // namespace pathmend
