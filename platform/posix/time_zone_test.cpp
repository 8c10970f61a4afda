#include "platform/time_zone.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/zone_guard.h"

namespace pathmend::platform {
namespace {

constexpr std::int64_t kTicksPerHour = 36'000'000'000;

using testing::ZoneGuard;

TEST(CurrentZoneBias, FollowsTheZoneInForceNow) {
  ZoneGuard guard;
  struct Row {
    const char* tz;
    std::int64_t bias;
  };
  const Row rows[] = {
      {"UTC0", 0},
      {"EST5", 5 * kTicksPerHour},
      {"<+0530>-5:30", -(5 * kTicksPerHour + kTicksPerHour / 2)},
      {"<+01>-1", -kTicksPerHour},
      // Daylight saving in force all year round: its offset applies now,
      // whatever the date.
      {"EST5EDT,0/0,J365/25", 4 * kTicksPerHour},
  };
  // Each row drops the kept answer, so the rows in turn see their own zone.
  for (const Row& row : rows) {
    ASSERT_EQ(setenv("TZ", row.tz, 1), 0);
    ForgetZoneBias();
    EXPECT_EQ(CurrentZoneBias(), row.bias) << row.tz;
  }
}

TEST(CurrentZoneBias, ReadsTheTimeZoneDatabase) {
  ZoneGuard guard;
  // Zones without daylight saving, so the answer does not depend on today.
  ASSERT_EQ(setenv("TZ", "Asia/Tokyo", 1), 0);
  ForgetZoneBias();
  const std::int64_t tokyo = CurrentZoneBias();
  ASSERT_EQ(setenv("TZ", "America/Phoenix", 1), 0);
  ForgetZoneBias();
  const std::int64_t phoenix = CurrentZoneBias();
  if (tokyo == 0 && phoenix == 0)
    GTEST_SKIP() << "the time zone database (tzdata) is not installed";
  EXPECT_EQ(tokyo, -9 * kTicksPerHour);
  EXPECT_EQ(phoenix, 7 * kTicksPerHour);
}

// Without ForgetZoneBias a new TZ is seen once the wall-clock second has
// changed: the answer is kept for one second at most.
TEST(CurrentZoneBias, SeesAChangedZoneOnceTheSecondChanges) {
  ZoneGuard guard;
  ASSERT_EQ(setenv("TZ", "UTC0", 1), 0);
  ForgetZoneBias();
  EXPECT_EQ(CurrentZoneBias(), 0);
  ASSERT_EQ(setenv("TZ", "EST5", 1), 0);
  const time_t changed = time(nullptr);
  while (time(nullptr) == changed) usleep(10'000);
  EXPECT_EQ(CurrentZoneBias(), 5 * kTicksPerHour);
}

}  // namespace
}  // namespace pathmend::platform
