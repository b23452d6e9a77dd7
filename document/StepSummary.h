#pragma once
// What one step of the edit history touched, when it was made, undone or redone: the window
// shows a step from this alone (marks the document changed, notes the recovery copy, repaints).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Rect.h"

struct TStepSummary {
  // Frames whose pixels changed, each once, in the order first met.
  std::vector<int32_t> Frames;
  // The cells that changed in the frame current after the step; empty when none did.
  TRect Box;
  // Frames were added, removed, moved or replaced, or their size or the current frame changed.
  bool FrameListChanged = false;

  bool IsEmpty() const { return Frames.empty() && !FrameListChanged; }

  void AddPixels(int32_t frame, const TRect& cells, int32_t currentFrame) {
    if (std::find(Frames.begin(), Frames.end(), frame) == Frames.end()) Frames.push_back(frame);
    if (frame != currentFrame || cells.IsEmpty()) return;
    if (Box.IsEmpty()) {
      Box = cells;
      return;
    }
    Box = {std::min(Box.Left, cells.Left), std::min(Box.Top, cells.Top),
           std::max(Box.Right, cells.Right), std::max(Box.Bottom, cells.Bottom)};
  }
};
