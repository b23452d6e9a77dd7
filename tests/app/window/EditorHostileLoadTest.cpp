// Hostile files opened in the window over a document being edited. Each either loads, with every
// frame as the reader decodes it (blank where an image is invalid), or fails with the editor's
// own error naming the file and leaves the open document exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <optional>
#include <string>
#include <vector>

#include "shp/Errors.h"
#include "shp/SHP_TS.h"
#include "tests/app/support/EditorWindow.h"

namespace {

using TBytes = std::vector<uint8_t>;

// None stands for a load that returned normally; each other value stands for one exception type
// caught in FailureOf.
enum class TFailure { None, Io, Format, Range, Memory };

// A window with a document being edited: second frame on screen, zoomed in, a pixel painted.
void OpenAndEdit(TEditorWindow& w) {
  TShpFixture sprite(5, 4);
  sprite.AddRaw(0, 0, {{40, 41, 42}, {43, 44, 45}});
  sprite.AddRunLengthPixels(1, 1, {{50, 0, 51}});
  w.Load("open.shp", sprite);
  w->btnNextFrameClick();
  w->btnZoomInClick();
  // The pixel is painted last because frame and zoom steps empty the undo journal. Painted
  // earlier, it would leave the document with no undo entry when the hostile load begins.
  w->PutPixel(2, 2, 77);
  ASSERT_TRUE(w->Modified);
}

// Leaves `message` untouched when the load succeeds. An exception of a type not listed here
// escapes and fails the running test.
std::optional<TFailure> FailureOf(TEditorWindow& w, const std::string& path, std::string& message) {
  try {
    w.Load(path);
  } catch (const EInOutError& e) {
    message = e.what();
    return TFailure::Io;
  } catch (const EFormatError& e) {
    message = e.what();
    return TFailure::Format;
  } catch (const ERangeError& e) {
    message = e.what();
    return TFailure::Range;
  } catch (const EOutOfMemoryGuard& e) {
    message = e.what();
    return TFailure::Memory;
  }
  return std::nullopt;
}

// Opens path over an edited document and checks the outcome against `expected`.
void ExpectOpened(const std::string& path, TFailure expected) {
  // Each call gets its own window, so one case cannot influence the next.
  TEditorWindow w;
  w.Show();
  OpenAndEdit(w);
  const TDocumentSnapshot before(w.Editor);
  std::string message;
  const std::optional<TFailure> failure = FailureOf(w, path, message);
  // Mapping "no failure" to None lets one comparison cover both outcomes, and a wrong outcome
  // stops here before the detailed checks.
  ASSERT_EQ(failure.value_or(TFailure::None), expected) << message;

  if (failure) {
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_TRUE(TDocumentSnapshot(w.Editor) == before) << "a failed load changed the document";
    return;
  }
  // A second, separate read of the same file supplies the expected frames, so the cases need not
  // spell out any pixels.
  TSHP_TS reader;
  reader.LoadFromFile(path);
  ASSERT_EQ(w->FrameCount, reader.ImageCount());
  ASSERT_EQ(w->Frames.size(), static_cast<std::size_t>(reader.ImageCount()));
  const T_SHP_Canvas blank(reader.Width(), reader.Height());
  for (int i = 0; i < w->FrameCount; ++i) {
    const T_SHP_Canvas& expected = reader.IsValid(i) ? reader.Image(i) : blank;
    ASSERT_EQ(*w->Frames[i], expected) << "frame " << i;
  }
  EXPECT_FALSE(w->Modified);
  // The edited document stood on frame 1 with a journalled pixel, so frame 0 and an empty journal
  // show that the load reset both.
  EXPECT_EQ(w->CurrentFrame, 0);
  EXPECT_EQ(w->ActiveCanvas, w->Frames.empty() ? nullptr : w->Frames[0].get());
  EXPECT_TRUE(w->UndoList.empty());
  w.Grab();  // the new document paints
}

TEST(HostileLoad, EveryCutOfASmallSpriteLoadsOrIsRefusedAsTooShort) {
  TShpFixture sprite(6, 5);
  sprite.AddRaw(1, 1, {{1, 2}, {3, 4}});
  sprite.AddRunLength(0, 0, 4, {{5, 0, 2, 6}, {7, 7, 7, 7, 7}});
  sprite.AddRunLengthPixels(2, 3, {{0, 8, 9, 0}});
  const TBytes whole = sprite.Bytes();
  TTempDir dir;
  // The bound is inclusive, so the last pass loads the whole file.
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
    const std::string path = dir.Write("cut.shp", TBytes(whole.begin(), whole.begin() + cut));
    // Cuts of 0 to 7 bytes must be refused. From 8 bytes on the load must succeed however much
    // image data is missing, and ExpectOpened compares the result with the reader's.
    ExpectOpened(path, cut < 8 ? TFailure::Format : TFailure::None);
  }
}

TBytes Sprite(int width, int height, int numImages, const std::vector<TShpImage>& images = {}) {
  TShpFixture shp(width, height);
  for (const TShpImage& image : images) shp.Add(image);
  // Set after the images are added, so the stated count can disagree with them: Sprite(16, 16,
  // 32767) states 32767 images and holds none.
  shp.NumImages = numImages;
  return shp.Bytes();
}

TEST(HostileLoad, CraftedFilesLoadAsTheReaderDecodesThemOrChangeNothing) {
  const TShpImage pixel{.CX = 1, .CY = 1, .Data = {9}};
  const TShpImage hugeBox{.CX = 32767, .CY = 32767, .Data = {9}};
  // The line holds two data bytes but is given 0xFFFF, which makes it run off the end of the file.
  const TShpImage endlessLine{
      .CX = 8, .CY = 1, .Compression = 3, .Data = RunLengthLines({TShpLine({1, 2}, 0xFFFF)})};
  // Five pixels in a box two wide need three rows, 2 to 4, while the 4 x 4 canvas it is used with
  // ends at row 3.
  const TShpImage spillPastBottom{
      .Y = 2, .CX = 2, .CY = 1, .Compression = 3, .Data = RunLengthLines({{1, 2, 3, 4, 5}})};
  struct Case {
    const char* Name;
    TBytes Bytes;
    TFailure Expected;
  };
  // Size and count matter together: 32767 frames of 16 x 16 come to about 8.4 million pixels and
  // load, while 32767 frames of 32767 x 32767 come to about 35 trillion and must raise the memory
  // error. A height of -1 is refused with four columns but accepted with none.
  const Case cases[] = {
      {"count -32768", Sprite(8, 8, -32768), TFailure::Range},
      {"count 32767 of 32767 x 32767 frames", Sprite(32767, 32767, 32767, {pixel}),
       TFailure::Memory},
      {"width -32768", Sprite(-32768, 4, 1, {pixel}), TFailure::Range},
      {"height -1", Sprite(4, -1, 1, {pixel}), TFailure::Range},
      {"no columns and height -1", Sprite(0, -1, 2, {pixel, pixel}), TFailure::None},
      {"count 32767 and nothing after the header", Sprite(16, 16, 32767), TFailure::None},
      {"box of 32767 x 32767 in a 4 x 4 canvas", Sprite(4, 4, 1, {hugeBox, pixel}), TFailure::None},
      {"offset at the top of the 32-bit range",
       Sprite(4, 4, 2, {{.CX = 1, .CY = 1, .Offset = 0x7FFFFFFF, .Data = {9}}, pixel}),
       TFailure::None},
      {"offset at the bottom of the 32-bit range",
       Sprite(4, 4, 2, {{.CX = 1, .CY = 1, .Offset = 0x80000000, .Data = {9}}, pixel}),
       TFailure::None},
      {"run-length line running off the end", Sprite(8, 8, 2, {pixel, endlessLine}),
       TFailure::None},
      {"spilled row past the last canvas row", Sprite(4, 4, 2, {pixel, spillPastBottom}),
       TFailure::None},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectOpened(dir.Write("hostile.shp", c.Bytes), c.Expected);
  }
}

TEST(HostileLoad, NoSpriteFileAtAllChangesNothing) {
  TTempDir dir;
  const std::string pipe = dir.File("pipe.shp");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // With no writer, a plain blocking open of the pipe would wait forever, and /dev/zero never
  // reaches an end, so these paths also check that the load returns at all.
  const std::string paths[] = {dir.File("missing.shp"), dir.Path().string(), pipe, "/dev/zero"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ExpectOpened(path, TFailure::Io);
  }
}

}  // namespace
