#pragma once
// A folder that belongs to this user alone, where the editor keeps what nobody else may read or
// plant: recovery copies of unsaved work and the backups of files being overwritten in place.
//
// The folder is held open, and every file in it is reached through that descriptor, never
// through its path again: whoever renames or replaces the folder (or a folder above it) after it
// was checked does not redirect a single write. A file in it is opened without following a link
// and used only when it is a regular file of this user's; a file is written under a fresh name
// and renamed over the old one, so a link or a second hard link planted under the old name is
// replaced, never written through.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/FileDescriptor.h"

class TPrivateFolder {
 public:
  // Makes the folder (and missing folders above it) readable by the user alone when it does not
  // exist, then opens it. Raises EInOutError when it cannot be made or opened, when it is a link
  // or not a folder, when it belongs to another user, or when others have any access to it; the
  // message names the folder and says which, so the user can put it right.
  static TPrivateFolder Make(const std::string& path);
  // The same for a folder that must exist already; nothing is made.
  static TPrivateFolder OpenExisting(const std::string& path);

  TPrivateFolder() = default;
  TPrivateFolder(TPrivateFolder&&) = default;
  TPrivateFolder& operator=(TPrivateFolder&&) = default;

  bool IsOpen() const { return fd_.IsOpen(); }
  int Fd() const { return fd_.Get(); }
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const;
  // Whether the folder's path still leads to the folder held open (it was not removed or
  // replaced since).
  bool StillAtItsPath() const;
  // Raises EInOutError, as Make does, when the folder held open is no longer private (its owner
  // or mode were changed since it was opened).
  void Verify() const;

  // Opens a file of the folder for reading (or, with writable, for reading and writing) without
  // following a link or waiting on a pipe. Not open, with errno set, when that fails; errno is
  // ELOOP for a link, EPERM for anything of another user and ENOTSUP for anything of the user's
  // but a regular file.
  TFileDescriptor OpenOwnFile(const std::string& name, bool writable = false) const;
  // Writes bytes as the file name: a new file under a hidden name, written, flushed to the disk
  // and renamed into place. Raises EInOutError naming the file; the file that had the name
  // before, if any, is then as it was.
  void WriteFile(const std::string& name, const uint8_t* data, std::size_t size) const;
  void WriteFile(const std::string& name, const std::string& text) const;
  // The names in the folder (without "." and "..").
  std::vector<std::string> Names() const;
  // Removes a name; false, errno set, when that failed (errno ENOENT: it was not there).
  bool Remove(const std::string& name) const;
  // Renames within the folder, replacing what had the new name. False, errno set, on failure.
  bool Rename(const std::string& from, const std::string& to) const;
  // Makes the renames and removals so far survive a crash, as far as the file system allows.
  void Flush() const;

 private:
  TPrivateFolder(TFileDescriptor fd, std::string path)
      : fd_(std::move(fd)), path_(std::move(path)) {}
  static TPrivateFolder Open(const std::string& path);

  TFileDescriptor fd_;
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Why a folder's status makes it unfit to hold private files: empty when it is a folder of this
// user's that nobody else may use; otherwise the reason, in words for a message.
std::string PrivateFolderProblem(const struct stat& status);
