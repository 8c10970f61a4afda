// The text of a double with five decimals, as the point trace prints the
// running length in kilometres.
#pragma once

#include <string>

namespace pathmend {

// Appends FixedNotation(value, 5), byte for byte, for every double. Values
// from 2^-12 up to below 42949.67296 (the lengths a track reaches) take
// their digits from the double's bits in integer arithmetic; so does 0.
// Those whose value * 10^5 lies within 1.5 * 10^-8 of half-way between two
// integers (about 3 in 10^8 of them), and all other values, go through
// AppendFixedNotation.
void AppendFiveDecimals(std::string& text, double value);

// The room FiveDecimalsAt needs after `out`: the text (at most 43
// characters) is written with whole-word stores that may reach beyond it.
inline constexpr int kFiveDecimalsRoom = 48;

// The same text written at `out`, which has kFiveDecimalsRoom bytes of room;
// returns the end of the text.
char* FiveDecimalsAt(char* out, double value);

}  // namespace pathmend
