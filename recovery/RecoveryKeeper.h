#pragma once
// Keeps one editor's recovery copy up to date without holding up the editor: writes and removals
// run one at a time on a thread of their own, the newest request replacing one not yet started.
// Since each request says what the copy should be from now on (these frames, or none), running
// only the newest one always leaves the copy right.
#include <functional>
#include <memory>
#include <string>

#include "recovery/LatestJobWorker.h"
#include "recovery/RecoveryStore.h"

class TRecoveryKeeper {
 public:
  // Receives the outcome of every write and removal, on the keeper's thread: an empty text for
  // success, else the failure's message.
  using TOutcome = std::function<void(const std::string& failure)>;

  // The editor's place in folder is taken on the first write, not before.
  TRecoveryKeeper(std::string folder, TOutcome outcome);
  // A normal end: a request not yet started is dropped, the running one finishes, and the copy
  // is removed.
  ~TRecoveryKeeper();

  void Write(std::shared_ptr<const TRecoverySnapshot> snapshot);
  void Remove();
  void WaitIdle();

  // Makes a left copy this editor's own copy, at once, on the calling thread.
  void Adopt(TLeftCopy& copy);
  // The copy's file, once the editor has a place in the folder; else empty. Waits for the
  // request in hand.
  std::string SpritePath();

 private:
  void Attempt(const std::function<void(TRecoverySlot&)>& action, bool needsSlot);

  std::string folder_;
  TOutcome outcome_;
  std::unique_ptr<TRecoverySlot> slot_;  // touched only by the running job or once idle
  TLatestJobWorker worker_;              // last: ends before the slot is let go of
};
