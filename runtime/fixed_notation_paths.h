// The ways FixedNotation computes its text, for the tests that hold them
// against each other and for the shortcuts' own fallbacks. Callers outside
// the runtime use fixed_notation.h.
#pragma once

#include <string>

#include "runtime/extended.h"

namespace pathmend::fixed_notation {

// Appends the text by the extended-precision steps: every division, the
// multiplication by 10^17 and the rounding to an integer are done as extended
// operations. Covers every value, the special ones and the exponent form
// included.
void AppendByExtendedSteps(std::string& text, Extended x, int decimals);

// Appends the same text by integer arithmetic on the 64-bit significand, for
// zero and the normal values below 2^64 with at most kIntegerStepsMaxDecimals
// decimals. Returns false, leaving `text` as it was, for any other value.
bool AppendByIntegerSteps(std::string& text, Extended x, int decimals);

inline constexpr int kIntegerStepsMaxDecimals = 40;

// FixedNotation's text without its shortcuts for the per-point values (see
// FixedNotation): the integer steps where they apply, else the extended
// steps. The reference the shortcuts are tested against.
std::string TextBySteps(Extended x, int decimals);
void AppendBySteps(std::string& text, Extended x, int decimals);

}  // namespace pathmend::fixed_notation
