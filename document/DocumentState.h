#pragma once
// The fields of an open document that an edit changes, as one handle: the window keeps them as
// fields of its own, shp-tool and the tests in a TSpriteDocument. Edits, their history and the
// tools and commands all work through this handle, so none of them needs the window.
#include <cstdint>

#include "document/FrameReplacement.h"

struct TDocumentState {
  TFrameList& Frames;
  int32_t& FrameWidth;
  int32_t& FrameHeight;
  int32_t& CurrentFrame;

  int32_t FrameCount() const { return static_cast<int32_t>(Frames.size()); }
  bool IsFrame(int32_t frame) const { return frame >= 0 && frame < FrameCount(); }
  // The canvas of the current frame; none without frames.
  T_SHP_Canvas* Current() const {
    return IsFrame(CurrentFrame) ? Frames[CurrentFrame].get() : nullptr;
  }
};

// A document that holds its fields itself.
struct TSpriteDocument {
  TFrameList Frames;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  int32_t CurrentFrame = 0;

  TDocumentState State() { return {Frames, FrameWidth, FrameHeight, CurrentFrame}; }
  int32_t FrameCount() const { return static_cast<int32_t>(Frames.size()); }
};
