// Sets the local zone (TZ) for one test and puts the old value back
// afterwards. The kept zone offset is dropped both times, so that the test
// sees its own zone at once and the tests after it see theirs. POSIX only: a
// Windows process takes its zone from the system.
#pragma once

#ifndef _WIN32

#include <stdlib.h>

#include <string>

#include "platform/time_zone.h"

namespace pathmend::testing {

class ZoneGuard {
 public:
  ZoneGuard() {
    const char* old = getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
  }
  ~ZoneGuard() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    platform::ForgetZoneBias();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace pathmend::testing

#endif  // _WIN32
