#include "platform/time_zone.h"

#include <time.h>

namespace pathmend::platform {

namespace {

// The last answer, with the wall-clock second it was taken in. Re-reading the
// zone (tzset) costs a check of /etc/localtime on every call when TZ is not
// set, about 2 microseconds: for a million points that would be seconds. The
// offset in force cannot change within one second of wall-clock time unless
// the zone settings change, so the answer is kept for the rest of that second
// and taken afresh, TZ included, when the second changes.
//
// TZ is not looked at in between. The environment of a process changes only
// through the process's own calls, and the program makes none, so for a run
// TZ stays what it was at start-up; looking it up for every point (getenv
// walks the whole environment) cost more than the rest of the point's date.
// A change of the system's zone files is still seen within a second, as
// before. Tests that set TZ call ForgetZoneBias.
struct CachedBias {
  bool valid = false;
  time_t second = 0;
  std::int64_t bias = 0;
};

CachedBias cache;

}  // namespace

std::int64_t CurrentZoneBias() {
  const time_t now = time(nullptr);
  if (cache.valid && now == cache.second) return cache.bias;
  // localtime_r does not promise to re-read TZ; tzset does, so a zone set or
  // changed since the last reading takes effect now.
  tzset();
  struct tm local {};
  std::int64_t bias = 0;
  if (now != static_cast<time_t>(-1) && localtime_r(&now, &local) != nullptr) {
    // tm_gmtoff is local minus UTC in seconds, east of Greenwich positive.
    bias = -static_cast<std::int64_t>(local.tm_gmtoff) * 10'000'000;
  }
  cache.valid = true;
  cache.second = now;
  cache.bias = bias;
  return bias;
}

void ForgetZoneBias() { cache.valid = false; }

}  // namespace pathmend::platform
