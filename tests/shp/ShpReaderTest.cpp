// Loading whole files: the main paths, the whole-file failures and their messages, and the guard
// against files that claim more frames than memory can hold.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "shp/Errors.h"
#include "shp/SHP_TS.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Loads complete sprite files into a TSHP_TS, from bytes or from disk, and checks what the reader
// reports afterwards. Load serves the tests that stay in memory and names the file "test.shp",
// which the memory guard test later looks for in the message. Failures go through Raises, which
// checks the exception type and hands back its text. Several tests use one reader for two loads,
// because a load has to replace or clear what the one before it left behind.
void Load(TSHP_TS& reader, const TShpFixture& shp) {
  reader.LoadFromBytes(shp.Bytes(), "test.shp");
}

// In image 1 the codes 7, 0, 2, 8 give the row 7 0 0 8, and 0, 1, 9, 9, 9 gives 0 9 9 9; the empty
// line between them still takes up a row. Image 3 ends at column 10 + 2 = 12 and row 5 + 1 = 6,
// the exact canvas size.
TEST(ShpReader, DecodesRawAndRunLengthImagesOfOneFile) {
  TShpFixture shp(12, 6);
  shp.AddRaw(2, 3, {{1, 2, 3}, {4, 5, 6}});
  shp.AddRunLength(1, 0, 5, {{7, 0, 2, 8}, {}, {0, 1, 9, 9, 9}});
  shp.Add({.X = 0, .Y = 0, .CX = 0, .CY = 4});  // nothing to show: invalid
  shp.AddRaw(10, 5, {{200, 201}});              // bottom-right corner, exactly inside

  TSHP_TS reader;
  Load(reader, shp);

  ASSERT_EQ(reader.ImageCount(), 4);
  EXPECT_EQ(reader.Width(), 12);
  EXPECT_EQ(reader.Height(), 6);
  EXPECT_FALSE(reader.IsCompressed(0));
  EXPECT_TRUE(reader.IsCompressed(1));
  for (int i : {0, 1, 3}) EXPECT_TRUE(reader.IsValid(i)) << i;
  EXPECT_FALSE(reader.IsValid(2));
  EXPECT_TRUE(reader.HasImageHeader(2));
  EXPECT_THROW(reader.Image(2), ERangeError);  // an invalid image has no canvas to hand out

  const T_SHP_Canvas raw = CanvasWithBox(12, 6, 2, 3, {{1, 2, 3}, {4, 5, 6}});
  const T_SHP_Canvas runLength = CanvasWithBox(12, 6, 1, 0, {{7, 0, 0, 8}, {}, {0, 9, 9, 9}});
  const T_SHP_Canvas corner = CanvasWithBox(12, 6, 10, 5, {{200, 201}});
  EXPECT_EQ(reader.Image(0), raw) << CanvasText(reader.Image(0));
  EXPECT_EQ(reader.Image(1), runLength) << CanvasText(reader.Image(1));
  EXPECT_EQ(reader.Image(3), corner) << CanvasText(reader.Image(3));
  EXPECT_EQ(reader.ImageHeaderOf(1).CX(), 5);
  EXPECT_EQ(reader.ImageHeaderOf(3).Offset(), shp.DataOffsetOf(3));
}

// A negative height makes an image invalid, but with no images the load succeeds and the size is
// reported as stored.
TEST(ShpReader, FileWithoutImagesStillReportsItsCanvasSize) {
  TShpFixture shp(320, -2);
  TSHP_TS reader;
  Load(reader, shp);
  EXPECT_EQ(reader.ImageCount(), 0);
  EXPECT_EQ(reader.Width(), 320);
  EXPECT_EQ(reader.Height(), -2);  // sign-extended, not 65534
}

TEST(ShpReader, ReadsAFileFromDiskAndALaterLoadReplacesEverything) {
  TTempDir dir;
  TShpFixture first(4, 4);
  first.AddRaw(0, 0, {{1, 1}, {1, 1}});
  first.AddRaw(1, 1, {{2}});
  // Smaller than the first file in canvas size and image count, so anything left over from the
  // first load would show.
  TShpFixture second(3, 2);
  second.AddRunLength(0, 1, 3, {{5, 5, 5}});

  TSHP_TS reader;
  reader.LoadFromFile(first.WriteTo(dir.File("first.shp")));
  ASSERT_EQ(reader.ImageCount(), 2);
  EXPECT_EQ(reader.Image(1), CanvasWithBox(4, 4, 1, 1, {{2}}));

  reader.LoadFromFile(second.WriteTo(dir.File("second.shp")));
  ASSERT_EQ(reader.ImageCount(), 1);
  EXPECT_EQ(reader.Width(), 3);
  EXPECT_EQ(reader.Image(0), CanvasWithBox(3, 2, 0, 1, {{5, 5, 5}}));
  EXPECT_FALSE(reader.IsValid(1));  // the first file's second image is gone
}

// Every whole-file failure names the file and leaves the reader without images.
struct TFileFailure {
  const char* Name;
  // Gets the folder as a parameter because each case runs in a new one, and returns the path that
  // the message must contain.
  std::function<std::string(const TTempDir&)> MakePath;
  // "io" stands for EInOutError and "format" for EFormatError; any other text is checked as
  // ERangeError.
  const char* ErrorKind;
  const char* Reason;  // a piece of the message a user reads
};

// Answers true only for E or a class derived from it. Another exception is swallowed and gives
// false, as does no exception at all, and in both cases message stays as it was.
template <class E>
bool Raises(const std::function<void()>& action, std::string& message) {
  try {
    action();
  } catch (const E& e) {
    message = e.what();
    return true;
  } catch (...) {
    return false;
  }
  return false;
}

TEST(ShpReader, WholeFileFailuresRaiseClearErrorsNamingTheFile) {
  // Returns a maker that holds its own copy of the content, so the temporary list may be gone by
  // the time the case runs.
  const auto bytes = [](std::vector<uint8_t> content) {
    return [content](const TTempDir& dir) { return dir.Write("sprite.shp", content); };
  };
  TShpFixture negative(8, 8);
  negative.AddRaw(0, 0, {{1}});
  negative.NumImages = -1;

  const TFileFailure cases[] = {
      {"missing file", [](const TTempDir& dir) { return dir.File("absent.shp"); }, "io",
       "No such file"},
      {"a folder", [](const TTempDir& dir) { return dir.Path().string(); }, "io", "directory"},
      {"below a plain file",
       [](const TTempDir& dir) { return dir.WriteText("plain", "x") + "/sprite.shp"; }, "io",
       "Not a directory"},
      {"named pipe",
       [](const TTempDir& dir) {
         const std::string path = dir.File("pipe.shp");
         // Opening a pipe for reading normally waits for a writer, and none ever comes here, so
         // the reader has to look at the kind of file before it opens it in that way.
         mkfifo(path.c_str(), 0600);
         return path;
       },
       "io", "not a regular file"},
      {"empty file", bytes({}), "format", "0 bytes"},
      {"seven bytes", bytes({0, 0, 8, 0, 8, 0, 1}), "format", "7 bytes"},
      {"negative image count", bytes(negative.Bytes()), "range", "-1 images"},
  };
  for (const TFileFailure& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    const std::string path = c.MakePath(dir);
    TSHP_TS reader;
    const auto load = [&] { reader.LoadFromFile(path); };
    std::string message;
    const std::string kind = c.ErrorKind;
    // The exception type is a template argument and must be known at compile time, so the text in
    // the table can only choose between written-out calls.
    if (kind == "io") {
      ASSERT_TRUE(Raises<EInOutError>(load, message));
    } else if (kind == "format") {
      ASSERT_TRUE(Raises<EFormatError>(load, message));
    } else {
      ASSERT_TRUE(Raises<ERangeError>(load, message));
    }
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
    EXPECT_EQ(reader.ImageCount(), 0);
  }
}

TEST(ShpReader, AFailedLoadLeavesNoImagesOfAnEarlierOne) {
  TShpFixture good(4, 4);
  good.AddRaw(0, 0, {{1}});
  TSHP_TS reader;
  Load(reader, good);
  ASSERT_EQ(reader.ImageCount(), 1);

  // Three bytes are fewer than the 8 of the file header.
  EXPECT_THROW(reader.LoadFromBytes({1, 2, 3}, "short.shp"), EFormatError);
  EXPECT_EQ(reader.ImageCount(), 0);
  // Index 0 existed before the failed load. Asking about it now answers false instead of throwing.
  EXPECT_FALSE(reader.IsValid(0));
  EXPECT_FALSE(reader.HasImageHeader(0));
}

// On Linux ru_maxrss is in KiB and is the highest value so far, so memory that was touched and
// freed again still shows in a later reading.
long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ShpReader, RefusesAFileWhoseFramesCouldNeverFitInMemory) {
  // A few dozen bytes claiming 32767 frames of 32767 x 32767 pixels; its first image is even a
  // valid one, so a reader without the check would start making 1 GiB canvases.
  TShpFixture shp(32767, 32767);
  shp.AddRaw(0, 0, {{1}});
  // Raises the count in the header alone; the file keeps its single small image.
  shp.NumImages = 32767;

  const long before = PeakResidentKiB();
  TSHP_TS reader;
  std::string message;
  ASSERT_TRUE(Raises<EOutOfMemoryGuard>([&] { Load(reader, shp); }, message));
  // The limit is 64 MiB, while a single canvas of 32767 x 32767 one-byte pixels would take about
  // 1024 MiB.
  EXPECT_LT(PeakResidentKiB() - before, 64 * 1024) << "a large allocation was made";

  EXPECT_NE(message.find("\"test.shp\""), std::string::npos) << message;
  EXPECT_NE(message.find("32767 frames"), std::string::npos) << message;
  EXPECT_NE(message.find("32767 x 32767"), std::string::npos) << message;
  EXPECT_NE(message.find("MiB"), std::string::npos) << message;
  EXPECT_EQ(reader.ImageCount(), 0);
}

}  // namespace
