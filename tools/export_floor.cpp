// The yardstick of the text export benchmarks (KML, GPS TrackMaker text,
// GPX): the system calls the program makes for such an export of one track
// log, and nothing else. Given the file the program wrote and the console
// text it printed, it makes the same calls in the same order:
//
//   - standard output's kind asked once (the console stream opens);
//   - the input opened, its header read, closed (the first header);
//   - the export created, its kind asked, the blocks of its first lines
//     (the prologue) written;
//   - the input opened again, its header read; the console blocks of the
//     report written; the input's size asked;
//   - for each point, one read of 20 bytes, then the export's blocks that
//     its line (one line a point) filled;
//   - the size asked again at the end, the input closed, the export's last
//     blocks and its tail written, the export closed, the console's last
//     blocks and its tail written.
//
// The bytes are mapped, not loaded, and where each line ends is found
// beforehand by a preparing run (--pace), so that the timed run does
// nothing but the calls.
//
//   export_floor --pace TEXT PROLOGUE_LINES PACE
//   export_floor IN TEXT PACE OUT [CONSOLE] > console.txt
//
// TEXT is the export the program wrote, PROLOGUE_LINES the number of its
// lines before the first point's line, PACE the file the preparing run
// writes, CONSOLE the program's console text (which, when given, this writes
// to its standard output, which must be a file or a pipe, as the program's
// was).

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tools/block_replay.h"

using namespace pathmend;
using namespace pathmend::floors;

namespace {

constexpr std::string_view kSeparatorLine = "- - - - - - - - - - - - -\r\n";

// The pace: the end of the prologue, then the end of each line after it.
int Prepare(const char* textName, const char* prologueLines, const char* paceName) {
  platform::MappedFile text;
  if (!MapText(textName, text)) return 1;
  std::vector<std::uint64_t> offsets;
  std::size_t end = AfterLines(text, 0, std::strtoul(prologueLines, nullptr, 10));
  offsets.push_back(end);
  while (end < text.size) {
    end = AfterLineEnd(text, end);
    offsets.push_back(end);
  }
  return WritePace(paceName, offsets) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--pace") return Prepare(argv[2], argv[3], argv[4]);
  if (argc != 5 && argc != 6) return 2;
  BlockReplay file;
  BlockReplay console;
  Pace pace;
  if (!MapText(argv[2], file.text) || !MapPace(argv[3], pace)) return 1;
  if (argc == 6 && !MapText(argv[5], console.text)) return 1;
  // The console text up to the separator line that ends the input's block.
  const std::string_view consoleText(console.text.bytes, console.text.size);
  const std::size_t separator = consoleText.find(kSeparatorLine);
  const std::size_t beforePoints =
      separator == std::string_view::npos ? 0 : separator + kSeparatorLine.size();

  console.handle = platform::StandardOutput();
  platform::KindOf(console.handle);
  char header[kHeaderSize];
  char point[kPointSize];
  InputReplay input;
  if (!OpenInput(argv[1], input, header) || platform::Close(input.handle) != 0) return 1;

  std::int32_t error = 0;
  file.handle = platform::CreateAlways(argv[4], false, error);
  if (file.handle == platform::kInvalidHandle) return 1;
  platform::KindOf(file.handle);
  if (!ReachBytes(file, NextOffset(pace, file.text.size))) return 1;

  if (!OpenInput(argv[1], input, header) || !ReachBytes(console, beforePoints)) return 1;
  while (MorePoints(input)) {
    if (!ReadPoint(input, point) || !ReachBytes(file, NextOffset(pace, file.text.size))) return 1;
  }
  if (platform::Close(input.handle) != 0) return 1;
  if (!FlushAll(file) || platform::Close(file.handle) != 0) return 1;
  return FlushAll(console) ? 0 : 1;
}
