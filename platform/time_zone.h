// The local time zone's offset from UTC, as the system knows it now.
#pragma once

#include <cstdint>

namespace pathmend::platform {

// UTC minus local time, in 100-nanosecond units (positive west of Greenwich),
// of the local time zone at this moment, daylight saving included when it is
// in force now. Read from the system when the wall-clock second has changed
// since the last reading (on POSIX the zone is then read afresh, TZ
// included), and kept for the rest of that second: a change of the zone's
// settings is seen within a second. 0 when the system cannot say.
std::int64_t CurrentZoneBias();

// Drops the kept answer, so that the next CurrentZoneBias reads the zone at
// once. For code that changes the zone's settings itself and wants the new
// offset within the same second: on POSIX a process's TZ changes only when
// the process sets it, which the program never does (its tests do).
void ForgetZoneBias();

}  // namespace pathmend::platform
