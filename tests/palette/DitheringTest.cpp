// Floyd-Steinberg dithering through the colour matcher: flat colours stay flat, shading keeps its
// tone on average, rows alternate direction, and transparent pixels neither take nor give error.
#include <gtest/gtest.h>

#include <cmath>

#include "palette/Dithering.h"

namespace {

using TPixels = std::vector<std::vector<uint8_t>>;  // rows of red, green, blue, alpha

std::vector<std::vector<TPaletteIndex>> Dither(TColourMatcher& matcher, const TPixels& rows) {
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size() / 4);
  TDitherer ditherer(matcher, width);
  std::vector<std::vector<TPaletteIndex>> indices;
  for (const std::vector<uint8_t>& row : rows) {
    indices.emplace_back(static_cast<std::size_t>(width));
    ditherer.MapRow(row.data(), indices.back().data());
  }
  return indices;
}

TPixels Flat(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  std::vector<uint8_t> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), {red, green, blue, 255});
  return TPixels(static_cast<std::size_t>(height), row);
}

void SetPixel(TPixels& rows, int x, int y, std::array<uint8_t, 4> rgba) {
  std::copy(rgba.begin(), rgba.end(), rows[y].begin() + 4 * x);
}

// Black and white, the rest of the ordinary indices black too: every dithering choice is
// between index 2 (black) and index 3 (white).
std::array<TColor, kPaletteSize> BlackAndWhite() {
  std::array<TColor, kPaletteSize> colours{};
  colours[3] = RGBColour(255, 255, 255);
  return colours;
}

// Twelve greys evenly spaced; every other index an unrelated green.
std::array<TColor, kPaletteSize> Greys() {
  std::array<TColor, kPaletteSize> colours;
  colours.fill(RGBColour(0, 200, 0));
  for (int i = 0; i < 12; ++i) {
    const auto v = static_cast<uint8_t>(255 * i / 11);
    colours[static_cast<std::size_t>(40 + i)] = RGBColour(v, v, v);
  }
  return colours;
}

TEST(Dithering, AFlatPaletteColourStaysThatColour) {
  const std::array<TColor, kPaletteSize> colours = Greys();
  TColourMatcher matcher(colours, {.Dither = true});
  TPixels rows = Flat(9, 5, RedOf(colours[45]), GreenOf(colours[45]), BlueOf(colours[45]));
  SetPixel(rows, 4, 2, {0, 0, 0, 0});
  const auto indices = Dither(matcher, rows);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(indices[y][x], x == 4 && y == 2 ? 0 : 45) << x << ", " << y;
}

// A grey ramp between the palette's greys: each band of columns keeps its lightness on average
// when dithered, where the nearest grey alone misses it by up to half a step.
TEST(Dithering, AGradientKeepsItsMeanLightness) {
  const std::array<TColor, kPaletteSize> colours = Greys();
  constexpr int kWidth = 128, kHeight = 64, kBand = 8;
  TPixels rows(kHeight);
  for (auto& row : rows)
    for (int x = 0; x < kWidth; ++x) {
      const auto v = static_cast<uint8_t>(40 + x);
      row.insert(row.end(), {v, v, v, 255});
    }
  TColourMatcher dithered(colours, {.Dither = true});
  TColourMatcher plain(colours);
  const auto indices = Dither(dithered, rows);
  double worstDithered = 0, worstPlain = 0;
  for (int band = 0; band < kWidth / kBand; ++band) {
    double truth = 0, got = 0, nearest = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = band * kBand; x < (band + 1) * kBand; ++x) {
        const auto v = static_cast<uint8_t>(40 + x);
        truth += Din99Of(v, v, v).L;
        got += dithered.LabOf(indices[y][x]).L;
        nearest += plain.LabOf(plain.IndexOf(v, v, v, 255)).L;
      }
    const double pixels = kBand * kHeight;
    worstDithered = std::max(worstDithered, std::abs(got - truth) / pixels);
    worstPlain = std::max(worstPlain, std::abs(nearest - truth) / pixels);
  }
  EXPECT_LT(worstDithered, 0.4);  // of a lightness scale of 100
  EXPECT_GT(worstPlain, 2.0);     // the test shows something only if the nearest grey misses
}

// A grey of lightness 42 (of 100) between black and white: the first pixel of a row takes black and
// hands on enough error for the second to take white. A row dithered right to left shows the
// pattern mirrored. Rows 1 and 2 are transparent, so row 3 starts afresh.
TEST(Dithering, RowsAlternateDirection) {
  TColourMatcher matcher(BlackAndWhite(), {.Dither = true});
  TPixels rows = Flat(2, 4, 90, 90, 90);
  for (int x = 0; x < 2; ++x) {
    SetPixel(rows, x, 1, {90, 90, 90, 0});
    SetPixel(rows, x, 2, {90, 90, 90, 0});
  }
  const auto indices = Dither(matcher, rows);
  EXPECT_EQ(indices[0], (std::vector<TPaletteIndex>{2, 3})) << "left to right";
  EXPECT_EQ(indices[3], (std::vector<TPaletteIndex>{3, 2})) << "right to left";
}

// The pixels on either side of a transparent column are dithered as if the other side were not
// there, and the colour a transparent pixel happens to hold (alpha 0, or any alpha below 128)
// changes nothing.
TEST(Dithering, TransparentPixelsNeitherTakeNorGiveError) {
  const std::array<TColor, kPaletteSize> colours = Greys();
  constexpr int kWidth = 11, kHeight = 8, kColumn = 5;
  const auto withColumn = [&](std::array<uint8_t, 4> column, bool leftGone, bool rightGone) {
    TPixels rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const auto v = static_cast<uint8_t>(60 + 13 * x + 7 * y);
        const bool gone = (x < kColumn && leftGone) || (x > kColumn && rightGone);
        const std::array<uint8_t, 4> pixel =
            x == kColumn ? column : std::array<uint8_t, 4>{v, v, v, uint8_t(gone ? 0 : 255)};
        rows[y].insert(rows[y].end(), pixel.begin(), pixel.end());
      }
    TColourMatcher matcher(colours, {.Dither = true});
    return Dither(matcher, rows);
  };
  const auto both = withColumn({0, 0, 0, 0}, false, false);
  const auto leftOnly = withColumn({0, 0, 0, 0}, false, true);
  const auto rightOnly = withColumn({0, 0, 0, 0}, true, false);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (x < kColumn) {
        EXPECT_EQ(both[y][x], leftOnly[y][x]) << x << ", " << y;
      } else if (x > kColumn) {
        EXPECT_EQ(both[y][x], rightOnly[y][x]) << x << ", " << y;
      }
    }
  EXPECT_EQ(withColumn({255, 255, 255, 127}, false, false), both);
  EXPECT_EQ(withColumn({90, 20, 200, 0}, false, false), both);
}

}  // namespace
