#pragma once
// A document as the history tests compare it: which canvas objects it holds in which order, their
// pixels, the frame size and the current frame. Equal snapshots mean the same document byte for
// byte, kept in the very same canvases.
#include <cstdint>
#include <vector>

#include "document/DocumentState.h"

struct TDocumentSnapshot {
  std::vector<const T_SHP_Canvas*> Canvases;
  std::vector<T_SHP_Canvas> Pixels;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Current = 0;
  bool operator==(const TDocumentSnapshot&) const = default;
};

inline TDocumentSnapshot SnapshotOf(const TSpriteDocument& document) {
  TDocumentSnapshot snapshot;
  for (const auto& frame : document.Frames) {
    snapshot.Canvases.push_back(frame.get());
    snapshot.Pixels.push_back(*frame);
  }
  snapshot.Width = document.FrameWidth;
  snapshot.Height = document.FrameHeight;
  snapshot.Current = document.CurrentFrame;
  return snapshot;
}

// The number of steps a journal list holds.
inline int StepsIn(const std::vector<TUndoEntry>& list) {
  int steps = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (i == 0 || list[i].Group != list[i - 1].Group) ++steps;
  return steps;
}
