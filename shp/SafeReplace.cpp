#include "shp/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/FileDescriptor.h"
#include "base/Quoted.h"
#include "shp/Errors.h"
#include "shp/InPlaceBackup.h"

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::system_category().message(error); }

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw EInOutError("Cannot save " + Quoted(path) + ": " + reason + ".");
}

[[noreturn]] void Fail(const std::string& path, int error) { Fail(path, Reason(error)); }

// The temporary file while it is being written. Unless it has been renamed into place, leaving
// the scope (or discarding it) closes and removes it, whichever way the scope is left.
struct TTemporaryFile {
  TFileDescriptor File;
  std::string Name;
  bool Placed = false;

  void Discard() {
    File.Close();
    if (!Name.empty() && !Placed) unlink(Name.c_str());
    Name.clear();
  }
  ~TTemporaryFile() { Discard(); }
};

fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// A name beside the target that no other file has, created with O_EXCL so that a file or link
// someone else put there is never opened or followed. False, with the system's reason in error,
// when the folder does not take a new file.
bool CreateTemporary(const fs::path& target, TTemporaryFile& temp, int& error) {
  // Keep the name within the usual 255-byte limit however long the target's name is.
  const std::string stem = target.filename().string().substr(0, 200);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << '.' << stem << ".saving-" << std::hex << random() << random();
    const std::string candidate = (FolderOf(target) / name.str()).string();
    // 0666 lets the umask decide, as for any file the user creates; an existing target's own
    // bits are put on it afterwards.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp.File = TFileDescriptor(fd);
      temp.Name = candidate;
      return true;
    }
    if (errno != EEXIST) {
      error = errno;
      return false;
    }
  }
  error = EEXIST;
  return false;
}

// What a target that is no regular file is, in words.
std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

// Access lists and security labels are kept as extended attributes; a new file would not carry
// them.
bool HasExtendedAttributes(const fs::path& target) {
  return listxattr(target.c_str(), nullptr, 0) > 0;
}

// Makes the temporary file the old one's double: its owner, group and permission bits, and no
// extended attributes (as the old one has none). False when the system does not let this user give
// it all of them (only a privileged user may give a file away; a group the user is not in cannot
// be set; a folder may hand its access list down), so that a rename would change the file.
bool MatchIdentity(const TTemporaryFile& temp, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    if (fchown(temp.File.Get(), old.st_uid, old.st_gid) != 0) return false;
  }
  // After the owner: a change of owner may clear the set-user and set-group bits.
  if (fchmod(temp.File.Get(), old.st_mode & 07777) != 0) return false;
  struct stat made;
  return fstat(temp.File.Get(), &made) == 0 && made.st_uid == old.st_uid &&
         made.st_gid == old.st_gid && (made.st_mode & 07777) == (old.st_mode & 07777) &&
         flistxattr(temp.File.Get(), nullptr, 0) <= 0;
}

using TWriteAt = std::function<ssize_t(int, const void*, std::size_t, off_t)>;

// Writes size bytes at offset; 0 or the system's reason. reached follows the end of what has been
// written, so a failure part way tells how far the file was changed.
int WriteAllAt(const TWriteAt& writeAt, int fd, const uint8_t* data, std::size_t size, off_t offset,
               off_t& reached) {
  while (size > 0) {
    const ssize_t written = writeAt(fd, data, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
    reached = offset;
  }
  return 0;
}

std::vector<uint8_t> ReadWhole(const std::string& path, int fd, off_t sizeHint) {
  std::vector<uint8_t> bytes(static_cast<std::size_t>(std::max<off_t>(sizeHint, 0)) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got =
        pread(fd, bytes.data() + have, bytes.size() - have, static_cast<off_t>(have));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, errno);
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  return bytes;
}

// Makes the rename itself survive a crash. Some file systems cannot flush a folder; the new file
// is already in place and complete by then, so this stays a best effort.
void FlushFolder(const fs::path& target) {
  const TFileDescriptor folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.IsOpen()) fsync(folder.Get());
}

void ReplaceByRename(const std::string& path, const fs::path& target, TTemporaryFile& temp,
                     const std::function<void(const TByteSink&)>& produce) {
  off_t end = 0;  // the new file is written from its start, one piece after the other
  produce([&](const uint8_t* data, std::size_t size) {
    if (const int error = WriteAllAt(pwrite, temp.File.Get(), data, size, end, end))
      Fail(path, error);
  });
  if (fsync(temp.File.Get()) != 0) Fail(path, errno);
  // Closed here rather than by the holder, so that a failing close is reported.
  if (temp.File.Close() != 0) Fail(path, errno);
  if (rename(temp.Name.c_str(), target.c_str()) != 0) Fail(path, errno);
  temp.Placed = true;
  FlushFolder(target);
}

void OverwriteInPlace(const std::string& path, const fs::path& target, const struct stat& old,
                      const std::function<void(const TByteSink&)>& produce) {
  // Without blocking: should a pipe have taken the file's place since it was looked at, opening
  // it must not wait for a reader. The check below refuses it then.
  const TFileDescriptor file(
      open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.IsOpen()) {
    if (errno == EACCES)
      Fail(path,
           "Permission denied: the file can only be overwritten where it is, and that needs the "
           "right to read it too, to keep its content until the new one is complete");
    Fail(path, errno);
  }
  struct stat opened;
  if (fstat(file.Get(), &opened) != 0) Fail(path, errno);
  if (!S_ISREG(opened.st_mode) || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino)
    Fail(path, "another program replaced the file while it was being saved");

  const std::vector<uint8_t> kept = ReadWhole(path, file.Get(), opened.st_size);
  // The new content is complete before the file is touched: a failure while it is produced leaves
  // the file as it was.
  std::vector<uint8_t> fresh;
  produce(
      [&](const uint8_t* data, std::size_t size) { fresh.insert(fresh.end(), data, data + size); });

  // The old bytes go to a backup on disk before the first one is written over: from here on a
  // crash at any moment leaves them somewhere the next start reports.
  std::optional<TInPlaceBackup> backup;
  try {
    backup.emplace(target, kept);
  } catch (const EInOutError& failure) {
    std::string why = failure.what();
    while (!why.empty() && why.back() == '.') why.pop_back();
    Fail(path, "no backup of its content can be kept, so it is not overwritten where it is (" +
                   why + ")");
  }

  const TInPlaceCalls& calls = InPlaceCalls();
  const off_t oldSize = static_cast<off_t>(kept.size());
  const off_t newSize = static_cast<off_t>(fresh.size());
  off_t overwritten = 0;  // old bytes from the start up to here have been written over
  off_t grown = oldSize;
  bool truncated = false;
  int error = 0;
  // What lies beyond the old end goes first: a size limit or a full disk then stops the save
  // before a single old byte is lost.
  if (newSize > oldSize)
    error = WriteAllAt(calls.Write, file.Get(), fresh.data() + oldSize,
                       static_cast<std::size_t>(newSize - oldSize), oldSize, grown);
  if (error == 0)
    error = WriteAllAt(calls.Write, file.Get(), fresh.data(),
                       static_cast<std::size_t>(std::min(oldSize, newSize)), 0, overwritten);
  if (error == 0 && newSize < oldSize) {
    truncated = true;
    if (calls.Truncate(file.Get(), newSize) != 0) error = errno;
  }
  if (error == 0 && calls.Sync(file.Get()) != 0) error = errno;
  if (error == 0) {
    backup->Remove();
    return;
  }

  // Put back what was changed: the old length, the old bytes written over and those cut off.
  off_t unused = 0;
  int again = 0;
  if ((newSize > oldSize || truncated) && calls.Truncate(file.Get(), oldSize) != 0) again = errno;
  if (again == 0)
    again = WriteAllAt(calls.Write, file.Get(), kept.data(), static_cast<std::size_t>(overwritten),
                       0, unused);
  if (again == 0 && truncated)
    again = WriteAllAt(calls.Write, file.Get(), kept.data() + newSize,
                       static_cast<std::size_t>(oldSize - newSize), newSize, unused);
  if (again == 0 && calls.Sync(file.Get()) != 0) again = errno;
  if (again != 0) {
    std::string where = "so the file may be damaged";
    if (!backup->Path().empty())
      where += "; its previous content is kept in " + Quoted(backup->Path());
    Fail(path, Reason(error) + "; putting its previous content back failed too (" + Reason(again) +
                   "), " + where);
  }
  backup->Remove();
  Fail(path, error);
}

}  // namespace

TInPlaceCalls& InPlaceCalls() {
  static TInPlaceCalls calls{pwrite, ftruncate, fsync};
  return calls;
}

std::string ResolveFinalLinks(const std::string& path) {
  fs::path current(path);
  // The same limit the system puts on a chain of links.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
    std::error_code error;
    const fs::path next = fs::read_symlink(current, error);
    if (error) Fail(path, error.value());
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  Fail(path, ELOOP);
}

void ReplaceFileSafely(const std::string& path,
                       const std::function<void(const TByteSink&)>& produce) {
  const fs::path target = ResolveFinalLinks(path);
  TTemporaryFile temp;
  int error = 0;

  struct stat old;
  if (stat(target.c_str(), &old) != 0) {
    // A new file: nothing to keep, so it always comes into being by a rename.
    if (!CreateTemporary(target, temp, error)) Fail(path, error);
    ReplaceByRename(path, target, temp, produce);
    return;
  }

  // Checked before a byte is written, so the user is not kept waiting for an answer that would
  // come at the end. A pipe, device or socket is never opened: writing to it would not save a
  // sprite anywhere, and opening a pipe could wait for ever.
  if (S_ISDIR(old.st_mode)) Fail(path, EISDIR);
  if (!S_ISREG(old.st_mode)) Fail(path, "it is " + KindOf(old.st_mode) + ", not a regular file");
  // Writing through a rename would get round a file the user may not write to; refuse what
  // opening the file for writing would refuse.
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail(path, errno);

  const bool renameKeepsTheFile = old.st_nlink == 1 && !HasExtendedAttributes(target) &&
                                  CreateTemporary(target, temp, error) && MatchIdentity(temp, old);
  if (renameKeepsTheFile) {
    ReplaceByRename(path, target, temp, produce);
    return;
  }
  temp.Discard();
  OverwriteInPlace(path, target, old, produce);
}
