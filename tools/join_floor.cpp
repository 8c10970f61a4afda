// The yardstick of the join benchmark: the system calls a join of track logs
// makes and nothing else, in the program's order. It reads the first input's
// header, creates the output and writes the header; then for each input it
// opens it, reads its header, asks its size, reads each point with one read
// and writes it with one write, asks the size again at the end and closes
// it; at the end it reads the output's header back and rewrites it.
//
// With --console, the console text that the program printed for the same
// run is written to standard output (a file or a pipe, as the program's was)
// in the program's 128-byte blocks at the program's moments: each input's
// block up to its separator line after the input's header is read, the
// summary before the header is read back, the tail at the end.
//
// With --repaired, the header it rewrites is the first 96 bytes of the given
// file (the track log the program wrote), so that the output is the
// program's byte for byte; without it, the first input's header as read.
//
// It makes its calls through the program's own seam to the system
// (platform/platform.h), which adds nothing but the call itself, so the
// same floor builds for Linux and for Windows.
//
//   join_floor [--console CONSOLE] [--repaired TRACKLOG] IN... OUT

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "tools/block_replay.h"

using namespace pathmend;
using namespace pathmend::floors;

namespace {

constexpr std::string_view kSeparatorLine = "- - - - - - - - - - - - -\r\n";

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  BlockReplay console;
  platform::MappedFile repaired;
  while (argc - first > 2 && std::string_view(argv[first]).starts_with("--")) {
    const std::string_view option = argv[first];
    if (option == "--console") {
      if (!MapText(argv[first + 1], console.text)) return 1;
      console.handle = platform::StandardOutput();
      platform::KindOf(console.handle);
    } else if (option == "--repaired") {
      if (!MapText(argv[first + 1], repaired) || repaired.size < kHeaderSize) return 1;
    } else {
      return 2;
    }
    first += 2;
  }
  if (argc - first < 2) return 2;
  const std::string_view consoleText(console.text.bytes, console.text.size);
  char header[kHeaderSize];
  char point[kPointSize];
  InputReplay input;
  if (!OpenInput(argv[first], input, header) || platform::Close(input.handle) != 0) return 1;
  std::int32_t error = 0;
  const platform::Handle out = platform::CreateAlways(argv[argc - 1], true, error);
  if (out == platform::kInvalidHandle || !WriteWhole(out, header, kHeaderSize)) return 1;
  std::size_t blockEnd = 0;  // the end of the console text of the inputs so far
  for (int i = first; i < argc - 1; ++i) {
    if (!OpenInput(argv[i], input, header)) return 1;
    const std::size_t separator = consoleText.find(kSeparatorLine, blockEnd);
    if (separator != std::string_view::npos) blockEnd = separator + kSeparatorLine.size();
    if (!ReachBytes(console, blockEnd)) return 1;
    while (MorePoints(input)) {
      if (!ReadPoint(input, point) || !WriteWhole(out, point, kPointSize)) return 1;
    }
    if (platform::Close(input.handle) != 0) return 1;
  }
  // The summary, then the header read back and rewritten.
  if (!ReachBytes(console, console.text.size)) return 1;
  if (platform::Seek(out, 0) != 0 || !ReadWhole(out, header, kHeaderSize)) return 1;
  const char* rewritten = repaired.bytes != nullptr ? repaired.bytes : header;
  if (platform::Seek(out, 0) != 0 || !WriteWhole(out, rewritten, kHeaderSize)) return 1;
  if (platform::Close(out) != 0) return 1;
  return FlushAll(console) ? 0 : 1;
}
