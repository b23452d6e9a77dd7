// Where recovery copies are kept, and making that folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "recovery/RecoveryFolder.h"
#include "shp/Errors.h"
#include "tests/support/TempDir.h"

namespace {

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

TEST(RecoveryFolder, MakesMissingFoldersForTheUserAlone) {
  TTempDir temp;
  const std::filesystem::path folder = temp.Path() / "state" / "shp-editor" / "recovery";
  MakePrivateFolder(folder.string());
  for (const auto& made : {folder, folder.parent_path(), folder.parent_path().parent_path()}) {
    struct stat info;
    ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  // Making it again is no failure.
  EXPECT_NO_THROW(MakePrivateFolder(folder.string()));
}

TEST(RecoveryFolder, AFolderThatCannotBeMadeIsReportedByName) {
  TTempDir temp;
  const std::string file = temp.WriteText("plain", "not a folder");
  for (const std::string& folder : {file, file + "/shp-editor/recovery", std::string()}) {
    try {
      MakePrivateFolder(folder);
      ADD_FAILURE() << "made " << folder;
    } catch (const EInOutError& error) {
      EXPECT_NE(std::string(error.what()).find("\"" + folder + "\""), std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
