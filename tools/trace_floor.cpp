// The yardstick of the verbose benchmark: the system calls the program makes
// when it copies one track log to a new one with the point trace on, its
// standard output a file, and nothing else. Given the console text the
// program printed, it makes the same calls in the same order:
//
//   - standard output's kind asked once (the console stream opens);
//   - the input opened, its header read, closed (the first header);
//   - the output created for reading and writing, the header written;
//   - the input opened again, its header read; the console blocks of the
//     report written; the input's size asked;
//   - for each point: one read of 20 bytes; the console blocks that the
//     trace line's start ("Point #" and the number) filled; one write of the
//     20 bytes to the output; the console blocks that the rest of the
//     point's trace (eight lines in all) filled;
//   - the size asked again at the end, the input closed, the output closed;
//     the console's blocks up to "Ready.", one read of standard input (the
//     wait for Enter), the console's tail.
//
// Only for a run without a summary (one input whose header counts its
// points): such a run neither re-reads nor rewrites the output's header.
// The console text is mapped, not loaded, and where each point's trace
// starts and ends is found beforehand by a preparing run (--pace), so that
// the timed run does nothing but the calls.
//
//   trace_floor --pace CONSOLE PACE
//   trace_floor IN OUT CONSOLE PACE > console.txt < /dev/null

#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tools/block_replay.h"

using namespace pathmend;
using namespace pathmend::floors;

namespace {

constexpr std::string_view kTraceStart = "\tPoint #";
constexpr std::size_t kTraceLines = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pace: the start of the first point's trace, then for each point the
// end of its trace line's start ("Point #" and the number) and the end of its
// eight lines.
int Prepare(const char* consoleName, const char* paceName) {
  platform::MappedFile text;
  if (!MapText(consoleName, text)) return 1;
  const std::string_view console(text.bytes, text.size);
  std::size_t at = console.find(kTraceStart);
  if (at == std::string_view::npos) at = text.size;
  std::vector<std::uint64_t> offsets{at};
  while (console.substr(at).starts_with(kTraceStart)) {
    std::size_t startEnd = at + kTraceStart.size();
    while (startEnd < text.size && IsDigit(text.bytes[startEnd])) ++startEnd;
    at = AfterLines(text, at, kTraceLines);
    offsets.push_back(startEnd);
    offsets.push_back(at);
  }
  return WritePace(paceName, offsets) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--pace") return Prepare(argv[2], argv[3]);
  if (argc != 5) return 2;
  BlockReplay console;
  Pace pace;
  if (!MapText(argv[3], console.text) || !MapPace(argv[4], pace)) return 1;
  const std::size_t end = console.text.size;

  console.handle = platform::StandardOutput();
  platform::KindOf(console.handle);
  char header[kHeaderSize];
  char point[kPointSize];
  InputReplay input;
  if (!OpenInput(argv[1], input, header) || platform::Close(input.handle) != 0) return 1;

  std::int32_t error = 0;
  const platform::Handle out = platform::CreateAlways(argv[2], true, error);
  if (out == platform::kInvalidHandle || !WriteWhole(out, header, kHeaderSize)) return 1;

  if (!OpenInput(argv[1], input, header) || !ReachBytes(console, NextOffset(pace, end))) return 1;
  while (MorePoints(input)) {
    if (!ReadPoint(input, point) || !ReachBytes(console, NextOffset(pace, end)) ||
        !WriteWhole(out, point, kPointSize) || !ReachBytes(console, NextOffset(pace, end))) {
      return 1;
    }
  }
  if (platform::Close(input.handle) != 0 || platform::Close(out) != 0) return 1;
  if (!ReachBytes(console, end) || platform::ReadLine(platform::StandardInput()) != 0) return 1;
  return FlushAll(console) ? 0 : 1;
}
