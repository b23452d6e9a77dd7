/*
 * Checks the exact bytes BuildShpBytes makes from a document. A test fills a TDocument with frames
 * and passes its View to the writer, then compares the result with literal bytes, with header
 * fields read back by ImageFields, or with ReferenceFile, a second and simpler construction of the
 * same file. The size limits are tested on PlanShpLayout, which takes boxes instead of pixels, so
 * files of 2 GiB can be planned without making them. The last test goes through SaveShpFile and
 * looks at what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "document/SpriteFile.h"
#include "shp/Errors.h"
#include "shp/ShpLayout.h"
#include "shp/ShpWriter.h"
#include "tests/support/TempDir.h"

namespace {

// A document whose frames the test owns.
struct TDocument {
  int Width = 0;
  int Height = 0;
  // Held by pointer so that a reference from AddFrame stays valid when the vector grows.
  std::vector<std::unique_ptr<T_SHP_Canvas>> Frames;

  // Takes the canvas size from Width and Height, so both must be set before the first frame is
  // added.
  T_SHP_Canvas& AddFrame() {
    Frames.push_back(std::make_unique<T_SHP_Canvas>(Width, Height));
    return *Frames.back();
  }
  // The view holds pointers to the canvases, so the document has to outlive it.
  TShpDocumentView View() const { return WriterViewOf(Width, Height, Frames); }
};

// The file as it should come out, built the slow and obvious way: every pixel visited for the box,
// one byte at a time for the data.
std::vector<uint8_t> ReferenceFile(const TDocument& document) {
  const int n = static_cast<int>(document.Frames.size());
  // 8 bytes of file header and 24 for each frame, zeroed at the start; the compression and
  // reserved fields are never written and so stay 0.
  std::vector<uint8_t> file(8 + 24 * n, 0);
  WriteInt16(&file[2], document.Width);
  WriteInt16(&file[4], document.Height);
  WriteInt16(&file[6], n);
  std::vector<uint8_t> data;
  for (int i = 0; i < n; ++i) {
    const T_SHP_Canvas& frame = *document.Frames[i];
    // Start values that any pixel replaces: left and top lie above every coordinate, and right =
    // -1 remains only if no pixel was found.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int x = 0; x < document.Width; ++x)
      for (int y = 0; y < document.Height; ++y)
        if (frame[x][y]) {
          // right and bottom lie one past the last pixel, so the differences below are the width
          // and height: a lone pixel at column 5 gives 6 - 5 = 1.
          left = std::min(left, x), top = std::min(top, y);
          right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
        }
    // An empty frame gets a box of zeros, and the data loops below then add nothing.
    if (right < 0) left = top = right = bottom = 0;
    uint8_t* header = &file[8 + 24 * i];
    WriteInt16(header, left);
    WriteInt16(header + 2, top);
    WriteInt16(header + 4, right - left);
    WriteInt16(header + 6, bottom - top);
    // Taken before this frame's pixels are added, so it is the headers plus the data of the frames
    // before it. An empty frame therefore shares its offset with the frame that follows.
    WriteInt32(header + 20, static_cast<int64_t>(file.size() + data.size()));
    // Canvases are indexed [x][y] but the file stores rows, so y has to be the outer loop.
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) data.push_back(frame[x][y]);
  }
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// The order matters, because the tests fill the members by position: box first, offset last.
struct TImageFields {
  int X, Y, CX, CY, Offset;
  bool operator==(const TImageFields&) const = default;
};

// Does no bounds check: the file must hold the full 24 bytes of header i.
TImageFields ImageFields(const std::vector<uint8_t>& file, int i) {
  const TSHPImageHeader header{file.data() + 8 + 24 * i};
  return {header.X(), header.Y(), header.CX(), header.CY(), header.Offset()};
}

std::vector<uint8_t> Tail(const std::vector<uint8_t>& file, std::size_t from) {
  return {file.begin() + static_cast<std::ptrdiff_t>(from), file.end()};
}

}  // namespace

// The one header ends at 8 + 24 = 32, so the pixel is byte 32 and the file has 33 bytes.
TEST(WriterBytes, SinglePixelFrameIsCroppedToOneByte) {
  TDocument document{20, 20, {}};
  document.AddFrame()[5][7] = 9;
  const std::vector<uint8_t> expected = {
      0, 0, 20, 0, 20, 0, 1, 0,                           // file header
      5, 0, 7,  0, 1,  0, 1, 0,                           // X, Y, CX, CY
      0, 0, 0,  0, 0,  0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0,  // compression, reserved, offset 32
      9};
  EXPECT_EQ(BuildShpBytes(document.View()), expected);
}

// The pixels span columns 3 to 10 and rows 2 to 4, a box of 8 x 3. The 15 at column 6, row 3 lands
// at 1 * 8 + 3 = 11 in the data.
TEST(WriterBytes, BoxKeepsTheTransparentPixelsInsideIt) {
  TDocument document{20, 20, {}};
  T_SHP_Canvas& frame = document.AddFrame();
  frame[3][2] = 11, frame[10][2] = 12, frame[6][3] = 15, frame[3][4] = 13, frame[10][4] = 14;
  const std::vector<uint8_t> file = BuildShpBytes(document.View());
  EXPECT_EQ(ImageFields(file, 0), (TImageFields{3, 2, 8, 3, 32}));
  const std::vector<uint8_t> rows = {11, 0, 0, 0,  0, 0, 0, 12,  //
                                     0,  0, 0, 15, 0, 0, 0, 0,   //
                                     13, 0, 0, 0,  0, 0, 0, 14};
  EXPECT_EQ(Tail(file, 32), rows);
}

// Pixels of value 1 count for the box like other non-zero ones: columns 4 to 5 and rows 4 to 6
// give 2 x 3, with the two pixels first and last in the data.
TEST(WriterBytes, ShadowOnlyFrameIsCroppedLikeAnyOther) {
  TDocument document{12, 12, {}};
  T_SHP_Canvas& frame = document.AddFrame();
  frame[4][4] = 1, frame[5][6] = 1;
  const std::vector<uint8_t> file = BuildShpBytes(document.View());
  EXPECT_EQ(ImageFields(file, 0), (TImageFields{4, 4, 2, 3, 32}));
  EXPECT_EQ(Tail(file, 32), (std::vector<uint8_t>{1, 0, 0, 0, 0, 1}));
}

TEST(WriterBytes, FrameWithoutContentHasAZeroBoxAndNoData) {
  TDocument document{12, 9, {}};
  document.AddFrame();
  const std::vector<uint8_t> expected = {0, 0, 12, 0, 9, 0, 1, 0,  //
                                         0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0,
                                         0, 0, 0,  0, 0, 0, 0, 0, 32, 0, 0, 0};
  EXPECT_EQ(BuildShpBytes(document.View()), expected);
}

// Three headers end at 8 + 72 = 80, and each 10 x 10 box adds 100 bytes, so the data starts at 80,
// 180 and 280 and the file ends at 380.
TEST(WriterBytes, FramesFollowEachOtherWithoutGaps) {
  TDocument document{16, 16, {}};
  for (int i = 0; i < 3; ++i) {
    T_SHP_Canvas& frame = document.AddFrame();
    for (int x = 2; x < 12; ++x)
      for (int y = 3; y < 13; ++y) frame[x][y] = static_cast<uint8_t>(i + 1);
  }
  const std::vector<uint8_t> file = BuildShpBytes(document.View());
  ASSERT_EQ(file.size(), 380u);
  EXPECT_EQ(ImageFields(file, 0), (TImageFields{2, 3, 10, 10, 80}));
  EXPECT_EQ(ImageFields(file, 1), (TImageFields{2, 3, 10, 10, 180}));
  EXPECT_EQ(ImageFields(file, 2), (TImageFields{2, 3, 10, 10, 280}));
  EXPECT_EQ(file[80], 1);
  EXPECT_EQ(file[180], 2);
  EXPECT_EQ(file[379], 3);
}

// An empty frame's offset is where the next frame's data begins, or the end of the file.
TEST(WriterBytes, EmptyFramesPointAtWhereTheNextDataBegins) {
  // Four headers end at 104. The first frame's 2 x 2 box fills 104 to 107, so the empty second
  // frame and the single pixel of the third share offset 108, and the empty last frame points at
  // 109, the file size.
  TDocument document{8, 8, {}};
  T_SHP_Canvas& first = document.AddFrame();
  first[0][0] = 4, first[1][1] = 4;
  document.AddFrame();
  document.AddFrame()[7][7] = 5;
  document.AddFrame();
  const std::vector<uint8_t> file = BuildShpBytes(document.View());
  ASSERT_EQ(file.size(), 109u);
  EXPECT_EQ(ImageFields(file, 0), (TImageFields{0, 0, 2, 2, 104}));
  EXPECT_EQ(ImageFields(file, 1), (TImageFields{0, 0, 0, 0, 108}));
  EXPECT_EQ(ImageFields(file, 2), (TImageFields{7, 7, 1, 1, 108}));
  EXPECT_EQ(ImageFields(file, 3), (TImageFields{0, 0, 0, 0, 109}));
  EXPECT_EQ(file, ReferenceFile(document));
}

TEST(WriterBytes, DocumentWithoutFramesIsTheHeaderAlone) {
  EXPECT_EQ(BuildShpBytes({33, 44, {}}), (std::vector<uint8_t>{0, 0, 33, 0, 44, 0, 0, 0}));
  // A size the reader reported as negative goes back the way it came.
  EXPECT_EQ(BuildShpBytes({-1, -2, {}}),
            (std::vector<uint8_t>{0, 0, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}));
}

// Frames wide and tall enough that the data is gathered in several bands, with random content
// and empty frames between them, against the one-byte-at-a-time reference.
TEST(WriterBytes, LargeAndRandomDocumentsMatchTheReference) {
  // The fixed seed gives the same documents in each run, so a failing round can be repeated.
  std::mt19937 random(7);
  TDocument big{3000, 800, {}};
  T_SHP_Canvas& frame = big.AddFrame();
  for (int i = 0; i < 20000; ++i)
    frame[1 + random() % 2998][1 + random() % 798] = static_cast<uint8_t>(random());
  big.AddFrame();
  // The last corner of the canvas, where a search for the box that stops one column or row early
  // would miss the pixel.
  big.AddFrame()[2999][799] = 1;
  EXPECT_EQ(BuildShpBytes(big.View()), ReferenceFile(big));

  for (int round = 0; round < 50; ++round) {
    TDocument document{
        1 + static_cast<int>(random() % 30), 1 + static_cast<int>(random() % 30), {}};
    // 0 to 4 frames with 0 to 11 pixels each, so documents without frames and frames without
    // content can occur as well.
    const int frames = static_cast<int>(random() % 5);
    for (int f = 0; f < frames; ++f) {
      T_SHP_Canvas& canvas = document.AddFrame();
      for (int i = static_cast<int>(random() % 12); i > 0; --i)
        canvas[random() % document.Width][random() % document.Height] =
            static_cast<uint8_t>(random());
    }
    EXPECT_EQ(BuildShpBytes(document.View()), ReferenceFile(document)) << "round " << round;
  }
}

// What the 16-bit fields and signed 32-bit offsets cannot hold is refused, not written cut down.
TEST(WriterBytes, RefusesDocumentsTheFormatCannotHold) {
  const TRect full{0, 0, 32767, 32767};
  // 8 + 4 * 24 header bytes and 2 147 483 543 data bytes: exactly the largest offset there is.
  std::vector<TRect> largest = {full, full, {0, 0, 32767, 3}, {0, 0, 1, 32664}};
  EXPECT_EQ(PlanShpLayout(32767, 32767, largest).FileSize, 2147483647u);
  // The last box is one pixel wide, so one more row adds a single byte and takes the file from
  // 2147483647 to 2147483648.
  largest.back().Bottom += 1;
  try {
    PlanShpLayout(32767, 32767, largest);
    ADD_FAILURE() << "a file of 2^31 bytes was accepted";
  } catch (const ERangeError& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("2147483648 bytes"), std::string::npos)
        << refusal.what();
  }

  // The limits themselves are allowed: 32767 frames, width 32767 and height -32768. The three
  // calls after it go one past the frame count, the width and the lowest height.
  EXPECT_NO_THROW(PlanShpLayout(32767, -32768, std::vector<TRect>(32767)));
  EXPECT_THROW(PlanShpLayout(10, 10, std::vector<TRect>(32768)), ERangeError);
  EXPECT_THROW(PlanShpLayout(32768, 10, {}), ERangeError);
  EXPECT_THROW(PlanShpLayout(10, -32769, {}), ERangeError);
}

TEST(WriterBytes, RefusedDocumentTouchesNoFile) {
  TTempDir folder;
  const std::string existing = folder.Write("old.shp", {1, 2, 3});
  const std::string fresh = folder.File("new.shp");
  // The frames are null pointers, so the count has to be refused before any frame is looked at.
  TShpDocumentView tooMany{4, 4, std::vector<const T_SHP_Canvas*>(40000, nullptr)};
  for (const std::string& path : {existing, fresh}) {
    try {
      SaveShpFile(path, tooMany);
      ADD_FAILURE() << "saved " << path;
    } catch (const ERangeError& refusal) {
      EXPECT_NE(std::string(refusal.what()).find(path), std::string::npos) << refusal.what();
      EXPECT_NE(std::string(refusal.what()).find("40000 frames"), std::string::npos);
    }
  }
  EXPECT_EQ(TTempDir::Read(existing), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // old.shp is the single entry left, so a refused save leaves no temporary file in the folder
  // either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}
