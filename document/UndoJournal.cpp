#include "document/UndoJournal.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// Below this many entries (about two megabytes) the room a journal keeps is not worth giving back.
constexpr std::size_t kKeptRoom = 64 * 1024;
// The first entry makes room for this many, so a stroke does not regrow the list from nothing.
constexpr std::size_t kFirstRoom = 1024;

std::size_t BoxBytes(const TRect& box) {
  return static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height());
}

bool SpanInside(const TColumnSpan& s, const TRect& box) {
  return s.X >= box.Left && s.X < box.Right && s.Top >= box.Top && s.Top < s.Bottom &&
         s.Bottom <= box.Bottom;
}

}  // namespace

void MakeUndoRoom(std::vector<TUndoEntry>& journal, std::size_t more) {
  // Never less than double, so that a run of single steps does not copy the list every time.
  if (journal.capacity() - journal.size() < more)
    journal.reserve(std::max({journal.size() + more, journal.capacity() * 2, kFirstRoom}));
}

void AppendUndoEntry(std::vector<TUndoEntry>& journal, int32_t& group, bool inBatch,
                     TUndoEntry entry) {
  MakeUndoRoom(journal, 1);
  entry.Group = group;
  journal.push_back(std::move(entry));
  if (!inBatch) ++group;
}

std::size_t NewestGroupStart(const std::vector<TUndoEntry>& journal) {
  std::size_t start = journal.size();
  if (start == 0) return 0;
  const int32_t newest = journal.back().Group;
  while (start > 0 && journal[start - 1].Group == newest) --start;
  return start;
}

TUndoEntry FillRecord(const T_SHP_Canvas& canvas, TFilledRegion& region, uint8_t target,
                      uint8_t fill) {
  TUndoEntry entry;
  entry.OldColour = target;
  entry.Region = TUndoRegionSlot(TUndoRegion{});
  TUndoRegion& record = *entry.Region;
  const TRect& box = region.Box;
  record.Box = box;
  record.Restore = target;
  record.Other = fill;
  const std::size_t boxBytes = BoxBytes(box);
  if (region.Spans.size() * sizeof(TColumnSpan) > boxBytes) {
    // Many short runs: the box as it was before the fill is the smaller record. It is the box
    // as the fill left it with every span given its old index back.
    try {
      record.Bytes.resize(boxBytes);
      const auto height = static_cast<std::size_t>(box.Height());
      for (int32_t x = box.Left; x < box.Right; ++x)
        std::memcpy(record.Bytes.data() + (x - box.Left) * height, canvas[x] + box.Top, height);
      for (const TColumnSpan& s : region.Spans)
        std::memset(record.Bytes.data() + (s.X - box.Left) * height + (s.Top - box.Top), target,
                    static_cast<std::size_t>(s.Bottom - s.Top));
    } catch (const std::bad_alloc&) {
      // Keeping the spans is larger but just as right.
      std::vector<uint8_t>().swap(record.Bytes);
    }
  }
  if (record.Bytes.empty()) {
    // The walk's list grew by doubling; the record keeps only what it uses.
    region.Spans.shrink_to_fit();
    record.Spans = std::move(region.Spans);
  }
  return entry;
}

bool ExchangeWithCanvas(TUndoEntry& entry, T_SHP_Canvas& canvas) {
  if (!entry.Region) {
    if (entry.X < 0 || entry.Y < 0 || entry.X >= canvas.Width() || entry.Y >= canvas.Height())
      return false;
    uint8_t& pixel = canvas[entry.X][entry.Y];
    const uint8_t now = pixel;
    pixel = static_cast<uint8_t>(entry.OldColour);
    entry.OldColour = now;
    return true;
  }
  TUndoRegion& r = *entry.Region;
  const TRect& box = r.Box;
  if (box.IsEmpty() || !canvas.Holds(box)) return false;
  if (!r.Bytes.empty()) {
    const auto height = static_cast<std::size_t>(box.Height());
    if (r.Bytes.size() != BoxBytes(box)) return false;
    uint8_t* saved = r.Bytes.data();
    for (int32_t x = box.Left; x < box.Right; ++x, saved += height)
      std::swap_ranges(saved, saved + height, canvas[x] + box.Top);
    return true;
  }
  if (!std::all_of(r.Spans.begin(), r.Spans.end(),
                   [&box](const TColumnSpan& s) { return SpanInside(s, box); }))
    return false;
  for (const TColumnSpan& s : r.Spans)
    std::memset(canvas[s.X] + s.Top, r.Restore, static_cast<std::size_t>(s.Bottom - s.Top));
  std::swap(r.Restore, r.Other);
  return true;
}

std::size_t MoveNewestGroup(std::vector<TUndoEntry>& from, std::vector<TUndoEntry>& to,
                            const std::function<T_SHP_Canvas*(int32_t frame)>& canvasOf,
                            const std::function<void(const TUndoEntry&)>& changed) {
  const std::size_t start = NewestGroupStart(from);
  if (start == from.size()) return 0;
  // Room first: once the canvas has changed, every entry must reach the other list.
  MakeUndoRoom(to, from.size() - start);
  std::size_t applied = 0;
  for (std::size_t i = from.size(); i-- > start;) {
    TUndoEntry& entry = from[i];
    T_SHP_Canvas* canvas = canvasOf(entry.Frame);
    if (canvas == nullptr || !ExchangeWithCanvas(entry, *canvas)) continue;
    ++applied;
    if (changed) changed(entry);
    to.push_back(std::move(entry));
  }
  from.resize(start);
  ReleaseSpareUndoRoom(from);
  return applied;
}

std::string BrokenJournalInvariant(const std::vector<TUndoEntry>& undo,
                                   const std::vector<TUndoEntry>& redo, int32_t currentFrame) {
  for (const auto* list : {&undo, &redo}) {
    const char* name = list == &undo ? "undo" : "redo";
    // Entries before a frame-list change name frames of the list as it was then.
    std::size_t firstOfThisList = 0;
    for (std::size_t i = list->size(); i-- > 0;)
      if ((*list)[i].FrameList) {
        firstOfThisList = i + 1;
        break;
      }
    for (std::size_t i = 0; i < list->size(); ++i) {
      const TUndoEntry& e = (*list)[i];
      if (i >= firstOfThisList && e.Frame != currentFrame)
        return std::string(name) + " entry " + std::to_string(i) + " belongs to frame " +
               std::to_string(e.Frame) + ", not the current frame " + std::to_string(currentFrame);
      if (i == 0) continue;
      const int32_t before = (*list)[i - 1].Group;
      if (list == &undo ? e.Group < before : e.Group > before)
        return std::string(name) + " entry " + std::to_string(i) + " has group " +
               std::to_string(e.Group) + " after group " + std::to_string(before);
    }
  }
  if (!undo.empty() && !redo.empty() && redo.back().Group <= undo.back().Group)
    return "the step to redo (group " + std::to_string(redo.back().Group) +
           ") is not newer than the last step to undo (group " + std::to_string(undo.back().Group) +
           ")";
  return {};
}

std::size_t JournalBytes(const std::vector<TUndoEntry>& journal) {
  std::size_t bytes = journal.capacity() * sizeof(TUndoEntry);
  for (const TUndoEntry& e : journal) {
    if (!e.Region) continue;
    bytes += sizeof(TUndoRegion) + e.Region->Spans.capacity() * sizeof(TColumnSpan) +
             e.Region->Bytes.capacity();
  }
  return bytes;
}

void ReleaseSpareUndoRoom(std::vector<TUndoEntry>& journal) {
  if (journal.capacity() <= kKeptRoom) return;
  if (journal.size() > journal.capacity() / 4) return;
  if (journal.empty()) {
    std::vector<TUndoEntry>().swap(journal);
  } else {
    journal.shrink_to_fit();
  }
}
