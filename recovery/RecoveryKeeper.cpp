/*
 * Turns each request into a job for the worker, which runs it through Attempt so that failures
 * reach the outcome callback instead of escaping the thread. Adopt and SpritePath use the slot on
 * the calling thread, so they first wait for the worker to be idle.
 */
#include "recovery/RecoveryKeeper.h"

#include <chrono>
#include <exception>

TRecoveryKeeper::TRecoveryKeeper(std::string folder, TOutcome outcome)
    : folder_(std::move(folder)), outcome_(std::move(outcome)) {}

TRecoveryKeeper::~TRecoveryKeeper() = default;

namespace {
// Milliseconds since 1970-01-01 UTC, as descriptions record them.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// If making the slot throws, slot_ stays empty and the next write tries again. Without a slot or
// the need for one, the action is skipped and success is reported.
void TRecoveryKeeper::Attempt(const std::function<void(TRecoverySlot&)>& action, bool needsSlot) {
  std::string failure;
  try {
    if (!slot_ && needsSlot) slot_ = std::make_unique<TRecoverySlot>(folder_);
    if (slot_) action(*slot_);
  } catch (const std::exception& error) {
    failure = error.what();
    // An empty text would be taken for success.
    if (failure.empty()) failure = "An unexpected error occurred.";
  } catch (...) {
    failure = "An unexpected error occurred.";
  }
  if (outcome_) outcome_(failure);
}

void TRecoveryKeeper::Write(std::shared_ptr<const TRecoverySnapshot> snapshot) {
  worker_.Post([this, snapshot = std::move(snapshot)] {
    Attempt([&](TRecoverySlot& slot) { slot.Write(*snapshot, NowMs()); }, true);
  });
}

void TRecoveryKeeper::Remove() {
  // Nothing to remove before the first write has taken a place.
  worker_.Post([this] { Attempt([](TRecoverySlot& slot) { slot.Remove(); }, false); });
}

void TRecoveryKeeper::WaitIdle() { worker_.WaitIdle(); }

void TRecoveryKeeper::Adopt(TLeftCopy& copy) {
  // Nothing may post a request between this wait and the end of the call, since slot_ has no lock.
  // Failures here are thrown to the caller, not sent to outcome_.
  worker_.WaitIdle();
  if (!slot_) slot_ = std::make_unique<TRecoverySlot>(folder_);
  slot_->Adopt(copy);
}

std::string TRecoveryKeeper::SpritePath() {
  worker_.WaitIdle();
  return slot_ ? slot_->SpritePath() : std::string();
}
