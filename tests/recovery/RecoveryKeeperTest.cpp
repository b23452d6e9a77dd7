// Keeping an editor's copy up to date in the background, with every outcome told.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "recovery/RecoveryKeeper.h"
#include "tests/recovery/RecoveryTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Drives a keeper through writes and removals, then compares the files on disk with the outcomes
// it reported. Outcomes may arrive from the keeper's background work, so they are added under the
// mutex; the tests read them without it, only once the keeper is idle or destroyed.
struct TOutcomes {
  std::mutex mutex;
  std::vector<std::string> failures;  // "" for each success
  // The receiver holds a pointer to this object, which must therefore be declared before the
  // keeper and outlive it.
  TRecoveryKeeper::TOutcome Receiver() {
    return [this](const std::string& failure) {
      std::lock_guard lock(mutex);
      failures.push_back(failure);
    };
  }
};

std::shared_ptr<const TRecoverySnapshot> Shared(TRecoverySnapshot snapshot) {
  return std::make_shared<const TRecoverySnapshot>(std::move(snapshot));
}

TEST(RecoveryKeeper, WritesAndRemovesTheCopyAndEndsWithoutOne) {
  TTempDir temp;
  const std::string folder = temp.File("recovery");
  TOutcomes outcomes;
  {
    TRecoveryKeeper keeper(folder, outcomes.Receiver());
    keeper.Remove();  // nothing yet: no place is taken for it
    keeper.WaitIdle();
    EXPECT_EQ(keeper.SpritePath(), "");
    EXPECT_TRUE(NamesIn(folder).empty());

    const TRecoverySnapshot document = SmallDocument("/tank.shp", 3);
    keeper.Write(Shared(document));
    // No WaitIdle comes first: reading the file below works only if SpritePath waits for the write
    // just asked for.
    const std::string sprite = keeper.SpritePath();
    EXPECT_EQ(TTempDir::Read(sprite), SavedBytesOf(document));

    keeper.Remove();
    keeper.WaitIdle();
    EXPECT_FALSE(fs::exists(sprite));
    // The frames are the same as before, so this fails if a removed copy still counts as up to
    // date.
    keeper.Write(Shared(document));
    keeper.WaitIdle();
    EXPECT_TRUE(fs::exists(sprite));
  }
  EXPECT_TRUE(NamesIn(folder).empty());
  EXPECT_EQ(outcomes.failures, (std::vector<std::string>{"", "", "", ""}));
}

TEST(RecoveryKeeper, TellsEachFailureAndTriesAgainOnTheNextWrite) {
  TTempDir temp;
  const std::string blocker = temp.WriteText("state", "a file");
  TOutcomes outcomes;
  // A regular file sits where a parent folder is needed; construction must still succeed, leaving
  // the failure to be told by each write.
  TRecoveryKeeper keeper(blocker + "/recovery", outcomes.Receiver());
  keeper.Write(Shared(SmallDocument("/tank.shp", 1)));
  keeper.WaitIdle();
  keeper.Write(Shared(SmallDocument("/tank.shp", 2)));
  keeper.WaitIdle();
  ASSERT_EQ(outcomes.failures.size(), 2u);
  for (const std::string& failure : outcomes.failures)
    EXPECT_NE(failure.find(blocker), std::string::npos) << failure;

  // Once the folder can be made, the next write succeeds.
  fs::remove(blocker);
  keeper.Write(Shared(SmallDocument("/tank.shp", 3)));
  keeper.WaitIdle();
  EXPECT_EQ(outcomes.failures.back(), "");
  EXPECT_TRUE(fs::exists(keeper.SpritePath()));
}

}  // namespace
