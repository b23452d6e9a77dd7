/*
 * Keeps the difference between two states of a frame list and trades it with the document, so one
 * record serves for undoing and redoing alike. The constructor notes the order before a change,
 * and Finish then settles which form the record takes: places of inserted and removed frames, or
 * the whole order by canvas address. Exchange follows that form and leaves the record holding the
 * state the document just left. Canvases are told apart by address, never by their pixels.
 */
#include "document/FrameListRecord.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

// The pointers only identify canvases; ownership stays with the list or the record.
std::vector<T_SHP_Canvas*> OrderOf(const TFrameList& frames) {
  std::vector<T_SHP_Canvas*> order;
  order.reserve(frames.size());
  for (const auto& frame : frames) order.push_back(frame.get());
  return order;
}

// Needs `sorted` in ascending address order, which Finish sees to before its walk.
bool Among(const std::vector<T_SHP_Canvas*>& sorted, T_SHP_Canvas* canvas) {
  return std::binary_search(sorted.begin(), sorted.end(), canvas);
}

}  // namespace

TFrameListRecord::TFrameListRecord(const TDocumentState& before)
    : width_(before.FrameWidth),
      height_(before.FrameHeight),
      current_(before.CurrentFrame),
      otherOrder_(OrderOf(before.Frames)) {}

TFrameListRecord::TFrameListRecord(const TFrameListRecord& other)
    : width_(other.width_),
      height_(other.height_),
      current_(other.current_),
      compact_(other.compact_),
      unchanged_(other.unchanged_),
      in_(other.in_),
      otherOrder_(other.otherOrder_) {
  for (const auto& [place, canvas] : other.out_)
    out_.emplace_back(place, std::make_unique<T_SHP_Canvas>(*canvas));
  // The copies are other canvas objects: the order names them instead of the originals.
  for (const auto& canvas : other.held_) {
    held_.push_back(std::make_unique<T_SHP_Canvas>(*canvas));
    // Entries for canvases the document owns keep their addresses, so the copied order still
    // refers to those same frames.
    std::replace(otherOrder_.begin(), otherOrder_.end(), canvas.get(), held_.back().get());
  }
}

void TFrameListRecord::Finish(const TDocumentState& after, TFrameList removed) {
  // Worked out first, because the compact form empties otherOrder_ and the canvases in `removed`
  // are moved away below.
  unchanged_ = width_ == after.FrameWidth && height_ == after.FrameHeight &&
               current_ == after.CurrentFrame && removed.empty() &&
               otherOrder_.size() == after.Frames.size() &&
               std::equal(otherOrder_.begin(), otherOrder_.end(), after.Frames.begin(),
                          [](T_SHP_Canvas* a, const auto& b) { return a == b.get(); });
  try {
    // Walks the list before and after side by side: every canvas that stayed must be met in the
    // same order; the ones met only after were added.
    std::vector<T_SHP_Canvas*> gone;
    gone.reserve(removed.size());
    for (const auto& canvas : removed) gone.push_back(canvas.get());
    std::sort(gone.begin(), gone.end());
    std::vector<int32_t> outPlaces;
    std::vector<int32_t> in;
    std::size_t i = 0, j = 0;
    const std::vector<T_SHP_Canvas*>& before = otherOrder_;
    while (i < before.size()) {
      // For A, B, C turned into A, X, C with B removed, the walk matches A, notes place 1 as out,
      // notes X at place 1 as in, and matches C.
      if (Among(gone, before[i])) {
        outPlaces.push_back(static_cast<int32_t>(i++));
      } else if (j < after.Frames.size() && after.Frames[j].get() == before[i]) {
        ++i;
        ++j;
      } else if (j < after.Frames.size()) {
        in.push_back(static_cast<int32_t>(j++));
      } else {
        break;  // a frame that stayed is out of order: the list was rearranged
      }
    }
    // Swapping A, B into B, A fails here: B is first taken for an addition, A matches, and nothing
    // is left to match B, so i stops at 1 of 2 and the whole order is kept.
    if (i == before.size()) {
      for (; j < after.Frames.size(); ++j) in.push_back(static_cast<int32_t>(j));
      std::vector<std::pair<int32_t, std::unique_ptr<T_SHP_Canvas>>> out;
      out.reserve(outPlaces.size());
      for (int32_t place : outPlaces) out.emplace_back(place, nullptr);
      for (auto& canvas : removed)
        for (auto& [place, slot] : out)
          if (before[place] == canvas.get()) slot = std::move(canvas);
      spareOut_.reserve(in.size());
      spareIn_.reserve(out.size());
      out_ = std::move(out);
      in_ = std::move(in);
      compact_ = true;
      std::vector<T_SHP_Canvas*>().swap(otherOrder_);
      return;
    }
  } catch (const std::bad_alloc&) {
    // The whole order, already noted, serves as well.
  }
  held_ = std::move(removed);
}

bool TFrameListRecord::ChangesNothing() const { return unchanged_; }

void TFrameListRecord::Exchange(TDocumentState& document) {
  if (compact_) {
    ExchangeCompact(document);
  } else {
    ExchangeWhole(document);
  }
  // Swapped last, so an exchange that throws leaves the size and current frame alone.
  std::swap(width_, document.FrameWidth);
  std::swap(height_, document.FrameHeight);
  std::swap(current_, document.CurrentFrame);
}

void TFrameListRecord::ExchangeCompact(TDocumentState& document) {
  TFrameList& frames = document.Frames;
  // Checked before anything moves; as the places are distinct, this also keeps the subtraction
  // below from wrapping.
  for (int32_t place : in_)
    if (place < 0 || static_cast<std::size_t>(place) >= frames.size())
      throw std::logic_error("a frame-list record names a frame the list does not have");
  // Room first; from here on nothing allocates.
  frames.reserve(frames.size() - in_.size() + out_.size());
  std::vector<std::pair<int32_t, std::unique_ptr<T_SHP_Canvas>>>& nextOut = spareOut_;
  nextOut.clear();
  nextOut.reserve(in_.size());
  std::vector<int32_t>& nextIn = spareIn_;
  nextIn.clear();
  nextIn.reserve(out_.size());

  // Highest place first, so that an erase does not shift the places still to come: with places 1
  // and 3, erasing 1 first would put the second frame at 2.
  for (auto place = in_.rbegin(); place != in_.rend(); ++place) {
    nextOut.emplace_back(*place, std::move(frames[*place]));
    frames.erase(frames.begin() + *place);
  }
  std::reverse(nextOut.begin(), nextOut.end());
  // Lowest place first, since each place counts the frames before it in the finished list.
  for (auto& [place, canvas] : out_) {
    frames.insert(frames.begin() + std::min<std::size_t>(place, frames.size()), std::move(canvas));
    nextIn.push_back(place);
  }
  // The old lists become the spare ones, and their room is used again by the next exchange.
  out_.swap(nextOut);
  in_.swap(nextIn);
}

void TFrameListRecord::ExchangeWhole(TDocumentState& document) {
  TFrameList& frames = document.Frames;
  // Every canvas either state may need, found by its address.
  std::vector<std::pair<T_SHP_Canvas*, std::unique_ptr<T_SHP_Canvas>*>> pool;
  pool.reserve(frames.size() + held_.size());
  for (auto& canvas : frames) pool.emplace_back(canvas.get(), &canvas);
  for (auto& canvas : held_) pool.emplace_back(canvas.get(), &canvas);
  std::sort(pool.begin(), pool.end());
  const auto find = [&pool](T_SHP_Canvas* canvas) {
    const auto at =
        std::lower_bound(pool.begin(), pool.end(), canvas,
                         [](const auto& entry, T_SHP_Canvas* c) { return entry.first < c; });
    return at != pool.end() && at->first == canvas ? at->second : nullptr;
  };
  for (T_SHP_Canvas* canvas : otherOrder_)
    if (find(canvas) == nullptr)
      throw std::logic_error("a frame-list record names a canvas it does not hold");
  TFrameList next;
  next.reserve(otherOrder_.size());
  // Read before the moves, which leave null owners in `frames`.
  std::vector<T_SHP_Canvas*> nextOrder = OrderOf(frames);
  TFrameList nextHeld;
  nextHeld.reserve(frames.size());

  for (T_SHP_Canvas* canvas : otherOrder_) next.push_back(std::move(*find(canvas)));
  // What is still owned here is absent from the other state, so the record keeps it for the way
  // back.
  for (auto& canvas : frames)
    if (canvas) nextHeld.push_back(std::move(canvas));
  frames = std::move(next);
  otherOrder_ = std::move(nextOrder);
  held_ = std::move(nextHeld);
}
