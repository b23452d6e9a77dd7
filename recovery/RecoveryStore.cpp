#include "recovery/RecoveryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <sstream>
#include <system_error>

#include "base/FileDescriptor.h"
#include "base/Quoted.h"
#include "recovery/ContentHash.h"
#include "recovery/RecoveryFolder.h"
#include "shp/Errors.h"
#include "shp/SafeReplace.h"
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

std::string Join(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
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

// Opens a file for reading without following a link and without waiting on a pipe; not open,
// with errno set, when that fails, errno ENOTSUP for anything but a plain file.
TFileDescriptor OpenPlainFile(const std::string& path) {
  TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.IsOpen()) return file;
  struct stat info;
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    file.Close();
    errno = ENOTSUP;
  }
  return file;
}

// The whole of a small file, or nothing when it cannot be read or is larger than limit.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  const TFileDescriptor file = OpenPlainFile(path);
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

int64_t ModifiedMs(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

void WriteText(const std::string& path, const std::string& text) {
  ReplaceFileSafely(path, [&text](const TByteSink& write) {
    write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  });
}

// Removes the temporary files of writes that were cut off and a lock file never put in place:
// every file whose name begins with "." and the key.
void RemoveTemporaries(const std::string& folder, const std::string& key) {
  const std::string prefix = "." + key + ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) unlink(entry.path().c_str());
  }
}

std::string KeyPath(const std::string& folder, const std::string& key, const char* suffix) {
  return Join(folder, key + suffix);
}

// Removes a key's copy, its temporary files and its lock file. The lock file goes last, and the
// caller lets go of the lock only after this: another editor that opened the lock file meanwhile
// finds it locked, and one that comes later finds no files of this key at all.
void RemoveKeyFiles(const std::string& folder, const std::string& key) {
  unlink(KeyPath(folder, key, kSprite).c_str());
  unlink(KeyPath(folder, key, kInfo).c_str());
  RemoveTemporaries(folder, key);
  unlink(KeyPath(folder, key, kLock).c_str());
}

// Takes the lock of a key found in the folder, without waiting. The lock file is never made
// here: a key without one is being cleared away by another editor.
TFileDescriptor TryLock(const std::string& path) {
  TFileDescriptor lock(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (lock.IsOpen() && flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) lock.Close();
  return lock;
}

}  // namespace

TCopyVersion FingerprintFile(const std::string& path) {
  const TFileDescriptor file = OpenPlainFile(path);
  if (!file.IsOpen()) Fail("read", path, errno);
  TContentHash hash;
  std::vector<uint8_t> buffer(std::size_t{1} << 20);
  while (true) {
    const ssize_t got = read(file.Get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("read", path, errno);  // errno is read before the descriptor is closed
    if (got == 0) break;
    hash.Add(buffer.data(), static_cast<std::size_t>(got));
  }
  return {0, hash.ByteCount(), hash.Value()};
}

// --- TRecoverySlot ---------------------------------------------------------------------------

TRecoverySlot::TRecoverySlot(std::string folder) : folder_(std::move(folder)) {
  MakePrivateFolder(folder_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string key = NewKey();
    // The lock is taken on a file under a hidden name and only then renamed into place, so no
    // other editor ever sees this key's lock file unlocked and takes the key for a dead one.
    const std::string fresh = Join(folder_, "." + key + ".lock-new");
    const std::string lock = KeyPath(folder_, key, kLock);
    // Closed on every way out of this attempt but the last, after the file is removed.
    TFileDescriptor held(
        open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!held.IsOpen()) {
      if (errno == EEXIST) continue;
      Fail("make the lock file", fresh, errno);
    }
    if (flock(held.Get(), LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      unlink(fresh.c_str());
      Fail("lock the file", lock, error);
    }
    struct stat existing;
    const bool taken = lstat(lock.c_str(), &existing) == 0;
    if (taken || rename(fresh.c_str(), lock.c_str()) != 0) {
      const int error = errno;
      unlink(fresh.c_str());
      if (taken) continue;
      Fail("make the lock file", lock, error);
    }
    key_ = key;
    lock_ = std::move(held);
    return;
  }
  Fail("make the lock file in", folder_, EEXIST);
}

// The lock is let go of after the body, when lock_ is destroyed: only once the files are gone.
TRecoverySlot::~TRecoverySlot() { RemoveKeyFiles(folder_, key_); }

std::string TRecoverySlot::SpritePath() const { return KeyPath(folder_, key_, kSprite); }
std::string TRecoverySlot::InfoPath() const { return KeyPath(folder_, key_, kInfo); }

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
  if (onDisk_ && onDisk_->Size == version.Size && onDisk_->Hash == version.Hash &&
      onDiskOriginal_ == snapshot.Original)
    return false;

  // The folder may have been removed while the editor ran.
  MakePrivateFolder(folder_);
  WriteText(InfoPath(), FormatRecoveryInfo({snapshot.Original, version, onDisk_}));
  ReplaceFileSafely(SpritePath(),
                    [&bytes](const TByteSink& write) { write(bytes.data(), bytes.size()); });
  onDisk_ = version;
  onDiskOriginal_ = snapshot.Original;
  return true;
}

void TRecoverySlot::Remove() {
  // The sprite goes first: a description left alone by a cut-off removal offers nothing.
  if (unlink(SpritePath().c_str()) != 0 && errno != ENOENT) Fail("remove", SpritePath(), errno);
  if (unlink(InfoPath().c_str()) != 0 && errno != ENOENT) Fail("remove", InfoPath(), errno);
  onDisk_.reset();
  onDiskOriginal_.clear();
  std::vector<uint8_t>().swap(bytes_);
}

void TRecoverySlot::Adopt(TLeftCopy& copy) {
  // The description goes first, as in a write: whatever happens between the two renames, the
  // sprite under either key matches the description beside it or none at all.
  if (rename(copy.InfoPath().c_str(), InfoPath().c_str()) != 0)
    Fail("take over the recovery copy", copy.InfoPath(), errno);
  if (rename(copy.SpritePath().c_str(), SpritePath().c_str()) != 0) {
    const int error = errno;
    rename(InfoPath().c_str(), copy.InfoPath().c_str());
    Fail("take over the recovery copy", copy.SpritePath(), error);
  }
  onDisk_ = copy.Version();
  onDiskOriginal_ = copy.Info().Original;
  copy.Discard();
}

// --- TLeftCopy -------------------------------------------------------------------------------

TLeftCopy::TLeftCopy(std::string folder, std::string key, TFileDescriptor lock)
    : folder_(std::move(folder)), key_(std::move(key)), lock_(std::move(lock)) {}

TLeftCopy::~TLeftCopy() = default;

std::string TLeftCopy::SpritePath() const { return KeyPath(folder_, key_, kSprite); }
std::string TLeftCopy::InfoPath() const { return KeyPath(folder_, key_, kInfo); }

void TLeftCopy::Discard() {
  RemoveKeyFiles(folder_, key_);
  lock_.Close();
}

std::string TLeftCopy::SetAside() {
  const std::string sprite = SpritePath() + kDamaged;
  if (rename(SpritePath().c_str(), sprite.c_str()) != 0 && errno != ENOENT)
    Fail("set aside", SpritePath(), errno);
  if (rename(InfoPath().c_str(), (InfoPath() + kDamaged).c_str()) != 0 && errno != ENOENT)
    Fail("set aside", InfoPath(), errno);
  Discard();
  return sprite;
}

void TLeftCopy::Check() {
  const std::optional<std::string> text = ReadSmallFile(InfoPath(), kMaxInfoBytes);
  std::optional<TRecoveryInfo> info;
  if (text) info = ParseRecoveryInfo(*text);
  sortTime_ = std::max(ModifiedMs(InfoPath()), ModifiedMs(SpritePath()));
  if (!info) {
    damage_ = "its description cannot be read";
    return;
  }
  info_ = *info;
  TCopyVersion found;
  try {
    found = FingerprintFile(SpritePath());
  } catch (const EInOutError&) {
    damage_ = "its sprite cannot be read";
    return;
  }
  for (const std::optional<TCopyVersion>& version : {std::optional(info_.Current), info_.Previous})
    if (version && version->Size == found.Size && version->Hash == found.Hash) {
      version_ = *version;
      sortTime_ = version_.WrittenMs;
      return;
    }
  damage_ = "its content is not what the editor wrote";
}

std::vector<std::unique_ptr<TLeftCopy>> ClaimLeftCopies(const std::string& folder) {
  std::vector<std::string> keys;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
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
    TFileDescriptor lock = TryLock(KeyPath(folder, key, kLock));
    if (!lock.IsOpen()) continue;
    auto copy = std::make_unique<TLeftCopy>(folder, key, std::move(lock));
    // A write its editor never finished is of no use to anyone.
    RemoveTemporaries(folder, key);
    struct stat info;
    const bool hasInfo = lstat(copy->InfoPath().c_str(), &info) == 0;
    const bool noSprite = lstat(copy->SpritePath().c_str(), &info) != 0 && errno == ENOENT;
    if (!hasInfo || noSprite) {
      // Nothing to offer: the editor wrote no copy, or was cut off in its first write or in a
      // removal.
      copy->Discard();
      continue;
    }
    copy->Check();
    copies.push_back(std::move(copy));
  }
  std::stable_sort(copies.begin(), copies.end(),
                   [](const auto& a, const auto& b) { return a->sortTime_ > b->sortTime_; });
  return copies;
}
