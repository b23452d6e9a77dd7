#pragma once
// One picture of the animation preview: a frame drawn as the game composites a unit over the
// ground. The ground is a plain backdrop colour; a shadow frame beneath darkens it where it holds
// the shadow index (1); the frame on top covers it with its colours, except where it is
// transparent (0), which shows what lies beneath, and where it holds the shadow index itself,
// which darkens what lies beneath.
#include <cstddef>

#include "shp/Canvas.h"
#include "view/FrameRender.h"

// What lies beneath under the shadow index: each component halved.
constexpr TScreenPixel Darkened(TScreenPixel c) { return 0xFF000000u | ((c >> 1) & 0x7F7F7Fu); }

// Renders the cells of range of frame (over shadow, when not null), each zoom x zoom screen
// pixels, into dest: a row-major block of range.Width() * zoom by range.Height() * zoom pixels,
// strideInPixels apart from row to row, whose first pixel is the top left of cell (Left, Top).
// Pixels beyond a canvas smaller than the range count as transparent.
void RenderAnimationPicture(const T_SHP_Canvas& frame, const T_SHP_Canvas* shadow,
                            const TScreenTable& colours, TScreenPixel backdrop, const TRect& range,
                            int zoom, TScreenPixel* dest, std::ptrdiff_t strideInPixels);
