// The read-only file mapping of the platform seam, on every backend.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace pathmend::platform {
namespace {

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

struct MappedCase {
  const char* name;
  std::string bytes;
};

class MapFileBytes : public ::testing::TestWithParam<MappedCase> {};

TEST_P(MapFileBytes, GivesTheFilesBytes) {
  testing::TempDir dir;
  const std::string name = dir.File("mapped.txt");
  WriteFile(name, GetParam().bytes);
  MappedFile mapped;
  ASSERT_EQ(MapFile(name, mapped), kNoError);
  ASSERT_EQ(mapped.size, GetParam().bytes.size());
  EXPECT_EQ(std::string(mapped.bytes, mapped.size), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MapFileBytes,
    ::testing::Values(MappedCase{"Empty", ""}, MappedCase{"OneByte", "x"},
                      // Zero bytes and line ends are bytes like any other; a
                      // size beyond one page crosses a page boundary.
                      MappedCase{"Binary", std::string("a\0b\r\n\xff", 6)},
                      MappedCase{"BeyondOnePage", std::string(10000, 'k') + "end"}),
    [](const ::testing::TestParamInfo<MappedCase>& tested) { return tested.param.name; });

TEST(MapFile, AMissingFileIsNotFound) {
  testing::TempDir dir;
  MappedFile mapped{"stale", 5};
  EXPECT_EQ(MapFile(dir.File("missing.txt"), mapped), kErrorFileNotFound);
  EXPECT_EQ(mapped.bytes, nullptr);
  EXPECT_EQ(mapped.size, 0u);
}

}  // namespace
}  // namespace pathmend::platform
