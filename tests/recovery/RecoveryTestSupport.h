#pragma once
// Helpers for recovery tests: small documents to keep, and editors that die.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recovery/RecoveryStore.h"
#include "shp/ShpWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

// A document of three 4 x 3 frames whose pixels depend on seed, one of them without content.
inline TRecoverySnapshot SmallDocument(const std::string& original, int seed) {
  TRecoverySnapshot snapshot{original, 4, 3, {}};
  for (int f = 0; f < 3; ++f) {
    T_SHP_Canvas frame(4, 3);
    if (f != 1)
      for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) frame[x][y] = static_cast<uint8_t>((x + 3 * y + seed + f) % 7);
    snapshot.Frames.push_back(std::make_shared<const T_SHP_Canvas>(std::move(frame)));
  }
  return snapshot;
}

// The bytes Save As writes for the snapshot's frames.
inline std::vector<uint8_t> SavedBytesOf(const TRecoverySnapshot& snapshot) {
  TShpDocumentView view{snapshot.Width, snapshot.Height, {}};
  for (const auto& frame : snapshot.Frames) view.Frames.push_back(frame.get());
  return BuildShpBytes(view);
}

// Runs body in a child process that is then killed outright, as a crashed editor ends: nothing is
// cleaned up and the system lets go of its locks. Answers the text body returned.
inline std::string InEditorThatDies(const std::function<std::string()>& body) {
  const TChildOutcome outcome = RunInChild([&](int report) {
    try {
      if (!WriteReport(report, body())) _exit(4);
    } catch (...) {
      _exit(3);
    }
    close(report);
    kill(getpid(), SIGKILL);
    _exit(5);
  });
  EXPECT_TRUE(WIFSIGNALED(outcome.Status) && WTERMSIG(outcome.Status) == SIGKILL)
      << "child status " << outcome.Status;
  return outcome.Said;
}

// Leaves a copy as an editor killed after writing it does; answers the copy's key.
inline std::string LeaveCopy(const std::string& folder, const TRecoverySnapshot& snapshot,
                             int64_t writtenMs) {
  return InEditorThatDies([&] {
    // Never destroyed: the process is killed with the slot in use.
    auto* slot = new TRecoverySlot(folder);
    slot->Write(snapshot, writtenMs);
    return slot->Key();
  });
}

// The names in a folder, sorted; none when it does not exist.
inline std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A recovery folder of a test's own, not made yet.
class TRecoveryFolderTest : public ::testing::Test {
 protected:
  TTempDir temp;
  std::string folder = (temp.Path() / "state" / "shp-editor" / "recovery").string();

  std::string PathOf(const std::string& name) const {
    return (std::filesystem::path(folder) / name).string();
  }
};
