// The text of a latitude or longitude from its count of 1/1048576 degree, as
// the KML and GPS TrackMaker exports and the point trace print it.
#pragma once

#include <cstdint>
#include <string>

namespace pathmend {

// Appends FixedNotation(count / 2^20, decimals), byte for byte, for every
// 32-bit count. With 15 or 6 decimals (the ones the exports and the trace
// use) the text comes straight from the count in integer arithmetic; any
// other number of decimals goes through AppendFixedNotation.
void AppendCoordinateText(std::string& text, std::uint32_t count, int decimals);

}  // namespace pathmend
