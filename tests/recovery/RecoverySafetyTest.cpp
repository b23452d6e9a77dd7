// What nobody but the user may do to the recovery copies, and what a crash at any moment leaves:
// the folder must be the user's alone, files in it are never written or read through a link, a
// copy is never without its lock, and a copy being taken over is never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "recovery/RecoveryStore.h"
#include "shp/Errors.h"
#include "tests/recovery/RecoveryTestSupport.h"
#include "tests/support/UnprivilegedUser.h"

namespace {

namespace fs = std::filesystem;

class RecoverySafetyTest : public TRecoveryFolderTest {
 protected:
  // Files of the user's that an attack would overwrite.
  std::string sprite = temp.Write("tank.shp", SavedBytesOf(SmallDocument("/art/tank.shp", 9)));
  std::string text = temp.WriteText("notes.txt", "the user's notes");
  const std::vector<uint8_t> spriteBytes = TTempDir::Read(sprite);
  const std::vector<uint8_t> textBytes = TTempDir::Read(text);

  void ExpectUntouched() {
    EXPECT_EQ(TTempDir::Read(sprite), spriteBytes);
    EXPECT_EQ(TTempDir::Read(text), textBytes);
  }
};

std::string WriteFailure(TRecoverySlot& slot, const TRecoverySnapshot& snapshot) {
  try {
    slot.Write(snapshot, 5000);
  } catch (const EInOutError& failure) {
    return failure.what();
  }
  return "written";
}

// The attack as it was found: with the folder left open to others, a second user links the
// copy's names to the user's files and plants a fake copy that names one of them.
TEST_F(RecoverySafetyTest, ASecondUserCannotTurnTheCopiesAgainstTheUser) {
  if (!RunByRoot()) GTEST_SKIP() << "needs root: a second user to attack with";
  TRecoverySlot slot(folder);
  slot.Write(SmallDocument("/art/tank.shp", 1), 1000);
  // The folder open to others, and the folders above it open for them to pass.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  for (fs::path above = fs::path(folder).parent_path(); above != temp.Path();
       above = above.parent_path())
    ASSERT_EQ(chmod(above.c_str(), 0755), 0);
  const std::string key = slot.Key();
  const std::string fake = "99999-00000000000000ab";
  const TRecoverySnapshot planted = SmallDocument(sprite, 2);
  const std::string info =
      FormatRecoveryInfo({sprite, {1000, SavedBytesOf(planted).size(), 0}, std::nullopt});
  EXPECT_EQ(AsUnprivilegedUser([&] {
              fs::remove(PathOf(key + ".info"));
              fs::remove(PathOf(key + ".shp"));
              fs::create_symlink(text, PathOf(key + ".info"));
              fs::create_symlink(sprite, PathOf(key + ".shp"));
              std::ofstream(PathOf(fake + ".info")) << info;
              std::ofstream(PathOf(fake + ".lock"));
              const std::vector<uint8_t> bytes = SavedBytesOf(planted);
              std::ofstream(PathOf(fake + ".shp"), std::ios::binary)
                  .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
              return std::string("planted");
            }),
            "planted");

  // No copy is written into a folder open to others, and none is offered from it.
  const std::string message = WriteFailure(slot, SmallDocument("/art/tank.shp", 3));
  EXPECT_NE(message.find("\"" + folder + "\""), std::string::npos) << message;
  EXPECT_NE(message.find("other users have access to it"), std::string::npos) << message;
  EXPECT_TRUE(ClaimLeftCopies(folder).empty());
  ExpectUntouched();

  // The user closes the folder: the planted copy, not the user's own, is still never offered, nor
  // touched; the user's own copy replaces the links instead of writing through them.
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  EXPECT_TRUE(ClaimLeftCopies(folder).empty());
  EXPECT_TRUE(fs::exists(PathOf(fake + ".shp")));
  EXPECT_EQ(WriteFailure(slot, SmallDocument("/art/tank.shp", 4)), "written");
  ExpectUntouched();
  EXPECT_FALSE(fs::is_symlink(PathOf(key + ".shp")));
  EXPECT_EQ(TTempDir::Read(PathOf(key + ".shp")), SavedBytesOf(SmallDocument("/art/tank.shp", 4)));
}

TEST_F(RecoverySafetyTest, AFolderNotTheUsersAloneGetsNoCopyAndOffersNone) {
  LeaveCopy(folder, SmallDocument("/art/tank.shp", 1), 1000);
  for (const mode_t mode : {0777, 0755, 0770, 0711}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
    EXPECT_THROW(TRecoverySlot{folder}, EInOutError);
    EXPECT_TRUE(ClaimLeftCopies(folder).empty());
  }
  // A link to a private folder in its place is no better.
  const std::string real = folder + "-real";
  fs::rename(folder, real);
  ASSERT_EQ(chmod(real.c_str(), 0700), 0);
  fs::create_directory_symlink(real, folder);
  EXPECT_THROW(TRecoverySlot{folder}, EInOutError);
  EXPECT_TRUE(ClaimLeftCopies(folder).empty());
  // The copy waited: once the folder is the user's alone again, it is offered.
  fs::remove(folder);
  fs::rename(real, folder);
  EXPECT_EQ(ClaimLeftCopies(folder).size(), 1u);
}

// Only files that are regular files of the user's make a copy to offer; a copy made of links
// (here to a sound copy elsewhere) or of another user's files is neither offered nor touched.
class RecoveryForeignFiles : public RecoverySafetyTest {
 protected:
  const std::string elsewhere = temp.File("elsewhere");
  const std::string sound = LeaveCopy(elsewhere, SmallDocument(sprite, 1), 1000);
  const std::string key = "77777-0000000000000001";

  void SetUp() override {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
  }
  // Puts the sound copy's file of the suffix under key, as a copy of it or as a link to it.
  void Place(const std::string& suffix, bool asLink) {
    const fs::path from = fs::path(elsewhere) / (sound + suffix);
    if (asLink)
      fs::create_symlink(from, PathOf(key + suffix));
    else
      fs::copy_file(from, PathOf(key + suffix));
  }
  void ExpectNotOfferedNorTouched() {
    const std::vector<std::string> before = NamesIn(folder);
    EXPECT_TRUE(ClaimLeftCopies(folder).empty());
    EXPECT_EQ(NamesIn(folder), before);
    ExpectUntouched();
  }
};

TEST_F(RecoveryForeignFiles, ACopyWithALinkAmongItsFilesIsNeverOffered) {
  for (const std::string linked : {".info", ".shp", ".lock"}) {
    SCOPED_TRACE(linked);
    for (const std::string suffix : {".info", ".shp", ".lock"}) Place(suffix, suffix == linked);
    ExpectNotOfferedNorTouched();
    for (const std::string& name : NamesIn(folder)) fs::remove(PathOf(name));
  }
  // The same files as the user's own are offered.
  for (const std::string suffix : {".info", ".shp", ".lock"}) Place(suffix, false);
  EXPECT_EQ(ClaimLeftCopies(folder).size(), 1u);
}

TEST_F(RecoveryForeignFiles, ACopyOfAnotherUsersFilesIsNeverOffered) {
  if (!RunByRoot()) GTEST_SKIP() << "needs root: only root can give files to another user";
  for (const std::string given : {".info", ".shp", ".lock"}) {
    SCOPED_TRACE(given);
    for (const std::string suffix : {".info", ".shp", ".lock"}) Place(suffix, false);
    ASSERT_TRUE(GiveToUnprivilegedUser(PathOf(key + given)));
    ExpectNotOfferedNorTouched();
    for (const std::string& name : NamesIn(folder)) fs::remove(PathOf(name));
  }
}

}  // namespace
