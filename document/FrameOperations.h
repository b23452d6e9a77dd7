#pragma once
// Frame management on a document's frame list: insert a blank frame, duplicate, delete, move
// earlier or later, and insert frames made elsewhere.
//
// Shadow pairs stay paired. A sprite keeps the shadow of its colour frame k at k + count/2; when
// the whole second half holds shadow frames, every operation works on the pair, so that after it
// each colour frame is still followed, half the count later, by its own shadow. Otherwise an
// operation works on the one frame.
//
// Each operation is all or nothing: new canvases are made and room in the list is found before the
// list changes, so running out of memory leaves it as it was. Each answers the frame to show
// afterwards. An operation that cannot act (moving the first frame earlier, deleting the last
// one) leaves the list alone and answers the current frame; the Can... questions tell beforehand.
#include <cstdint>
#include <vector>

#include "document/FrameReplacement.h"
#include "shp/Canvas.h"
#include "shp/ShpLayout.h"

// Most frames a sprite can hold: the file counts its images in 16 signed bits.
inline constexpr int32_t kMostFrames = kShpFieldLimit;

// True when the list is in shadow pairs: an even, non-zero count and every frame of the second
// half holding only indices 0 and 1.
bool HasShadowPairs(const TFrameList& frames);

// The frames an operation on frame `current` acts on: the frame itself, or the colour frame and
// the shadow frame of its pair.
struct TFrameTarget {
  int32_t Frame = 0;    // the one frame, or the pair's colour frame
  int32_t Shadow = -1;  // the pair's shadow frame; -1 when the frame is not paired
  bool IsPair() const { return Shadow >= 0; }
};
TFrameTarget TargetOf(const TFrameList& frames, int32_t current);

bool CanDeleteFrame(const TFrameList& frames, int32_t current);  // something would remain
bool CanMoveFrameEarlier(const TFrameList& frames, int32_t current);
bool CanMoveFrameLater(const TFrameList& frames, int32_t current);

// The three answers at once, for a menu that offers all three: the shadow pairs are looked for
// only once. All false when `current` is not a frame of the list.
struct TFrameActions {
  bool Delete = false;
  bool MoveEarlier = false;
  bool MoveLater = false;
};
TFrameActions PossibleFrameActions(const TFrameList& frames, int32_t current);

// A blank (all 0) frame of width x height before the current one; the answer is the new frame. A
// list without frames gets its first frame. A negative size is refused (ERangeError).
int32_t InsertBlankFrame(TFrameList& frames, int32_t current, int width, int height);

// A copy right after the current frame; the answer is the copy.
int32_t DuplicateFrame(TFrameList& frames, int32_t current);

// Removes the current frame; the answer is the frame now in its place, or the one before it when
// the last was removed.
int32_t DeleteFrame(TFrameList& frames, int32_t current);
// The same, the canvases taken out moved to the end of `removed` instead of being freed, so that
// the deletion can be taken back.
int32_t DeleteFrameKeeping(TFrameList& frames, int32_t current, TFrameList& removed);

// Swaps the current frame with its neighbour; the answer is where it went.
int32_t MoveFrameEarlier(TFrameList& frames, int32_t current);
int32_t MoveFrameLater(TFrameList& frames, int32_t current);

// Puts the images right after the current frame, in their order (at the start of a list without
// frames). In a paired list each image becomes a colour frame with a blank shadow, after the
// colour frame of the current pair (also when the current frame is its shadow), so the list stays
// paired. The answer is the first image's frame. Every image
// must be width x height, the size of the list's frames; the images are taken over.
int32_t InsertFramesAfter(TFrameList& frames, int32_t current, std::vector<T_SHP_Canvas> images,
                          int width, int height);
