// The recovery folder: each editor's own copy, and copies left by editors that died, found,
// checked, taken over, set aside or removed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryStore.h"
#include "shp/Errors.h"
#include "shp/SHP_TS.h"
#include "tests/recovery/RecoveryTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class RecoveryStoreTest : public ::testing::Test {
 protected:
  TTempDir temp;
  std::string folder = (temp.Path() / "state" / "shp-editor" / "recovery").string();

  std::string PathOf(const std::string& name) const { return (fs::path(folder) / name).string(); }
};

TEST_F(RecoveryStoreTest, ACopyIsTheSavedBytesWithItsOriginalAndFingerprint) {
  TRecoverySlot slot(folder);
  const TRecoverySnapshot first = SmallDocument("/work/tank.shp", 1);
  EXPECT_TRUE(slot.Write(first, 1000));
  EXPECT_TRUE(slot.HasCopy());
  EXPECT_EQ(TTempDir::Read(slot.SpritePath()), SavedBytesOf(first));

  // The reader gives back exactly the frames that were kept.
  TSHP_TS reader;
  reader.LoadFromFile(slot.SpritePath());
  ASSERT_EQ(reader.ImageCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(reader.IsValid(i) ? reader.Image(i) : T_SHP_Canvas(4, 3), *first.Frames[i]) << i;

  std::ifstream in(slot.InfoPath());
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const std::optional<TRecoveryInfo> info = ParseRecoveryInfo(text);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Original, "/work/tank.shp");
  EXPECT_EQ(info->Current.WrittenMs, 1000);
  EXPECT_EQ(info->Current.Size, SavedBytesOf(first).size());
  EXPECT_EQ(info->Current.Hash, FingerprintFile(slot.SpritePath()).Hash);
  EXPECT_FALSE(info->Previous);

  // The same frames again are not written again; changed frames are, naming the older version.
  EXPECT_FALSE(slot.Write(first, 2000));
  TRecoverySnapshot second = first;
  T_SHP_Canvas changed = *second.Frames[2];
  changed[3][2] = 200;
  second.Frames[2] = std::make_shared<const T_SHP_Canvas>(changed);
  EXPECT_TRUE(slot.Write(second, 3000));
  std::ifstream again(slot.InfoPath());
  const std::optional<TRecoveryInfo> later =
      ParseRecoveryInfo(std::string{std::istreambuf_iterator<char>(again), {}});
  ASSERT_TRUE(later);
  EXPECT_EQ(later->Current.WrittenMs, 3000);
  EXPECT_EQ(later->Previous, info->Current);
  EXPECT_EQ(TTempDir::Read(slot.SpritePath()), SavedBytesOf(second));

  slot.Remove();
  EXPECT_FALSE(slot.HasCopy());
  EXPECT_FALSE(fs::exists(slot.SpritePath()));
  EXPECT_FALSE(fs::exists(slot.InfoPath()));
}

TEST_F(RecoveryStoreTest, RunningEditorsKeepSeparateCopiesThatNobodyIsOffered) {
  {
    TRecoverySlot one(folder), two(folder);
    EXPECT_NE(one.Key(), two.Key());
    one.Write(SmallDocument("/a.shp", 1), 1000);
    two.Write(SmallDocument("/b.shp", 2), 2000);
    EXPECT_EQ(TTempDir::Read(one.SpritePath()), SavedBytesOf(SmallDocument("/a.shp", 1)));
    EXPECT_EQ(TTempDir::Read(two.SpritePath()), SavedBytesOf(SmallDocument("/b.shp", 2)));
    // Held by this very process and by a process that starts now alike.
    EXPECT_TRUE(ClaimLeftCopies(folder).empty());
    EXPECT_EQ(InEditorThatDies([&] { return std::to_string(ClaimLeftCopies(folder).size()); }),
              "0");
  }
  // A normal end leaves nothing behind.
  EXPECT_TRUE(NamesIn(folder).empty());
}

TEST_F(RecoveryStoreTest, CopiesOfDeadEditorsAreOfferedNewestFirstAndClaimedOnce) {
  const std::string older = LeaveCopy(folder, SmallDocument("/old.shp", 1), 1000);
  const std::string newest = LeaveCopy(folder, SmallDocument("/new.shp", 2), 3000);
  const std::string middle = LeaveCopy(folder, SmallDocument("/mid.shp", 3), 2000);
  {
    const auto copies = ClaimLeftCopies(folder);
    ASSERT_EQ(copies.size(), 3u);
    const std::string keys[] = {newest, middle, older};
    const std::string originals[] = {"/new.shp", "/mid.shp", "/old.shp"};
    const int64_t times[] = {3000, 2000, 1000};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(copies[i]->Key(), keys[i]);
      EXPECT_EQ(copies[i]->Damage(), "");
      EXPECT_EQ(copies[i]->Info().Original, originals[i]);
      EXPECT_EQ(copies[i]->Version().WrittenMs, times[i]);
    }
    // While this editor holds them, an editor starting now is not offered them too.
    EXPECT_EQ(InEditorThatDies([&] { return std::to_string(ClaimLeftCopies(folder).size()); }),
              "0");
  }
  // Let go of without a decision, they are offered again.
  EXPECT_EQ(ClaimLeftCopies(folder).size(), 3u);
}

TEST_F(RecoveryStoreTest, DeadEditorsFilesWithNothingToOfferAreClearedAway) {
  // An editor that never wrote a copy.
  InEditorThatDies([&] { return (new TRecoverySlot(folder))->Key(); });
  // One cut off in its first write, after the description and before the sprite.
  const std::string cut = LeaveCopy(folder, SmallDocument("/a.shp", 1), 1000);
  fs::remove(PathOf(cut + ".shp"));
  // One cut off while writing: its temporary file is left over too.
  const std::string temporary = LeaveCopy(folder, SmallDocument("/b.shp", 2), 2000);
  std::ofstream(PathOf("." + temporary + ".shp.saving-1234")) << "half";
  // Files that are not an editor's are left alone.
  std::ofstream(PathOf("notes.txt")) << "mine";

  const auto copies = ClaimLeftCopies(folder);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->Key(), temporary);
  const std::vector<std::string> expected = {temporary + ".info", temporary + ".lock",
                                             temporary + ".shp", "notes.txt"};
  EXPECT_EQ(NamesIn(folder), expected);
  copies[0]->Discard();
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"notes.txt"});
}

TEST_F(RecoveryStoreTest, ADamagedCopyIsToldApartAndSetAside) {
  struct TCase {
    const char* what;
    std::function<void(const std::string& sprite, const std::string& info)> damage;
  };
  const TCase cases[] = {
      {"a pixel changed",
       [](const std::string& sprite, const std::string&) {
         std::vector<uint8_t> bytes = TTempDir::Read(sprite);
         bytes.back() ^= 1;
         std::ofstream(sprite, std::ios::binary)
             .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
       }},
      {"the sprite cut short",
       [](const std::string& sprite, const std::string&) { fs::resize_file(sprite, 20); }},
      {"the sprite emptied",
       [](const std::string& sprite, const std::string&) { fs::resize_file(sprite, 0); }},
      {"the sprite a folder",
       [](const std::string& sprite, const std::string&) {
         fs::remove(sprite);
         fs::create_directory(sprite);
       }},
      {"the description garbage",
       [](const std::string&, const std::string& info) { std::ofstream(info) << "\x01\x02junk"; }},
      {"the description cut short",
       [](const std::string&, const std::string& info) { fs::resize_file(info, 30); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = LeaveCopy(folder, SmallDocument("/tank.shp", 5), 1000);
    c.damage(PathOf(key + ".shp"), PathOf(key + ".info"));
    {
      const auto copies = ClaimLeftCopies(folder);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_NE(copies[0]->Damage(), "");
      EXPECT_EQ(copies[0]->SetAside(), PathOf(key + ".shp.damaged"));
    }
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{key + ".info.damaged", key + ".shp.damaged"}));
    EXPECT_TRUE(ClaimLeftCopies(folder).empty());
    fs::remove_all(folder);
  }
}

TEST_F(RecoveryStoreTest, ACopyCutOffBetweenItsTwoFilesIsTheOneBefore) {
  const TRecoverySnapshot first = SmallDocument("/tank.shp", 1);
  const TRecoverySnapshot second = SmallDocument("/tank.shp", 2);
  const std::string key = InEditorThatDies([&] {
    auto* slot = new TRecoverySlot(folder);
    slot->Write(first, 1000);
    slot->Write(second, 2000);
    return slot->Key();
  });
  // As if the editor died after the new description and before the new sprite.
  const std::vector<uint8_t> bytes = SavedBytesOf(first);
  std::ofstream(PathOf(key + ".shp"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  const auto copies = ClaimLeftCopies(folder);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->Damage(), "");
  EXPECT_EQ(copies[0]->Version().WrittenMs, 1000);
}

TEST_F(RecoveryStoreTest, AnAdoptedCopyBecomesTheEditorsOwn) {
  const TRecoverySnapshot kept = SmallDocument("/tank.shp", 4);
  const std::string dead = LeaveCopy(folder, kept, 1000);
  {
    TRecoverySlot slot(folder);
    auto copies = ClaimLeftCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    slot.Adopt(*copies[0]);
    EXPECT_TRUE(slot.HasCopy());
    EXPECT_EQ(TTempDir::Read(slot.SpritePath()), SavedBytesOf(kept));
    const std::vector<std::string> own = {slot.Key() + ".info", slot.Key() + ".lock",
                                          slot.Key() + ".shp"};
    EXPECT_EQ(NamesIn(folder), own);
    // What is on disk is known: the same frames are not written again.
    EXPECT_FALSE(slot.Write(kept, 2000));
    EXPECT_TRUE(ClaimLeftCopies(folder).empty());
  }
  EXPECT_TRUE(NamesIn(folder).empty());
}

TEST_F(RecoveryStoreTest, AFailedWriteKeepsTheCopyBeforeIt) {
  TRecoverySlot slot(folder);
  const TRecoverySnapshot small = SmallDocument("/tank.shp", 1);
  slot.Write(small, 1000);

  // A file-size limit stands in for a full disk: the sprite's write fails part way.
  TRecoverySnapshot large{"/tank.shp", 256, 256, {}};
  T_SHP_Canvas diagonal(256, 256);
  for (int x = 0; x < 256; ++x) diagonal[x][x] = 9;
  large.Frames.push_back(std::make_shared<const T_SHP_Canvas>(diagonal));
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = 16 * 1024;
  setrlimit(RLIMIT_FSIZE, &limited);
  EXPECT_THROW(slot.Write(large, 2000), EInOutError);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(TTempDir::Read(slot.SpritePath()), SavedBytesOf(small));
  EXPECT_EQ(NamesIn(folder).size(), 3u) << "no temporary file is left";
  // The copy left as it is still checks out as sound.
  std::ifstream in(slot.InfoPath());
  const auto info = ParseRecoveryInfo(std::string{std::istreambuf_iterator<char>(in), {}});
  ASSERT_TRUE(info && info->Previous);
  EXPECT_EQ(info->Previous->Hash, FingerprintFile(slot.SpritePath()).Hash);
  // And the next write goes through.
  EXPECT_TRUE(slot.Write(large, 3000));
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeHoldsNoCopies) {
  const std::string file = temp.WriteText("state", "a file, not a folder");
  const std::string blocked = file + "/shp-editor/recovery";
  EXPECT_THROW(TRecoverySlot{blocked}, EInOutError);
  EXPECT_TRUE(ClaimLeftCopies(blocked).empty());
}

}  // namespace
