// The folder that holds what is the user's alone: made and accepted only for the user, and files
// in it never reached through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shp/Errors.h"
#include "shp/PrivateFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnprivilegedUser.h"

namespace {

namespace fs = std::filesystem;

std::string FailureOf(const std::string& path) {
  try {
    TPrivateFolder::Make(path);
  } catch (const EInOutError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(PrivateFolder, MakesMissingFoldersForTheUserAlone) {
  TTempDir temp;
  const fs::path folder = temp.Path() / "state" / "shp-editor" / "recovery";
  const TPrivateFolder made = TPrivateFolder::Make(folder.string());
  EXPECT_TRUE(made.IsOpen());
  EXPECT_TRUE(made.StillAtItsPath());
  for (const auto& path : {folder, folder.parent_path(), folder.parent_path().parent_path()}) {
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
  }
  // Making it again is no failure.
  EXPECT_NO_THROW(TPrivateFolder::Make(folder.string()));
  fs::remove(folder);
  EXPECT_FALSE(made.StillAtItsPath());
}

// Others could read the user's pictures from such a folder, or plant files and links in it.
TEST(PrivateFolder, RefusesAFolderThatIsNotTheUsersAlone) {
  TTempDir temp;
  const std::string real = temp.File("real");
  ASSERT_TRUE(fs::create_directory(real));
  ASSERT_EQ(chmod(real.c_str(), 0700), 0);
  fs::create_directory_symlink(real, temp.Path() / "link");
  temp.WriteText("file", "not a folder");
  struct TCase {
    std::string Path;
    mode_t Mode;  // 0: left as it is
    const char* Reason;
  };
  const TCase cases[] = {
      {temp.File("open"), 0777, "other users have access to it (mode 0777)"},
      {temp.File("group"), 0750, "other users have access to it (mode 0750)"},
      {temp.File("passable"), 0701, "other users have access to it (mode 0701)"},
      {temp.File("sticky"), 01777, "other users have access to it (mode 1777)"},
      {temp.File("link"), 0, "it is a symbolic link, not a folder"},
      {temp.File("file"), 0, "Not a directory"},
      {temp.File("file/below"), 0, "Not a directory"},
  };
  for (const TCase& c : cases) {
    if (c.Mode != 0) {
      fs::create_directory(c.Path);
      ASSERT_EQ(chmod(c.Path.c_str(), c.Mode), 0);
    }
    const std::string message = FailureOf(c.Path);
    EXPECT_NE(message.find("\"" + c.Path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
    EXPECT_THROW(TPrivateFolder::OpenExisting(c.Path), EInOutError) << c.Path;
  }
  // A folder that was private when opened and no longer is, is refused from then on.
  const TPrivateFolder held = TPrivateFolder::Make(real);
  EXPECT_NO_THROW(held.Verify());
  ASSERT_EQ(chmod(real.c_str(), 0755), 0);
  EXPECT_THROW(held.Verify(), EInOutError);
}

TEST(PrivateFolder, RefusesAnotherUsersFolder) {
  if (!RunByRoot()) GTEST_SKIP() << "needs root: no folder of another user can be made without it";
  TTempDir temp;
  const std::string theirs = temp.File("theirs");
  fs::create_directory(theirs);
  ASSERT_EQ(chmod(theirs.c_str(), 0700), 0);
  ASSERT_TRUE(GiveToUnprivilegedUser(theirs));
  EXPECT_NE(FailureOf(theirs).find("it belongs to another user"), std::string::npos);
}

// A link or a second hard link under a file's name is replaced by the new file, never written
// through; and a file is read only when it is a regular file of the user's.
TEST(PrivateFolder, FilesAreNeverReachedThroughALink) {
  TTempDir temp;
  const std::string victim = temp.WriteText("victim.txt", "the user's own text");
  const std::string hardVictim = temp.WriteText("hard.txt", "linked text");
  const TPrivateFolder folder = TPrivateFolder::Make(temp.File("private"));
  fs::create_symlink(victim, folder.PathOf("soft"));
  fs::create_hard_link(hardVictim, folder.PathOf("hard"));
  ASSERT_EQ(mkfifo(folder.PathOf("pipe").c_str(), 0600), 0);

  errno = 0;
  EXPECT_FALSE(folder.OpenOwnFile("soft").IsOpen());
  EXPECT_EQ(errno, ELOOP);
  EXPECT_FALSE(folder.OpenOwnFile("pipe").IsOpen());
  EXPECT_EQ(errno, ENOTSUP);
  EXPECT_TRUE(folder.OpenOwnFile("hard").IsOpen());

  for (const char* name : {"soft", "hard", "pipe"}) {
    folder.WriteFile(name, std::string("copy"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.PathOf(name)))) << name;
    EXPECT_EQ(fs::hard_link_count(folder.PathOf(name)), 1u) << name;
    EXPECT_EQ(TTempDir::Read(folder.PathOf(name)), (std::vector<uint8_t>{'c', 'o', 'p', 'y'}));
  }
  EXPECT_EQ(TTempDir::Read(victim).size(), std::string("the user's own text").size());
  EXPECT_EQ(TTempDir::Read(hardVictim).size(), std::string("linked text").size());
  std::vector<std::string> names = folder.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"hard", "pipe", "soft"}));

  if (RunByRoot()) {
    ASSERT_TRUE(GiveToUnprivilegedUser(folder.PathOf("hard")));
    EXPECT_FALSE(folder.OpenOwnFile("hard").IsOpen());
    EXPECT_EQ(errno, EPERM);
  }
}

}  // namespace
