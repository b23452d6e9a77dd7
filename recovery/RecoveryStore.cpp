#include "recovery/RecoveryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#include "base/FileDescriptor.h"
#include "base/Quoted.h"
#include "base/WholeNumber.h"
#include "recovery/ContentHash.h"
#include "shp/Errors.h"
#include "shp/ShpWriter.h"

namespace {

constexpr const char* kLock = ".lock";
constexpr const char* kInfo = ".info";
constexpr const char* kSprite = ".shp";
constexpr const char* kDamaged = ".damaged";
// A description is a few lines; anything much longer is not one.
constexpr std::size_t kMaxInfoBytes = 64 * 1024;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw EInOutError("Cannot " + what + " " + Quoted(path) + ": " +
                    std::system_category().message(error) + ".");
}

// "<digits>-<16 hex digits>": only names of that shape are taken for an editor's files.
bool IsKey(const std::string& text) {
  const std::size_t dash = text.find('-');
  if (dash == 0 || dash == std::string::npos || text.size() != dash + 17) return false;
  for (std::size_t i = 0; i < dash; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  for (std::size_t i = dash + 1; i < text.size(); ++i)
    if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f'))) return false;
  return true;
}

std::string NewKey() {
  std::random_device random;
  const uint64_t value = (static_cast<uint64_t>(random()) << 32) ^ random();
  std::ostringstream key;
  key << getpid() << '-';
  key.width(16);
  key.fill('0');
  key << std::hex << value;
  return key.str();
}

// The whole of a small file, or nothing when it cannot be read, is not the user's own or is
// larger than limit.
std::optional<std::string> ReadSmallFile(const TPrivateFolder& folder, const std::string& name,
                                         std::size_t limit) {
  const TFileDescriptor file = folder.OpenOwnFile(name);
  if (!file.IsOpen()) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = read(file.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) return text;
    if (got < 0 || text.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

int64_t ModifiedMs(const TPrivateFolder& folder, const std::string& name) {
  struct stat info;
  if (fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

bool Exists(const TPrivateFolder& folder, const std::string& name) {
  struct stat info;
  return fstatat(folder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// Removes the temporary files of writes that were cut off and a lock file never put in place:
// every file whose name begins with "." and the key.
void RemoveTemporaries(const TPrivateFolder& folder, const std::string& key) {
  const std::string prefix = "." + key + ".";
  for (const std::string& name : folder.Names())
    if (name.starts_with(prefix)) folder.Remove(name);
}

// Removes a key's copy, its temporary files and its lock file. The lock file goes last, and the
// caller lets go of the lock only after this: another editor that opened the lock file meanwhile
// finds it locked, and one that comes later finds no files of this key at all.
void RemoveKeyFiles(const TPrivateFolder& folder, const std::string& key) {
  folder.Remove(key + kSprite);
  folder.Remove(key + kInfo);
  RemoveTemporaries(folder, key);
  folder.Remove(key + kLock);
}

// A lock file under a new hidden name, locked by this process before anybody can see it under
// its real name. Not open, errno set, when it cannot be made.
TFileDescriptor MakeHiddenLock(const TPrivateFolder& folder, const std::string& key,
                               std::string& hidden) {
  std::random_device random;
  TFileDescriptor held;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << '.' << key << ".lock-new-" << std::hex << random();
    hidden = name.str();
    held = TFileDescriptor(openat(folder.Fd(), hidden.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (held.IsOpen() || errno != EEXIST) break;
  }
  if (held.IsOpen() && flock(held.Get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    held.Close();
    folder.Remove(hidden);
    errno = error;
  }
  return held;
}

// The process whose id begins the key, if any, still runs.
bool ProcessOfKeyRuns(const std::string& key) {
  const std::optional<int64_t> pid = WholeNumber<int64_t>(key.substr(0, key.find('-')));
  if (!pid || *pid <= 0 || *pid > std::numeric_limits<pid_t>::max()) return false;
  return kill(static_cast<pid_t>(*pid), 0) == 0 || errno == EPERM;
}

enum class TLockState { Taken, Held, Foreign };

// Takes the lock of a key found in the folder, without waiting. A key without a lock file whose
// editor is gone (its lock file was removed while it ran) gets one here, made as a running
// editor makes its own, so that only one starting editor takes it. A lock file that is not a
// regular file of the user's marks files that are not the user's own.
TLockState TryLock(const TPrivateFolder& folder, const std::string& key, TFileDescriptor& lock) {
  const std::string name = key + kLock;
  lock = folder.OpenOwnFile(name, true);
  if (!lock.IsOpen()) {
    if (errno != ENOENT) return TLockState::Foreign;
    if (ProcessOfKeyRuns(key)) return TLockState::Held;
    std::string hidden;
    lock = MakeHiddenLock(folder, key, hidden);
    if (!lock.IsOpen()) return TLockState::Held;
    // A link fails rather than replace a lock file another starting editor put in place first.
    const bool placed = linkat(folder.Fd(), hidden.c_str(), folder.Fd(), name.c_str(), 0) == 0;
    folder.Remove(hidden);
    if (!placed) lock.Close();
    return placed ? TLockState::Taken : TLockState::Held;
  }
  if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
    lock.Close();
    return TLockState::Held;
  }
  return TLockState::Taken;
}

TCopyVersion Fingerprint(int fd, const std::string& path) {
  TContentHash hash;
  std::vector<uint8_t> buffer(std::size_t{1} << 20);
  while (true) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("read", path, errno);
    if (got == 0) break;
    hash.Add(buffer.data(), static_cast<std::size_t>(got));
  }
  return {0, hash.ByteCount(), hash.Value()};
}

}  // namespace

std::function<void(int step)> AdoptStepDone;

TCopyVersion FingerprintFile(const std::string& path) {
  const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.IsOpen()) Fail("read", path, errno);
  return Fingerprint(file.Get(), path);
}

// --- TRecoverySlot ---------------------------------------------------------------------------

TRecoverySlot::TRecoverySlot(std::string folder)
    : path_(std::move(folder)), folder_(TPrivateFolder::Make(path_)) {
  for (int attempt = 0; attempt < 100 && key_.empty(); ++attempt) {
    const std::string key = NewKey();
    if (Exists(folder_, key + kLock)) continue;
    key_ = key;
    try {
      MakeLock();
    } catch (...) {
      key_.clear();
      throw;
    }
  }
  if (key_.empty()) Fail("make the lock file in", path_, EEXIST);
}

void TRecoverySlot::MakeLock() {
  // The lock is taken on a file under a hidden name and only then renamed into place, so no
  // other editor ever sees this key's lock file unlocked and takes the key for a dead one.
  std::string hidden;
  TFileDescriptor held = MakeHiddenLock(folder_, key_, hidden);
  if (!held.IsOpen()) Fail("make the lock file", folder_.PathOf(hidden), errno);
  if (!folder_.Rename(hidden, key_ + kLock)) {
    const int error = errno;
    folder_.Remove(hidden);
    Fail("make the lock file", folder_.PathOf(key_ + kLock), error);
  }
  lock_ = std::move(held);
}

void TRecoverySlot::KeepPlace() {
  bool moved = false;
  if (folder_.StillAtItsPath()) {
    folder_.Verify();
  } else {
    folder_ = TPrivateFolder::Make(path_);
    moved = true;
  }
  struct stat placed, held;
  const bool lockInPlace =
      !moved && fstatat(folder_.Fd(), (key_ + kLock).c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0 &&
      fstat(lock_.Get(), &held) == 0 && placed.st_dev == held.st_dev &&
      placed.st_ino == held.st_ino;
  if (lockInPlace) return;
  MakeLock();
  // What was on disk went with the old folder or lock: the next copy is written in full.
  onDisk_.reset();
  onDiskOriginal_.clear();
}

// The lock is let go of after the body, when lock_ is destroyed: only once the files are gone.
TRecoverySlot::~TRecoverySlot() {
  if (folder_.IsOpen()) RemoveKeyFiles(folder_, key_);
}

std::string TRecoverySlot::SpritePath() const { return folder_.PathOf(key_ + kSprite); }
std::string TRecoverySlot::InfoPath() const { return folder_.PathOf(key_ + kInfo); }

bool TRecoverySlot::Write(const TRecoverySnapshot& snapshot, int64_t nowMs) {
  TShpDocumentView view;
  view.Width = snapshot.Width;
  view.Height = snapshot.Height;
  view.Frames.reserve(snapshot.Frames.size());
  for (const auto& frame : snapshot.Frames) view.Frames.push_back(frame.get());
  // The bytes are made before anything is written: the description names their fingerprint.
  // Their memory stays from one write to the next, so a copy does not fault in fresh pages.
  const TShpLayout layout = PlanShpLayout(view);
  bytes_.clear();
  bytes_.reserve(layout.FileSize);
  TContentHash hash;
  EmitShpBytes(layout, view, [this, &hash](const uint8_t* data, std::size_t size) {
    bytes_.insert(bytes_.end(), data, data + size);
    hash.Add(data, size);
  });
  const std::vector<uint8_t>& bytes = bytes_;
  const TCopyVersion version{nowMs, bytes.size(), hash.Value()};
  // The folder or the lock may have been removed while the editor ran: never a copy without
  // its lock, which a later start would take for one of a running editor.
  KeepPlace();
  if (onDisk_ && onDisk_->Size == version.Size && onDisk_->Hash == version.Hash &&
      onDiskOriginal_ == snapshot.Original)
    return false;

  folder_.WriteFile(key_ + kInfo, FormatRecoveryInfo({snapshot.Original, version, onDisk_}));
  folder_.WriteFile(key_ + kSprite, bytes.data(), bytes.size());
  onDisk_ = version;
  onDiskOriginal_ = snapshot.Original;
  return true;
}

void TRecoverySlot::Remove() {
  // The sprite goes first: a description left alone by a cut-off removal offers nothing.
  if (!folder_.Remove(key_ + kSprite) && errno != ENOENT) Fail("remove", SpritePath(), errno);
  if (!folder_.Remove(key_ + kInfo) && errno != ENOENT) Fail("remove", InfoPath(), errno);
  onDisk_.reset();
  onDiskOriginal_.clear();
  std::vector<uint8_t>().swap(bytes_);
}

void TRecoverySlot::Adopt(TLeftCopy& copy) {
  KeepPlace();
  // A description of this slot's own beside another sprite would make both look damaged.
  if (HasCopy()) Remove();
  // 1. This key's description, naming the sprite as it is: a description alone offers nothing,
  //    so until the next step the left copy is still the one a later start offers.
  folder_.WriteFile(key_ + kInfo,
                    FormatRecoveryInfo({copy.Info().Original, copy.Version(), std::nullopt}));
  if (AdoptStepDone) AdoptStepDone(1);
  // 2. The sprite moves from one key to the other in one step: before it, the left copy is
  //    complete; after it, this slot's copy is, and the left key holds a description alone.
  const std::string from = copy.key_ + kSprite;
  if (renameat(copy.folder_->Fd(), from.c_str(), folder_.Fd(), (key_ + kSprite).c_str()) != 0) {
    const int error = errno;
    folder_.Remove(key_ + kInfo);
    Fail("take over the recovery copy", copy.SpritePath(), error);
  }
  folder_.Flush();
  if (AdoptStepDone) AdoptStepDone(2);
  onDisk_ = copy.Version();
  onDiskOriginal_ = copy.Info().Original;
  // 3. What is left of the other key goes, its lock last.
  copy.Discard();
}

// --- TLeftCopy -------------------------------------------------------------------------------

TLeftCopy::TLeftCopy(std::shared_ptr<const TPrivateFolder> folder, std::string key,
                     TFileDescriptor lock)
    : folder_(std::move(folder)), key_(std::move(key)), lock_(std::move(lock)) {}

TLeftCopy::~TLeftCopy() = default;

std::string TLeftCopy::SpritePath() const { return folder_->PathOf(key_ + kSprite); }
std::string TLeftCopy::InfoPath() const { return folder_->PathOf(key_ + kInfo); }

void TLeftCopy::Discard() {
  RemoveKeyFiles(*folder_, key_);
  lock_.Close();
}

std::string TLeftCopy::SetAside() {
  const std::string sprite = key_ + kSprite + kDamaged;
  if (!folder_->Rename(key_ + kSprite, sprite) && errno != ENOENT)
    Fail("set aside", SpritePath(), errno);
  if (!folder_->Rename(key_ + kInfo, key_ + kInfo + kDamaged) && errno != ENOENT)
    Fail("set aside", InfoPath(), errno);
  Discard();
  return folder_->PathOf(sprite);
}

bool TLeftCopy::Check() {
  // A link, or anything of another user's, was put there by someone else: not the user's copy.
  const TFileDescriptor sprite = folder_->OpenOwnFile(key_ + kSprite);
  if (!sprite.IsOpen() && (errno == EPERM || errno == ELOOP)) return false;
  struct stat infoStatus;
  if (fstatat(folder_->Fd(), (key_ + kInfo).c_str(), &infoStatus, AT_SYMLINK_NOFOLLOW) == 0 &&
      (S_ISLNK(infoStatus.st_mode) || infoStatus.st_uid != geteuid()))
    return false;

  const std::optional<std::string> text = ReadSmallFile(*folder_, key_ + kInfo, kMaxInfoBytes);
  std::optional<TRecoveryInfo> info;
  if (text) info = ParseRecoveryInfo(*text);
  sortTime_ = std::max(ModifiedMs(*folder_, key_ + kInfo), ModifiedMs(*folder_, key_ + kSprite));
  if (!info) {
    damage_ = "its description cannot be read";
    return true;
  }
  info_ = *info;
  struct stat status;
  if (!sprite.IsOpen() || fstat(sprite.Get(), &status) != 0) {
    damage_ = "its sprite cannot be read";
    return true;
  }
  // Only a size the description names is worth reading: a copy grown to gigabytes is told apart
  // at once.
  std::vector<TCopyVersion> named = {info_.Current};
  if (info_.Previous) named.push_back(*info_.Previous);
  std::erase_if(named, [&](const TCopyVersion& v) {
    return static_cast<uint64_t>(status.st_size) != v.Size;
  });
  if (named.empty()) {
    damage_ = "its content is not what the editor wrote";
    return true;
  }
  TCopyVersion found;
  try {
    found = Fingerprint(sprite.Get(), SpritePath());
  } catch (const EInOutError&) {
    damage_ = "its sprite cannot be read";
    return true;
  }
  for (const TCopyVersion& version : named)
    if (version.Size == found.Size && version.Hash == found.Hash) {
      version_ = version;
      sortTime_ = version_.WrittenMs;
      return true;
    }
  damage_ = "its content is not what the editor wrote";
  return true;
}

std::vector<std::unique_ptr<TLeftCopy>> ClaimLeftCopies(const std::string& path) {
  std::shared_ptr<const TPrivateFolder> folder;
  try {
    folder = std::make_shared<const TPrivateFolder>(TPrivateFolder::OpenExisting(path));
  } catch (const EInOutError&) {
    return {};
  }
  std::vector<std::string> keys;
  for (const std::string& name : folder->Names()) {
    for (const char* suffix : {kLock, kInfo})
      if (name.ends_with(suffix)) {
        const std::string key =
            name.substr(0, name.size() - std::char_traits<char>::length(suffix));
        if (IsKey(key)) keys.push_back(key);
      }
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

  std::vector<std::unique_ptr<TLeftCopy>> copies;
  for (const std::string& key : keys) {
    // A lock that is held belongs to an editor that is running (or that another starting
    // editor is offering): not this editor's to offer.
    TFileDescriptor lock;
    if (TryLock(*folder, key, lock) != TLockState::Taken) continue;
    auto copy = std::make_unique<TLeftCopy>(folder, key, std::move(lock));
    // A write its editor never finished is of no use to anyone.
    RemoveTemporaries(*folder, key);
    if (!Exists(*folder, key + kInfo) || !Exists(*folder, key + kSprite)) {
      // Nothing to offer: the editor wrote no copy, or was cut off in its first write or in a
      // removal.
      copy->Discard();
      continue;
    }
    if (!copy->Check()) continue;
    copies.push_back(std::move(copy));
  }
  std::stable_sort(copies.begin(), copies.end(),
                   [](const auto& a, const auto& b) { return a->sortTime_ > b->sortTime_; });
  return copies;
}
