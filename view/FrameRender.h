#pragma once
// Turning a frame's palette indices into screen pixels. The frame view renders the part of the
// frame that needs painting into one 32-bit image and hands it to the window system in a single
// call: a call per cell is far too slow for big frames at zoom 1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/PaletteIndex.h"
#include "base/Rect.h"
#include "palette/Colour.h"
#include "shp/Canvas.h"

// Whether a pixel shows the grey of the paired frame's pixel at the same place instead of its own
// colour: only a transparent pixel of a shadow frame does. Shadow pixels and every other index
// show their own colour. The frame view's painting and the editor's display colour both decide
// by this rule.
constexpr bool ShowsBackdrop(bool shadowFrame, TPaletteIndex index) {
  return shadowFrame && index == kTransparentIndex;
}

// Screen pixels as the renderer writes them: 0xFFRRGGBB, the layout of a 32-bit RGB image.
using TScreenPixel = uint32_t;
using TScreenTable = std::array<TScreenPixel, kPaletteSize>;

constexpr TScreenPixel ScreenPixelOf(TColor colour) {
  return 0xFF000000u | (static_cast<TScreenPixel>(RedOf(colour)) << 16) |
         (static_cast<TScreenPixel>(GreenOf(colour)) << 8) | BlueOf(colour);
}

// The editor's colour table (TColor, red in the low byte) in screen-pixel layout.
TScreenTable ScreenTableOf(const std::array<TColor, kPaletteSize>& colours);

// The cells of a width x height frame at the given zoom that meet the clip rectangle (in zoomed
// screen pixels). A clip edge that falls on a cell boundary takes in the next cell as well; that
// cell lies outside the clip and the window system clips it away. A zoom below 1 meets no cell.
TRect CellRangeForClip(const TRect& clip, int zoom, int width, int height);

// What the renderer reads: the frame, its colours, and for a shadow frame the frame whose grey
// shows through the transparent pixels.
struct TRenderSource {
  const T_SHP_Canvas* Canvas = nullptr;
  const TScreenTable* Colours = nullptr;
  // Shadow frames only: transparent pixels (index 0) take BackdropGreys of the backdrop's pixel
  // at the same place. The backdrop must be at least as large as the canvas.
  const T_SHP_Canvas* Backdrop = nullptr;
  const TScreenTable* BackdropGreys = nullptr;
};

// Working memory of the renderer. A caller that renders often keeps one and hands it to every
// call, so that no call has to obtain and clear it anew.
struct TRenderScratch {
  std::vector<TPaletteIndex> Indices;
  std::vector<TPaletteIndex> Backdrop;
};

// Renders the cells of range, each zoom x zoom screen pixels, into dest: a row-major block of
// range.Width() * zoom by range.Height() * zoom pixels, strideInPixels apart from row to row, whose
// first pixel is the top left of cell (Left, Top). The range must lie inside the canvas.
void RenderCells(const TRenderSource& source, const TRect& range, int zoom, TScreenPixel* dest,
                 std::ptrdiff_t strideInPixels, TRenderScratch* scratch = nullptr);
