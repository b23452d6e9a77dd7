// Files far longer than their headers can address: the reader reads only as far as the images
// reach. The long files are sparse (ftruncate), and the loads run in a forked child whose address
// space is limited, so a reader that took in the whole file fails there instead of taking long.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "document/SpriteFile.h"
#include "shp/SHP_TS.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr off_t kThreeGigabytes = off_t{3} << 30;
constexpr rlim_t kRoomAboveNow = rlim_t{256} << 20;

// The bytes of a sprite at the start of a file `length` bytes long, the rest a hole.
[[maybe_unused]] std::string WriteSparse(const TTempDir& folder, const std::string& name,
                                         const std::vector<uint8_t>& sprite, off_t length) {
  const std::string path = folder.Write(name, sprite);
  if (truncate(path.c_str(), length) != 0) return {};
  return path;
}

// The address space this process holds now.
rlim_t MappedBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0)
      return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
  return 0;
}

// Runs `load` in a child that may map at most kRoomAboveNow more bytes than this process holds,
// and answers what it reported ("ok ..." when it returned).
template <typename TLoad>
std::string LoadInLimitedChild(TLoad&& load) {
  const rlim_t limit = MappedBytes() + kRoomAboveNow;
  const TChildOutcome outcome = RunInChild([&](int report) {
    rlimit tight{limit, limit};
    if (setrlimit(RLIMIT_AS, &tight) != 0) {
      WriteReport(report, "no limit");
      _exit(1);
    }
    try {
      WriteReport(report, "ok " + load());
    } catch (const std::exception& failure) {
      WriteReport(report, failure.what());
    }
    _exit(0);
  });
  return outcome.Said;
}

TShpFixture SmallSprite() {
  TShpFixture shp(6, 4);
  shp.AddRaw(1, 1, {{2, 3}, {4, 5}});
  shp.AddRunLengthPixels(0, 0, {{0, 9, 9}, {7, 0, 0}});
  return shp;
}

TEST(ShpLongFile, OnlyWhatTheHeadersAddressIsRead) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves its memory up front; a limit cannot bite";
#else
  TTempDir folder;
  TShpFixture none(640, 480);
  const std::string empty = WriteSparse(folder, "none.shp", none.Bytes(), kThreeGigabytes);
  const std::string small =
      WriteSparse(folder, "small.shp", SmallSprite().Bytes(), kThreeGigabytes);
  ASSERT_FALSE(empty.empty());
  ASSERT_FALSE(small.empty());

  EXPECT_EQ(LoadInLimitedChild([&] {
              const TSprite sprite = LoadSprite(empty);
              return std::to_string(sprite.FrameCount());
            }),
            "ok 0");
  const TSprite expected = LoadSprite(SmallSprite().Bytes(), "small.shp");
  EXPECT_EQ(LoadInLimitedChild([&] {
              const TSprite sprite = LoadSprite(small);
              bool same = sprite.FrameCount() == expected.FrameCount();
              for (int i = 0; same && i < sprite.FrameCount(); ++i)
                same = *sprite.Frames[i] == *expected.Frames[i];
              return std::string(same ? "same" : "different");
            }),
            "ok same");
#endif
}

// shp-tool info describes such a file from its first bytes as well: the tool runs with an address
// space far smaller than the file.
TEST(ShpLongFile, InfoDescribesALongFileFromItsHeaders) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves its memory up front; a limit cannot bite";
#else
  TTempDir folder;
  const std::string file =
      WriteSparse(folder, "long.shp", TShpFixture(640, 480).Bytes(), kThreeGigabytes);
  ASSERT_FALSE(file.empty());
  const TChildOutcome outcome = RunInChild([&](int report) {
    rlimit tight{kRoomAboveNow, kRoomAboveNow};
    if (setrlimit(RLIMIT_AS, &tight) != 0 || dup2(report, 1) < 0 || dup2(report, 2) < 0) _exit(1);
    execl(SHP_TOOL_PATH, SHP_TOOL_PATH, "info", file.c_str(), static_cast<char*>(nullptr));
    _exit(126);
  });
  EXPECT_TRUE(WIFEXITED(outcome.Status) && WEXITSTATUS(outcome.Status) == 0) << outcome.Said;
  EXPECT_EQ(outcome.Said, file +
                              ": SHP (TS) sprite of 640 x 480 pixels, 0 images (0 valid, 0 "
                              "invalid; 0 run-length, 0 raw)\n");
#endif
}

// Reading less must never change what decodes: the furthest byte an image can reach is read,
// among them the count byte a run-length line may read one past its length, and the file's
// images decode exactly as they do from all its bytes.
TEST(ShpLongFile, ImagesReachingToTheirLastByteDecodeAsFromTheWholeFile) {
  TTempDir folder;
  // One line of the longest length: 65532 literals, then a zero code whose count lies past the
  // line's length. The literals fill two rows of the box and spill into the third.
  std::vector<uint8_t> codes(65532, 4);
  codes.push_back(0);
  codes.push_back(9);
  TShpFixture longest(32767, 3);
  longest.AddRunLength(0, 0, 32767, {TShpLine(codes, 0xFFFF)});
  TShpFixture raw = SmallSprite();
  for (TShpFixture* shp : {&longest, &raw}) shp->Tail.assign(300, 8);

  for (const TShpFixture* shp : {&longest, &raw}) {
    const std::vector<uint8_t> bytes = shp->Bytes();
    TSHP_TS whole, read;
    whole.LoadFromBytes(bytes, "whole.shp");
    read.LoadFromFile(folder.Write("read.shp", bytes));
    ASSERT_EQ(read.ImageCount(), whole.ImageCount());
    for (int i = 0; i < whole.ImageCount(); ++i) {
      ASSERT_TRUE(whole.IsValid(i)) << i;
      ASSERT_TRUE(read.IsValid(i)) << i;
      EXPECT_EQ(read.Image(i), whole.Image(i)) << i;
    }
  }
}

}  // namespace
