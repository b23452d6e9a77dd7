#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/PaletteIndex.h"
#include "document/FloodFill.h"
#include "document/FrameListRecord.h"

// Everything one fill changed, so that it is undone, and redone, in one sweep over the canvas
// instead of a pixel at a time. A fill writes one index over a region that held another, so its
// spans and those two indices are all there is to know; but spans cost 12 bytes each, and a
// region of many short runs keeps the bytes of its box instead, whichever is smaller.
struct TUndoRegion {
  // The box of the changed pixels.
  TRect Box;
  // The spans, which hold Other now and take Restore when the record is next applied.
  std::vector<TColumnSpan> Spans;
  TPaletteIndex Restore = 0;
  TPaletteIndex Other = 0;
  // Or, when not empty, what the box takes when the record is next applied, column by column.
  std::vector<uint8_t> Bytes;
};

// A fill's record as a member of a journal entry: most entries are single pixels and carry none,
// so the record lives apart from the entry. Copying an entry copies its record.
class TUndoRegionSlot {
 public:
  TUndoRegionSlot() = default;
  explicit TUndoRegionSlot(TUndoRegion region)
      : region_(std::make_unique<TUndoRegion>(std::move(region))) {}
  TUndoRegionSlot(const TUndoRegionSlot& other)
      : region_(other.region_ ? std::make_unique<TUndoRegion>(*other.region_) : nullptr) {}
  TUndoRegionSlot& operator=(const TUndoRegionSlot& other) {
    if (this != &other) *this = TUndoRegionSlot(other);
    return *this;
  }
  TUndoRegionSlot(TUndoRegionSlot&&) noexcept = default;
  TUndoRegionSlot& operator=(TUndoRegionSlot&&) noexcept = default;

  explicit operator bool() const { return region_ != nullptr; }
  TUndoRegion& operator*() { return *region_; }
  const TUndoRegion& operator*() const { return *region_; }
  TUndoRegion* operator->() { return region_.get(); }
  const TUndoRegion* operator->() const { return region_.get(); }

 private:
  std::unique_ptr<TUndoRegion> region_;
};

// One journalled change: a single pixel (X, Y) of frame Frame that held OldColour; when Region
// is set, a whole fill started at (X, Y) in a region of index OldColour; when FrameList is set, a
// change of the frame list (frames added, removed, moved or replaced, their size, the current
// frame), whose record holds everything and the other fields nothing. Reverting needs nothing
// else. Applying an entry exchanges what it holds with what the document holds, so the same
// entry, once applied, is what puts the change back again (Redo).
struct TUndoEntry {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Frame = 0;
  TPaletteIndex OldColour = 0;
  int32_t Group = 0;
  TUndoRegionSlot Region = {};
  TFrameListSlot FrameList = {};
};
