#include "document/UndoJournal.h"

#include <algorithm>
#include <new>
#include <stdexcept>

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

void ReserveUndoRoom(std::vector<TUndoEntry>& journal, std::size_t more) {
  if (more <= journal.capacity() - journal.size()) return;
  // Never less than double, so that many small fills in a row do not copy the journal each time.
  const std::size_t wanted = std::max(journal.size() + more, journal.capacity() * 2);
  try {
    journal.reserve(wanted);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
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
