/*
 * Checks ContentBounds against hand-worked boxes, against limits smaller and larger than the
 * canvas, and against FullScan on 400 random frames. Right and bottom lie one past the last pixel
 * in both the expected boxes and FullScan's result, so the two can be compared directly. Frames
 * without content expect an empty rectangle.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "shp/ContentBounds.h"

namespace {

// The plain answer: visit every pixel.
TRect FullScan(const T_SHP_Canvas& canvas) {
  // These starting values lie beyond what a pixel can give, so the first hit replaces all four.
  // With no hit they are discarded, because found stays false.
  int left = canvas.Width() + 1, top = canvas.Height() + 1, right = -1, bottom = -1;
  bool found = false;
  for (int x = 0; x < canvas.Width(); ++x)
    for (int y = 0; y < canvas.Height(); ++y)
      if (canvas[x][y] != 0) {
        left = std::min(left, x);
        top = std::min(top, y);
        // One past the pixel: a lone pixel at (5, 7) gives right 6 and bottom 8.
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
        found = true;
      }
  return found ? TRect{left, top, right, bottom} : TRect{};
}

struct TPixel {
  int X, Y;
  uint8_t Index;
};

struct TBoundsCase {
  const char* Name;
  int Width, Height;
  std::vector<TPixel> Pixels;
  TRect Expected;
};

}  // namespace

TEST(WriterContentBounds, CropsToTheSmallestBoxHoldingEveryNonZeroPixel) {
  const std::vector<TBoundsCase> cases = {
      {"no content", 20, 20, {}, {0, 0, 0, 0}},
      {"single pixel", 20, 20, {{5, 7, 9}}, {5, 7, 6, 8}},
      {"span with holes", 20, 20, {{3, 2, 4}, {10, 4, 4}, {6, 3, 200}}, {3, 2, 11, 5}},
      {"shadow index counts", 20, 20, {{4, 4, 1}, {8, 9, 1}}, {4, 4, 9, 10}},
      {"remap index counts", 20, 20, {{0, 19, 16}}, {0, 19, 1, 20}},
      {"opposite corners", 20, 20, {{0, 0, 5}, {19, 19, 5}}, {0, 0, 20, 20}},
      {"other corners", 20, 20, {{19, 0, 5}, {0, 19, 5}}, {0, 0, 20, 20}},
      // Top and bottom come from different columns than left and right.
      {"diamond", 20, 20, {{2, 10, 3}, {9, 1, 3}, {9, 17, 3}, {15, 10, 3}}, {2, 1, 16, 18}},
      {"one column canvas", 1, 30, {{0, 13, 2}}, {0, 13, 1, 14}},
      {"one row canvas", 30, 1, {{29, 0, 2}}, {29, 0, 30, 1}},
      // Within the last machine word of a column, and just before it.
      {"word edges", 3, 17, {{1, 8, 1}, {1, 16, 1}}, {1, 8, 2, 17}},
      {"empty canvas", 0, 0, {}, {0, 0, 0, 0}},
  };
  for (const TBoundsCase& c : cases) {
    T_SHP_Canvas canvas(c.Width, c.Height);
    for (const TPixel& p : c.Pixels) canvas[p.X][p.Y] = p.Index;
    EXPECT_EQ(ContentBounds(canvas, c.Width, c.Height), c.Expected) << c.Name;
  }
}

TEST(WriterContentBounds, LooksOnlyInsideBothTheDocumentSizeAndTheCanvas) {
  T_SHP_Canvas canvas(10, 10);
  canvas[8][8] = 3;
  canvas[2][2] = 3;
  // The 5 x 5 limit hides the pixel at (8, 8); 40 x 40 is cut back to the 10 x 10 canvas, where
  // that pixel pushes right and bottom to 9.
  EXPECT_EQ(ContentBounds(canvas, 5, 5), (TRect{2, 2, 3, 3}));
  EXPECT_EQ(ContentBounds(canvas, 40, 40), (TRect{2, 2, 9, 9}));
  EXPECT_EQ(ContentBounds(canvas, -1, 10), TRect{});
  EXPECT_EQ(ContentBounds(canvas, 10, 0), TRect{});
}

// The edge-shrinking search must agree with visiting every pixel, whatever the frame holds.
TEST(WriterContentBounds, AgreesWithTheFullScanOnRandomFrames) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    const int width = 1 + static_cast<int>(random() % 40);
    const int height = 1 + static_cast<int>(random() % 40);
    T_SHP_Canvas canvas(width, height);
    // From empty frames through a few scattered pixels to dense ones.
    const int pixels =
        static_cast<int>(random() % 6 == 0 ? 0 : random() % (width * height / 3 + 2));
    // The count is only an upper limit on content, since positions can repeat and an index can be
    // drawn as 0. The + 2 keeps the divisor above zero on tiny canvases.
    for (int i = 0; i < pixels; ++i)
      canvas[random() % width][random() % height] = static_cast<uint8_t>(random() % 256);
    EXPECT_EQ(ContentBounds(canvas, width, height), FullScan(canvas))
        << "round " << round << ", " << width << " x " << height;
  }
}
