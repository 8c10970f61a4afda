// Fixed-notation text of a real number, byte for byte as the reports and the
// exports print coordinates, lengths, altitudes and speeds.
#pragma once

#include <string>

#include "runtime/extended.h"

namespace pathmend {

// The text of x with exactly `decimals` digits after the point (0 or more; no
// point at all for 0), no minimum width:
// - "Nan" for any not-a-number, "+Inf" and "-Inf" for the infinities;
// - "-" in front whenever the sign bit is set, also for -0 and for negative
//   values that round to zero;
// - the value is scaled into [1, 16) by dividing by powers of ten, turned into
//   a 19-digit intermediate, and cut, rounding half up by the one next digit;
//   places beyond the intermediate's 19 digits are written as 0;
// - from 2^120 on, the exponent form " 1.3E+0036" (space or "-", two
//   significant digits, a four-digit exponent).
//
// How exact: the digits are those of the steps above done in the x87
// extended format, every division, the multiplication into the intermediate
// and its rounding to an integer each rounded to nearest with ties to even,
// to the last bit. So they are not always the correctly rounded decimal of
// x: the intermediate holds at most 19 significant digits and the text is
// rounded twice (into the intermediate, then at the cut).
//
// How it is computed: a coordinate's degrees (a positive multiple of 2^-20
// below 4096) with 15 or 6 decimals and a double with 5 decimals take the
// per-point texts' shortcuts (coordinate_text.h, five_decimals.h). Other
// zero and normal values below 2^64 with up to 40 decimals (everything else
// the program prints) go through integer arithmetic on the 64-bit
// significand, with 128-bit products by powers of ten and their reciprocals
// that reproduce each extended rounding exactly; all other values (larger
// ones, denormals, the special values, more decimals) run the
// extended-precision steps themselves. fixed_notation_paths.h names the
// ways, and tests hold them against each other.
std::string FixedNotation(Extended x, int decimals);

// The same text, appended to `text`: a caller that builds a line in a reused
// string makes no allocation per number.
void AppendFixedNotation(std::string& text, Extended x, int decimals);

// The extended value nearest to 10^k, for k in 0..31, the multiples of 32 up
// to 480, and the multiples of 512 up to 4608 (the powers the scaling step
// divides by). Other k are not in the table; the function then returns 0.
Extended NearestPowerOfTen(int k);

}  // namespace pathmend
