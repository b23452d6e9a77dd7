#pragma once
// The recovery folder's content: each running editor keeps at most one recovery copy of its
// document there, and a copy left by an editor that is no longer running can be found, checked,
// taken over, set aside or removed.
//
// The folder is private (shp/PrivateFolder.h): the user's own, with no access for anyone else,
// or no copy is written there and none is offered from it. A copy whose files are not regular
// files of the user's is never offered.
//
// A running editor's files share a key, "<process id>-<random>", so neither a second editor nor
// a later process that happens to get the same id ever takes them for its own:
//   <key>.lock   held locked (flock) by its editor for as long as it runs; the system lets go of
//                the lock when the process ends in any way, a kill or a crash included
//   <key>.info   the description (RecoveryInfo.h): the original file, when and what was written
//   <key>.shp    the document as an SHP (TS) file, written as Save As writes
// Both copy files are replaced only once their new content is complete, so the folder never
// holds half a copy, and a copy is never written without its lock: should the folder or the lock
// file have been removed while the editor ran, both are made again first. A copy set aside as
// damaged gets ".damaged" after each name and is left for the user to look at.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/FileDescriptor.h"
#include "recovery/RecoveryInfo.h"
#include "shp/Canvas.h"
#include "shp/PrivateFolder.h"

// What a recovery copy holds: the document's frames as they were at one moment, and the file
// the document belongs to. The frames are copies that nobody changes, so they can be written
// while editing goes on, and a frame that did not change is shared with the snapshot before.
struct TRecoverySnapshot {
  std::string Original;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<std::shared_ptr<const T_SHP_Canvas>> Frames;  // null: a frame without pixels
};

class TLeftCopy;

// One running editor's place in the recovery folder. Not safe to use from two threads at once.
class TRecoverySlot {
 public:
  // Makes the folder if need be and takes a new key whose lock this process holds. Raises
  // EInOutError when the folder or the lock file cannot be made, or the folder is not private.
  explicit TRecoverySlot(std::string folder);
  // A normal end: the copy, if any, and the lock file are removed.
  ~TRecoverySlot();
  TRecoverySlot(const TRecoverySlot&) = delete;
  TRecoverySlot& operator=(const TRecoverySlot&) = delete;

  const std::string& Key() const { return key_; }
  std::string SpritePath() const;
  std::string InfoPath() const;
  bool HasCopy() const { return onDisk_.has_value(); }

  // Writes the snapshot as this editor's copy: the description first, then the sprite. Answers
  // false, writing nothing, when the copy on disk already holds exactly these bytes for the same
  // original. Raises ERangeError for a document the format cannot hold and EInOutError when a
  // file cannot be written; the copy written before, if any, then stays as it was.
  bool Write(const TRecoverySnapshot& snapshot, int64_t nowMs);

  // Removes the copy (the document was saved, or its changes given up). Removing what is not
  // there is not a failure.
  void Remove();

  // Makes a left copy this editor's own: its files take this slot's names and the left copy's
  // lock is let go, so the recovered document stays protected by the copy it came from. At every
  // moment of it, one complete copy is on disk for a later start to offer: this slot's
  // description is written first (a description without a sprite offers nothing), then the
  // sprite is renamed from one key to the other in one step, and only then are the left copy's
  // other files removed.
  void Adopt(TLeftCopy& copy);

 private:
  // Makes the folder and this key's lock file again when they were removed since the last write.
  void KeepPlace();
  void MakeLock();

  std::string path_;
  TPrivateFolder folder_;
  std::string key_;
  TFileDescriptor lock_;                // held for as long as this slot exists
  std::optional<TCopyVersion> onDisk_;  // the sprite this slot last put on disk
  std::string onDiskOriginal_;
  std::vector<uint8_t> bytes_;  // the sprite's bytes, kept for the next write's use
};

// A copy left by an editor that is no longer running. While this object holds it, its lock is
// held, so an editor starting at the same moment does not offer it too. Destroying the object
// lets go of the copy and leaves its files as they are.
class TLeftCopy {
 public:
  TLeftCopy(std::shared_ptr<const TPrivateFolder> folder, std::string key, TFileDescriptor lock);
  ~TLeftCopy();
  TLeftCopy(const TLeftCopy&) = delete;
  TLeftCopy& operator=(const TLeftCopy&) = delete;

  const std::string& Key() const { return key_; }
  std::string SpritePath() const;
  std::string InfoPath() const;

  // Empty for a sound copy; otherwise why it cannot be trusted, in words for the user.
  const std::string& Damage() const { return damage_; }
  // The description (for a damaged copy only as far as it could be read).
  const TRecoveryInfo& Info() const { return info_; }
  // The version the sprite on disk matched: when it was written, its size and fingerprint.
  const TCopyVersion& Version() const { return version_; }

  // Removes the copy's files and its lock file.
  void Discard();
  // Renames the copy's files with ".damaged" after their names and removes its lock file.
  // Answers the sprite's new name.
  std::string SetAside();
  // Marks the copy damaged for the given reason (a load that failed after the checks here).
  void MarkDamaged(std::string why) { damage_ = std::move(why); }

 private:
  friend class TRecoverySlot;
  friend std::vector<std::unique_ptr<TLeftCopy>> ClaimLeftCopies(const std::string& folder);
  // False for a copy whose files are not the user's own: it is not offered, nor touched.
  bool Check();

  std::shared_ptr<const TPrivateFolder> folder_;
  std::string key_;
  TFileDescriptor lock_;
  std::string damage_;
  TRecoveryInfo info_;
  TCopyVersion version_;
  int64_t sortTime_ = 0;
};

// The copies left by editors no longer running, each checked, newest first (damaged ones by the
// time their files were last changed). An editor is no longer running when its lock file is not
// locked, or, for a copy without a lock file, when no process has its id any more. Files of such
// editors that hold no copy to offer (a lock alone, a description without a sprite, a temporary
// file of a write that was cut off) are cleared away on the way. A sprite whose size is not one
// its description names is damaged without a byte of it being read. A folder that does not
// exist, cannot be read or is not private holds no copies.
std::vector<std::unique_ptr<TLeftCopy>> ClaimLeftCopies(const std::string& folder);

// The fingerprint and size of a file's bytes. Raises EInOutError when it cannot be read.
TCopyVersion FingerprintFile(const std::string& path);

// Called with the number of each step of TRecoverySlot::Adopt once it is done (1: the
// description written, 2: the sprite renamed); tests end the process there to see what a crash
// at that moment leaves. Empty otherwise.
extern std::function<void(int step)> AdoptStepDone;
