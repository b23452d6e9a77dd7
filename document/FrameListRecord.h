#pragma once
// The record of one change of a document's frame list: frames added, removed, moved or replaced,
// the frame size changed, and the frame that was current. Canvases are moved between the list and
// the record, never copied, so keeping a deleted frame costs its canvas object and nothing more.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "document/DocumentState.h"

class TFrameListRecord {
 public:
  // Notes the list as it stands before a change: its order, frame size and current frame.
  explicit TFrameListRecord(const TDocumentState& before);
  TFrameListRecord(const TFrameListRecord& other);
  TFrameListRecord& operator=(const TFrameListRecord&) = delete;

  // Completes the record once the change is made: `removed` holds the canvases the change took out
  // of the list (it must not destroy any). A change that only inserted and removed frames keeps
  // their places alone, so putting it back costs the moved canvases, not the length of the list.
  void Finish(const TDocumentState& after, TFrameList removed);

  // Exchanges the state the record holds with the document's: applied once the change is
  // reverted, applied again it is back. Room is made before anything moves, so running out of
  // memory leaves both as they were.
  void Exchange(TDocumentState& document);

  // True when the list, the size and the current frame are as the record found them: nothing to
  // undo.
  bool ChangesNothing() const;

 private:
  // The other state's size and current frame.
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t current_ = 0;
  // Insertions and removals only: the canvases the other state has and this one lacks, at their
  // places in the other state (ascending), and the places in this state of the canvases the other
  // state lacks (ascending).
  bool compact_ = false;
  bool unchanged_ = false;
  std::vector<std::pair<int32_t, std::unique_ptr<T_SHP_Canvas>>> out_;
  std::vector<int32_t> in_;
  // Room for the next exchange's lists, made when the record is finished, so that taking a change
  // back straight away needs no memory.
  std::vector<std::pair<int32_t, std::unique_ptr<T_SHP_Canvas>>> spareOut_;
  std::vector<int32_t> spareIn_;
  // Anything else: the other state's order, and the canvases only it has.
  std::vector<T_SHP_Canvas*> otherOrder_;
  TFrameList held_;

  void ExchangeCompact(TDocumentState& document);
  void ExchangeWhole(TDocumentState& document);
};

// A frame-list record as a member of a journal entry: most entries are single pixels and carry
// none. Copying an entry copies its record and the canvases it holds.
class TFrameListSlot {
 public:
  TFrameListSlot() = default;
  explicit TFrameListSlot(std::unique_ptr<TFrameListRecord> record) : record_(std::move(record)) {}
  TFrameListSlot(const TFrameListSlot& other)
      : record_(other.record_ ? std::make_unique<TFrameListRecord>(*other.record_) : nullptr) {}
  TFrameListSlot& operator=(const TFrameListSlot& other) {
    if (this != &other) *this = TFrameListSlot(other);
    return *this;
  }
  TFrameListSlot(TFrameListSlot&&) noexcept = default;
  TFrameListSlot& operator=(TFrameListSlot&&) noexcept = default;

  explicit operator bool() const { return record_ != nullptr; }
  TFrameListRecord& operator*() { return *record_; }
  TFrameListRecord* operator->() { return record_.get(); }
  const TFrameListRecord* operator->() const { return record_.get(); }

 private:
  std::unique_ptr<TFrameListRecord> record_;
};
