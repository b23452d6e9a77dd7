/*
 * Turns a path into a checked folder descriptor, then does its file work relative to that
 * descriptor. Make and OpenExisting both end in Open, which opens first, judges what it opened,
 * and records the device and inode that StillAtItsPath compares later. The stored path serves only
 * messages, PathOf and that comparison. Failures to open the folder or write a file throw, while
 * OpenOwnFile, Remove and Rename report through errno.
 */
#include "shp/PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <system_error>

#include "base/Quoted.h"
#include "shp/Errors.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path,
                       const std::string& reason) {
  throw EInOutError("Cannot " + what + " " + Quoted(path) + ": " + reason + ".");
}

std::string Reason(int error) { return std::system_category().message(error); }

// Returns the error number instead of throwing, so that WriteFile can remove its hidden file
// before raising.
int WriteAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would repeat for ever.
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

std::string HiddenName(const std::string& name) {
  std::random_device random;
  std::ostringstream hidden;
  // At most 1 + 200 + 8 + 16 = 225 bytes, within the usual 255-byte limit for a name.
  hidden << '.' << name.substr(0, 200) << ".saving-" << std::hex << random() << random();
  return hidden.str();
}

}  // namespace

std::string PrivateFolderProblem(const struct stat& status) {
  // Matters for a status from lstat; fstat on an opened folder never shows a link.
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link, not a folder";
  if (!S_ISDIR(status.st_mode)) return Reason(ENOTDIR);
  if (status.st_uid != geteuid()) return "it belongs to another user";
  // Masks the group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0 and passes.
  if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return std::string("other users have access to it (mode ") + mode +
           "); it must be readable by its owner alone (mode 0700)";
  }
  return {};
}

TPrivateFolder TPrivateFolder::Make(const std::string& path) {
  if (path.empty()) Fail("make the folder", path, Reason(ENOENT));
  const fs::path normal = fs::path(path).lexically_normal();
  fs::path partial;
  for (const fs::path& part : normal) {
    partial /= part;
    // The root needs no making, and a trailing slash yields an empty last part.
    if (part.empty() || part == "/") continue;
    // EEXIST also covers a name that is no folder; the next mkdir or Open then fails on it.
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      Fail("make the folder", path, Reason(errno));
  }
  return Open(path);
}

TPrivateFolder TPrivateFolder::OpenExisting(const std::string& path) { return Open(path); }

TPrivateFolder TPrivateFolder::Open(const std::string& path) {
  // Without O_DIRECTORY's help for links: O_NOFOLLOW makes a link in the last place fail with
  // ELOOP (or ENOTDIR), told apart below by looking at it.
  TFileDescriptor fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status;
  if (!fd.IsOpen()) {
    // Kept before lstat, which may overwrite errno.
    const int error = errno;
    if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
      Fail("use the folder", path, PrivateFolderProblem(status));
    Fail("use the folder", path, Reason(error));
  }
  // Asks the descriptor, not the path, so the folder judged is the very one held.
  if (fstat(fd.Get(), &status) != 0) Fail("use the folder", path, Reason(errno));
  if (const std::string problem = PrivateFolderProblem(status); !problem.empty())
    Fail("use the folder", path, problem);
  TPrivateFolder folder(std::move(fd), path);
  folder.device_ = status.st_dev;
  folder.inode_ = status.st_ino;
  return folder;
}

std::string TPrivateFolder::PathOf(const std::string& name) const {
  return (fs::path(path_) / name).string();
}

bool TPrivateFolder::StillAtItsPath() const {
  struct stat status;
  // With lstat, a link now standing at the path counts as a replacement even if it leads to this
  // folder.
  return lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_;
}

void TPrivateFolder::Verify() const {
  struct stat status;
  if (fstat(fd_.Get(), &status) != 0) Fail("use the folder", path_, Reason(errno));
  if (const std::string problem = PrivateFolderProblem(status); !problem.empty())
    Fail("use the folder", path_, problem);
}

TFileDescriptor TPrivateFolder::OpenOwnFile(const std::string& name, bool writable) const {
  TFileDescriptor file(
      openat(fd_.Get(), name.c_str(),
             (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.IsOpen()) return file;
  struct stat status;
  int error = 0;
  if (fstat(file.Get(), &status) != 0)
    error = errno;
  else if (status.st_uid != geteuid())
    error = EPERM;
  else if (!S_ISREG(status.st_mode))
    error = ENOTSUP;
  if (error != 0) {
    // Closing may change errno, so the reason is set only afterwards.
    file.Close();
    errno = error;
  }
  return file;
}

void TPrivateFolder::WriteFile(const std::string& name, const uint8_t* data,
                               std::size_t size) const {
  std::string hidden;
  TFileDescriptor file;
  for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
    hidden = HiddenName(name);
    file = TFileDescriptor(openat(fd_.Get(), hidden.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Only a name already taken is worth another try with fresh random digits.
    if (!file.IsOpen() && errno != EEXIST) break;
  }
  if (!file.IsOpen()) Fail("write", PathOf(name), Reason(errno));
  int error = WriteAll(file.Get(), data, size);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (error == 0 && fsync(file.Get()) != 0) error = errno;
  // Closes even after an earlier failure, but the first error is the one reported.
  if (file.Close() != 0 && error == 0) error = errno;
  if (error == 0 && renameat(fd_.Get(), hidden.c_str(), fd_.Get(), name.c_str()) != 0)
    error = errno;
  if (error != 0) {
    unlinkat(fd_.Get(), hidden.c_str(), 0);
    Fail("write", PathOf(name), Reason(error));
  }
  Flush();
}

void TPrivateFolder::WriteFile(const std::string& name, const std::string& text) const {
  WriteFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// An empty result can also mean that the folder could not be listed.
std::vector<std::string> TPrivateFolder::Names() const {
  std::vector<std::string> names;
  // The listing gets a descriptor of its own: closing it must not close the folder's.
  const int listing = openat(fd_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return names;
  // On success the stream owns the descriptor and closedir releases it; on failure it must be
  // closed here.
  DIR* dir = fdopendir(listing);
  if (!dir) {
    close(listing);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// With flags 0 a subfolder is not removed, and the call returns false.
bool TPrivateFolder::Remove(const std::string& name) const {
  return unlinkat(fd_.Get(), name.c_str(), 0) == 0;
}

// Neither this nor Remove flushes the folder, so one Flush can follow a series of them.
bool TPrivateFolder::Rename(const std::string& from, const std::string& to) const {
  return renameat(fd_.Get(), from.c_str(), fd_.Get(), to.c_str()) == 0;
}

void TPrivateFolder::Flush() const {
  // Some file systems cannot flush a folder; what was written is complete either way.
  fsync(fd_.Get());
}
