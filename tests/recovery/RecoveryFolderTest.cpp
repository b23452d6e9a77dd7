// Where recovery copies and backups are kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "recovery/RecoveryFolder.h"

namespace {

// Each row hands its two values straight to RecoveryFolderFor, so the real environment plays no
// part; a null pointer stands for an unset variable. With "state" and "/home/ann", the relative
// first value is passed over and the answer comes from home; with neither usable, the answer is
// empty.
TEST(RecoveryFolder, FollowsTheStateFolderRules) {
  struct TCase {
    const char* stateHome;
    const char* home;
    std::string expected;
  };
  const TCase cases[] = {
      {"/state", "/home/ann", "/state/shp-editor/recovery"},
      {"/state/", "/home/ann", "/state/shp-editor/recovery"},
      {nullptr, "/home/ann", "/home/ann/.local/state/shp-editor/recovery"},
      {"", "/home/ann", "/home/ann/.local/state/shp-editor/recovery"},
      // A relative value is not valid and is ignored.
      {"state", "/home/ann", "/home/ann/.local/state/shp-editor/recovery"},
      {"/state", nullptr, "/state/shp-editor/recovery"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RecoveryFolderFor(c.stateHome, c.home, "shp-editor"), c.expected)
        << (c.stateHome ? c.stateHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(RecoveryFolder, BackupsGoBesideTheRecoveryFolder) {
  // This one does read the real environment, so only the relation is checked:
  // ".../shp-editor/recovery" must pair with ".../shp-editor/backups".
  EXPECT_EQ(std::filesystem::path(RecoveryFolder("shp-editor")).parent_path() / "backups",
            std::filesystem::path(BackupFolder("shp-editor")));
}

}  // namespace
