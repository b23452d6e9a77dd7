#include "document/FrameOperations.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "document/ShadowFrame.h"
#include "shp/Errors.h"

namespace {

int32_t CountOf(const TFrameList& frames) { return static_cast<int32_t>(frames.size()); }

bool IsFrameOf(const TFrameList& frames, int32_t current) {
  return current >= 0 && current < CountOf(frames);
}

// Where the current frame stands: with pairs, its place in its half and which half; without,
// its place in the list.
struct TPlace {
  bool Paired = false;
  int32_t Half = 0;     // frames in each half (paired lists only)
  int32_t Index = 0;    // place within the half, or within the list
  bool Shadow = false;  // in the second half of a paired list
};

TPlace PlaceOf(const TFrameList& frames, int32_t current) {
  if (!IsFrameOf(frames, current))
    throw std::out_of_range("frame " + std::to_string(current) + " is not a frame of the sprite");
  TPlace place;
  place.Paired = HasShadowPairs(frames);
  if (!place.Paired) {
    place.Index = current;
    return place;
  }
  place.Half = CountOf(frames) / 2;
  place.Shadow = current >= place.Half;
  place.Index = place.Shadow ? current - place.Half : current;
  return place;
}

// The frame at `index` of the half the current frame is in, in a paired list of `half` pairs.
int32_t OnSide(const TPlace& place, int32_t half, int32_t index) {
  return place.Shadow ? half + index : index;
}

// What can be done to the frame at `place`; finding the place reads the second half of the
// frames, so each public call finds it once and asks these.
bool CanDelete(const TFrameList& frames, const TPlace& place) {
  return place.Paired ? frames.size() > 2 : frames.size() > 1;
}

bool CanMoveEarlier(const TPlace& place) { return place.Index > 0; }

bool CanMoveLater(const TFrameList& frames, const TPlace& place) {
  const int32_t last = place.Paired ? place.Half - 1 : CountOf(frames) - 1;
  return place.Index < last;
}

using TNewFrame = std::pair<int32_t, std::unique_ptr<T_SHP_Canvas>>;

// Puts each canvas at its place in the list to be. The places are those of the finished list, so
// inserting them from the lowest up puts each where it belongs. Room is made first: once it is
// there, moving the owners along cannot fail.
void InsertAtPlaces(TFrameList& frames, std::vector<TNewFrame> added) {
  const std::size_t total = frames.size() + added.size();
  if (total > static_cast<std::size_t>(kMostFrames))
    throw ERangeError("The sprite would have " + std::to_string(total) +
                      " frames; an SHP (TS) sprite holds at most " + std::to_string(kMostFrames) +
                      ".");
  std::sort(added.begin(), added.end(),
            [](const TNewFrame& a, const TNewFrame& b) { return a.first < b.first; });
  frames.reserve(total);
  for (TNewFrame& frame : added)
    frames.insert(frames.begin() + frame.first, std::move(frame.second));
}

std::unique_ptr<T_SHP_Canvas> Blank(int width, int height) {
  return std::make_unique<T_SHP_Canvas>(width, height);
}

}  // namespace

bool HasShadowPairs(const TFrameList& frames) {
  const std::size_t count = frames.size();
  if (count == 0 || count % 2 != 0) return false;
  return std::all_of(frames.begin() + static_cast<std::ptrdiff_t>(count / 2), frames.end(),
                     [](const auto& frame) { return HoldsOnlyShadow(*frame); });
}

TFrameTarget TargetOf(const TFrameList& frames, int32_t current) {
  const TPlace place = PlaceOf(frames, current);
  if (!place.Paired) return {current, -1};
  return {place.Index, place.Half + place.Index};
}

bool CanDeleteFrame(const TFrameList& frames, int32_t current) {
  return PossibleFrameActions(frames, current).Delete;
}

bool CanMoveFrameEarlier(const TFrameList& frames, int32_t current) {
  return PossibleFrameActions(frames, current).MoveEarlier;
}

bool CanMoveFrameLater(const TFrameList& frames, int32_t current) {
  return PossibleFrameActions(frames, current).MoveLater;
}

TFrameActions PossibleFrameActions(const TFrameList& frames, int32_t current) {
  if (!IsFrameOf(frames, current)) return {};
  const TPlace place = PlaceOf(frames, current);
  return {CanDelete(frames, place), CanMoveEarlier(place), CanMoveLater(frames, place)};
}

int32_t InsertBlankFrame(TFrameList& frames, int32_t current, int width, int height) {
  // Only a file without images can leave sizes that no frame can have.
  if (width < 0 || height < 0)
    throw ERangeError("The sprite's frames are " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels; such a frame cannot be made.");
  if (frames.empty()) {
    std::vector<TNewFrame> added;
    added.emplace_back(0, Blank(width, height));
    InsertAtPlaces(frames, std::move(added));
    return 0;
  }
  const TPlace place = PlaceOf(frames, current);
  std::vector<TNewFrame> added;
  added.emplace_back(place.Index, Blank(width, height));
  if (!place.Paired) {
    InsertAtPlaces(frames, std::move(added));
    return current;
  }
  const int32_t half = place.Half + 1;
  added.emplace_back(half + place.Index, Blank(width, height));
  InsertAtPlaces(frames, std::move(added));
  return OnSide(place, half, place.Index);
}

int32_t DuplicateFrame(TFrameList& frames, int32_t current) {
  const TPlace place = PlaceOf(frames, current);
  std::vector<TNewFrame> added;
  if (!place.Paired) {
    added.emplace_back(current + 1, std::make_unique<T_SHP_Canvas>(*frames[current]));
    InsertAtPlaces(frames, std::move(added));
    return current + 1;
  }
  const int32_t half = place.Half + 1;
  added.emplace_back(place.Index + 1, std::make_unique<T_SHP_Canvas>(*frames[place.Index]));
  added.emplace_back(half + place.Index + 1,
                     std::make_unique<T_SHP_Canvas>(*frames[place.Half + place.Index]));
  InsertAtPlaces(frames, std::move(added));
  return OnSide(place, half, place.Index + 1);
}

namespace {

int32_t DeleteFrameInto(TFrameList& frames, int32_t current, TFrameList* removed) {
  if (!IsFrameOf(frames, current)) return current;
  const TPlace place = PlaceOf(frames, current);
  if (!CanDelete(frames, place)) return current;
  // Room for the canvases taken out first, so that keeping them cannot fail half-way.
  if (removed != nullptr) removed->reserve(removed->size() + (place.Paired ? 2 : 1));
  const auto take = [&frames, removed](int32_t frame) {
    if (removed != nullptr) removed->push_back(std::move(frames[frame]));
    frames.erase(frames.begin() + frame);
  };
  if (!place.Paired) {
    take(current);
    return std::min(current, CountOf(frames) - 1);
  }
  take(place.Half + place.Index);
  take(place.Index);
  const int32_t half = place.Half - 1;
  return OnSide(place, half, std::min(place.Index, half - 1));
}

}  // namespace

int32_t DeleteFrame(TFrameList& frames, int32_t current) {
  return DeleteFrameInto(frames, current, nullptr);
}

int32_t DeleteFrameKeeping(TFrameList& frames, int32_t current, TFrameList& removed) {
  return DeleteFrameInto(frames, current, &removed);
}

int32_t MoveFrameEarlier(TFrameList& frames, int32_t current) {
  if (!IsFrameOf(frames, current)) return current;
  const TPlace place = PlaceOf(frames, current);
  if (!CanMoveEarlier(place)) return current;
  std::swap(frames[place.Index], frames[place.Index - 1]);
  if (place.Paired)
    std::swap(frames[place.Half + place.Index], frames[place.Half + place.Index - 1]);
  return current - 1;
}

int32_t MoveFrameLater(TFrameList& frames, int32_t current) {
  if (!IsFrameOf(frames, current)) return current;
  const TPlace place = PlaceOf(frames, current);
  if (!CanMoveLater(frames, place)) return current;
  std::swap(frames[place.Index], frames[place.Index + 1]);
  if (place.Paired)
    std::swap(frames[place.Half + place.Index], frames[place.Half + place.Index + 1]);
  return current + 1;
}

int32_t InsertFramesAfter(TFrameList& frames, int32_t current, std::vector<T_SHP_Canvas> images,
                          int width, int height) {
  for (const T_SHP_Canvas& image : images)
    if (image.Width() != std::max(width, 0) || image.Height() != std::max(height, 0))
      throw std::invalid_argument("an inserted frame differs in size from the sprite's frames");
  if (images.empty()) return current;

  const int32_t count = static_cast<int32_t>(images.size());
  std::vector<TNewFrame> added;
  added.reserve(images.size() * 2);
  if (frames.empty()) {
    for (int32_t i = 0; i < count; ++i)
      added.emplace_back(i, std::make_unique<T_SHP_Canvas>(std::move(images[i])));
    InsertAtPlaces(frames, std::move(added));
    return 0;
  }
  const TPlace place = PlaceOf(frames, current);
  if (!place.Paired) {
    for (int32_t i = 0; i < count; ++i)
      added.emplace_back(current + 1 + i, std::make_unique<T_SHP_Canvas>(std::move(images[i])));
    InsertAtPlaces(frames, std::move(added));
    return current + 1;
  }
  // Each image becomes the colour frame of a pair of its own, after the current pair's colour
  // frame, with a blank shadow. An image put on the shadow side would make the second half hold
  // colours, and the sprite would no longer be paired.
  const int32_t half = place.Half + count;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = place.Index + 1 + i;
    added.emplace_back(index, std::make_unique<T_SHP_Canvas>(std::move(images[i])));
    added.emplace_back(half + index, Blank(width, height));
  }
  InsertAtPlaces(frames, std::move(added));
  return place.Index + 1;
}
