/*
 * Tests the fields in a fixed order and returns at the first failure, so later tests can rely on
 * earlier ones: canvases exist before their sizes are read, and CurrentFrame is in range before it
 * indexes the list.
 */
#include "document/DocumentInvariants.h"

#include <algorithm>

std::string BrokenDocumentInvariant(const TDocumentFields& d) {
  const auto number = [](int64_t value) { return std::to_string(value); };
  if (d.Frames == nullptr) return "there is no frame list";
  const TFrameList& frames = *d.Frames;
  if (d.FrameCount < 0 || static_cast<std::size_t>(d.FrameCount) != frames.size())
    return "FrameCount is " + number(d.FrameCount) + " but there are " + number(frames.size()) +
           " frames";
  const int columns = std::max(d.FrameWidth, 0);
  const int rows = std::max(d.FrameHeight, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i]) return "frame " + number(i) + " has no canvas";
    if (frames[i]->Width() != columns || frames[i]->Height() != rows)
      return "frame " + number(i) + " is " + number(frames[i]->Width()) + " x " +
             number(frames[i]->Height()) + ", not " + number(columns) + " x " + number(rows);
  }
  // Leaves before the index tests, which an empty document would fail: CurrentFrame 0 is already
  // >= FrameCount 0.
  if (d.FrameCount == 0)
    return d.ActiveCanvas == nullptr ? "" : "a document without frames has an active canvas";
  if (d.CurrentFrame < 0 || d.CurrentFrame >= d.FrameCount)
    return "CurrentFrame " + number(d.CurrentFrame) + " is not one of the " + number(d.FrameCount) +
           " frames";
  // Compares addresses, so another canvas with equal pixels still fails.
  if (d.ActiveCanvas != frames[static_cast<std::size_t>(d.CurrentFrame)].get())
    return "ActiveCanvas is not the canvas of frame " + number(d.CurrentFrame);
  // CurrentFrame is known to be in range here, so this upper bound also keeps PairedFrame below
  // FrameCount.
  if (d.ShadowMode && (d.PairedFrame < 0 || d.PairedFrame > d.CurrentFrame))
    return "in shadow mode PairedFrame " + number(d.PairedFrame) + " is not a frame from 0 to " +
           number(d.CurrentFrame);
  return "";
}
