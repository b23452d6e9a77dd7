#include "document/UndoJournal.h"

namespace {

// Below this many entries (about a megabyte) the room a journal keeps is not worth giving back.
constexpr std::size_t kKeptRoom = 64 * 1024;
// The first entry makes room for this many, so a stroke does not regrow the list from nothing.
constexpr std::size_t kFirstRoom = 1024;

}  // namespace

void AppendUndoEntry(std::vector<TUndoEntry>& journal, int32_t& group, bool inBatch,
                     TUndoEntry entry) {
  if (journal.capacity() == 0) journal.reserve(kFirstRoom);
  entry.Group = group;
  journal.push_back(entry);
  if (!inBatch) ++group;
}

std::size_t NewestGroupStart(const std::vector<TUndoEntry>& journal) {
  std::size_t start = journal.size();
  if (start == 0) return 0;
  const int32_t newest = journal.back().Group;
  while (start > 0 && journal[start - 1].Group == newest) --start;
  return start;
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
