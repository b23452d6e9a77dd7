#pragma once
// What an open document's fields always satisfy between two events, whatever happened in them: a
// load that failed part way, a frame step, an edit. The window checks them after every handler in
// debug builds, so a handler that leaves a broken document is caught where it happens, and the
// code that reads the document need not guard against states that cannot arise.
#include <cstdint>
#include <string>

#include "document/FrameReplacement.h"

// The window's document fields, as the check reads them.
struct TDocumentFields {
  int32_t FrameCount = 0;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  int32_t CurrentFrame = 0;
  int32_t PairedFrame = 0;
  bool ShadowMode = false;
  const TFrameList* Frames = nullptr;
  const T_SHP_Canvas* ActiveCanvas = nullptr;
};

// The first invariant the fields break, in words for a developer; empty when they keep them all:
//  - FrameCount is the number of frames, and every frame has a canvas of its own;
//  - every canvas is FrameWidth x FrameHeight (a negative size counts as 0: no pixels);
//  - with frames, CurrentFrame names one of them and ActiveCanvas is its very canvas;
//  - without frames, ActiveCanvas is none;
//  - in shadow mode with frames, PairedFrame names a frame from 0 to CurrentFrame.
std::string BrokenDocumentInvariant(const TDocumentFields& fields);
