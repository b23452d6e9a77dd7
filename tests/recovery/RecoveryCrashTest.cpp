// What an editor that dies at any moment leaves in the recovery folder, and what the next start
// makes of it: a copy written after its folder or lock file was removed, a copy without a lock,
// a take-over cut off at each of its steps, and a copy grown far past its description.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "recovery/RecoveryStore.h"
#include "tests/recovery/RecoveryTestSupport.h"

namespace {

namespace fs = std::filesystem;

using RecoveryCrashTest = TRecoveryFolderTest;

// The copy's writer makes what was removed again, the lock first, so the last copy before the
// kill is offered.
TEST_F(RecoveryCrashTest, ACopyWrittenAfterItsFolderOrLockWasRemovedIsOffered) {
  struct TCase {
    const char* What;
    std::function<void(const std::string& folder, const std::string& key)> Remove;
  };
  const TCase cases[] = {
      {"the whole state folder",
       [](const std::string& folder, const std::string&) {
         fs::remove_all(fs::path(folder).parent_path().parent_path());
       }},
      {"the lock file",
       [](const std::string& folder, const std::string& key) {
         fs::remove(fs::path(folder) / (key + ".lock"));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TRecoverySnapshot last = SmallDocument("/art/tank.shp", 3);
    InEditorThatDies([&] {
      auto* slot = new TRecoverySlot(folder);
      slot->Write(SmallDocument("/art/tank.shp", 1), 1000);
      c.Remove(folder, slot->Key());
      slot->Write(SmallDocument("/art/tank.shp", 2), 2000);
      slot->Write(last, 3000);
      return slot->Key();
    });
    const auto copies = ClaimLeftCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->Damage(), "");
    EXPECT_EQ(copies[0]->Version().WrittenMs, 3000);
    EXPECT_EQ(TTempDir::Read(copies[0]->SpritePath()), SavedBytesOf(last));
    copies[0]->Discard();
  }
}

// A copy left without its lock file (by an older editor, or a lock removed by hand) is offered
// once its editor is gone, and only to one starting editor; while a process with its editor's id
// runs, it is left alone.
TEST_F(RecoveryCrashTest, ACopyWithoutALockIsOfferedOnceItsEditorIsGone) {
  const std::string dead = LeaveCopy(folder, SmallDocument("/dead.shp", 1), 1000);
  fs::remove(PathOf(dead + ".lock"));
  // The same files under the id of a process that runs: this one.
  const std::string running = std::to_string(getpid()) + "-00000000000000aa";
  for (const char* suffix : {".info", ".shp"})
    fs::copy_file(PathOf(dead + suffix), PathOf(running + suffix));
  {
    const auto copies = ClaimLeftCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->Key(), dead);
    EXPECT_EQ(copies[0]->Damage(), "");
    // Claimed with a lock of its own: an editor starting meanwhile is not offered it too.
    EXPECT_EQ(InEditorThatDies([&] { return std::to_string(ClaimLeftCopies(folder).size()); }),
              "0");
  }
  EXPECT_TRUE(fs::exists(PathOf(running + ".shp")));
  EXPECT_TRUE(fs::exists(PathOf(running + ".info")));
}

// A take-over cut off at any step leaves exactly one complete copy, offered at the next start
// with the work and the file it belongs to.
TEST_F(RecoveryCrashTest, ATakeOverCutOffAtAnyStepLeavesOneCompleteCopy) {
  const TRecoverySnapshot work = SmallDocument("/art/tank.shp", 6);
  for (const int step : {1, 2, 3}) {
    SCOPED_TRACE(step);
    const std::string left = LeaveCopy(folder, work, 1000);
    InEditorThatDies([&] {
      auto* slot = new TRecoverySlot(folder);
      auto* copies = new std::vector<std::unique_ptr<TLeftCopy>>(ClaimLeftCopies(folder));
      if (copies->size() != 1) return std::string("no copy to take over");
      // Step 3: killed once the take-over is complete, with the copy the editor's own.
      AdoptStepDone = [step](int done) {
        if (done == step) kill(getpid(), SIGKILL);
      };
      slot->Adopt(*copies->front());
      return slot->Key();
    });
    const auto copies = ClaimLeftCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->Damage(), "");
    EXPECT_EQ(copies[0]->Info().Original, "/art/tank.shp");
    EXPECT_EQ(copies[0]->Version().WrittenMs, 1000);
    EXPECT_EQ(TTempDir::Read(copies[0]->SpritePath()), SavedBytesOf(work));
    EXPECT_EQ(copies[0]->Key() == left, step == 1);
    copies[0]->Discard();
    EXPECT_TRUE(NamesIn(folder).empty());
  }
}

// A copy's size is compared with its description before a byte of it is read: a sprite grown
// to a terabyte (sparse, so it takes no room) is damaged at once. The check runs in a child
// process allowed a few seconds of processor time, which reading the terabyte would take many
// times over.
TEST_F(RecoveryCrashTest, AGiantCopyIsToldDamagedWithoutReadingIt) {
  const std::string key = LeaveCopy(folder, SmallDocument("/art/tank.shp", 1), 1000);
  fs::resize_file(PathOf(key + ".shp"), std::uintmax_t{1} << 40);
  const TChildOutcome outcome = RunInChild([&](int report) {
    const rlimit cpu{5, 5};
    setrlimit(RLIMIT_CPU, &cpu);
    const auto copies = ClaimLeftCopies(folder);
    _exit(WriteReport(report, copies.size() == 1 ? copies[0]->Damage() : "no copy") ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(outcome.Status)) << "the child was stopped: it read the copy";
  EXPECT_EQ(outcome.Said, "its content is not what the editor wrote");
}

}  // namespace
