// The text of a number of tenths with one decimal, as the KML and GPS
// TrackMaker exports and the point trace print altitudes and speeds.
#pragma once

#include <cstdint>
#include <string>

namespace pathmend {

// Append FixedNotation(static_cast<Extended>(tenths) / 10, 1), byte for byte,
// for every value of the type: "-" for a negative value, the magnitude's
// tenths / 10 without leading zeros, the point, and tenths % 10. (The
// division rounds to extended and the text rounds again, but for at most
// five digits neither rounding moves the one decimal: the tests compare
// every value.) Two overloads, so that a wider integer is refused rather
// than cut.
void AppendTenthsText(std::string& text, std::uint16_t tenths);
void AppendTenthsText(std::string& text, std::int16_t tenths);

}  // namespace pathmend
