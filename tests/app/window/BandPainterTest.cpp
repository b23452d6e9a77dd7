// The frame view's cells drawn a band at a time must be exactly what one image of the whole range
// shows, wherever the bands fall.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "app/window/BandPainter.h"

namespace {

struct TBandCase {
  const char* Name;
  int Width, Height;  // the canvas
  TRect Cells;
  int Zoom;
  bool Shadow;
};
void PrintTo(const TBandCase& c, std::ostream* os) { *os << c.Name; }

class BandPainterTable : public ::testing::TestWithParam<TBandCase> {};

TEST_P(BandPainterTable, DrawsWhatOneImageOfTheRangeShows) {
  const TBandCase& c = GetParam();
  T_SHP_Canvas canvas(c.Width, c.Height);
  T_SHP_Canvas backdrop(c.Width, c.Height);
  for (int x = 0; x < c.Width; ++x)
    for (int y = 0; y < c.Height; ++y) {
      canvas[x][y] = static_cast<uint8_t>((x * 7 + y * 13) % 5 == 0 ? 0 : (x + 3 * y) & 0xFF);
      backdrop[x][y] = static_cast<uint8_t>(x ^ y);
    }
  TScreenTable colours{}, greys{};
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | static_cast<TScreenPixel>(i * 0x010203);
    greys[i] = 0xFF000000u | static_cast<TScreenPixel>(i * 0x010101);
  }
  TRenderSource source;
  source.Canvas = &canvas;
  source.Colours = &colours;
  if (c.Shadow) {
    source.Backdrop = &backdrop;
    source.BackdropGreys = &greys;
  }
  const int viewWidth = c.Cells.Right * c.Zoom;
  const int viewHeight = c.Cells.Bottom * c.Zoom;

  QImage expected(viewWidth, viewHeight, QImage::Format_RGB32);
  expected.fill(Qt::black);
  RenderCells(source, c.Cells, c.Zoom,
              reinterpret_cast<TScreenPixel*>(expected.scanLine(c.Cells.Top * c.Zoom)) +
                  c.Cells.Left * c.Zoom,
              expected.bytesPerLine() / static_cast<int>(sizeof(TScreenPixel)));

  QImage drawn(viewWidth, viewHeight, QImage::Format_RGB32);
  drawn.fill(Qt::black);
  TBandPainter painter;
  // Twice with the same painter: the image it keeps from the first paint serves the second.
  for (int paint = 0; paint < 2; ++paint) {
    QPainter onto(&drawn);
    ASSERT_TRUE(painter.Draw(onto, source, c.Cells, c.Zoom));
    onto.end();
    ASSERT_EQ(drawn, expected) << "paint " << paint;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, BandPainterTable,
    ::testing::Values(
        // Many bands of 64 rows and a short last one.
        TBandCase{"TallAtOneToOne", 300, 500, {0, 0, 300, 500}, 1, false},
        // A part of the frame, as a partial repaint asks for, away from the origin.
        TBandCase{"PartAwayFromTheOrigin", 300, 500, {17, 70, 251, 322}, 1, false},
        // Wide cell rows at a large zoom: a few rows per band.
        TBandCase{"WideAtEightToOne", 600, 90, {0, 0, 600, 90}, 8, false},
        // Cell rows wider than a band may be: one row per band.
        TBandCase{"OneRowPerBand", 4000, 6, {0, 0, 4000, 6}, 5, false},
        TBandCase{"ShadowFrame", 120, 200, {3, 5, 120, 200}, 2, true}),
    [](const ::testing::TestParamInfo<TBandCase>& info) { return std::string(info.param.Name); });

}  // namespace
