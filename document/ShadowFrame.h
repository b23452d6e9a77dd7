#pragma once
// The shadow-frame rule. A sprite keeps the shadows of its first half of frames in its second
// half: a frame there that holds nothing but transparent (0) and shadow (1) pixels is drawn over a
// grey rendition of the frame half the frame count before it.
#include <cstdint>

#include "shp/Canvas.h"

// True when no pixel of the canvas is above 1; a canvas without pixels holds nothing else either.
bool HoldsOnlyShadow(const T_SHP_Canvas& canvas);

// Frames from frameCount div 2 on may be shadow frames.
constexpr bool MayBeShadowFrame(int32_t frame, int32_t frameCount) {
  return frame >= frameCount / 2;
}

// The frame whose pixels show through a shadow frame.
constexpr int32_t PairedFrameOf(int32_t frame, int32_t frameCount) {
  return frame - frameCount / 2;
}
