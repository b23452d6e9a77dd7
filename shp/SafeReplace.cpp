#include "shp/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <sstream>
#include <system_error>

#include "shp/Errors.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw EInOutError("Cannot save \"" + path + "\": " + std::system_category().message(error) + ".");
}

// The temporary file while it is being written. Unless it has been renamed into place, leaving
// the scope closes and removes it, whichever way the scope is left.
struct TTemporaryFile {
  int Fd = -1;
  std::string Name;
  bool Placed = false;

  ~TTemporaryFile() {
    if (Fd >= 0) close(Fd);
    if (!Name.empty() && !Placed) unlink(Name.c_str());
  }
};

// A name beside the target that no other file has, created with O_EXCL so that a file or link
// someone else put there is never opened or followed.
void CreateTemporary(const std::string& path, const fs::path& target, TTemporaryFile& temp) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Keep the name within the usual 255-byte limit however long the target's name is.
  const std::string stem = target.filename().string().substr(0, 200);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << '.' << stem << ".saving-" << std::hex << random() << random();
    const std::string candidate = (folder / name.str()).string();
    // 0666 lets the umask decide, as for any file the user creates; an existing target's own
    // bits are put back below.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp.Fd = fd;
      temp.Name = candidate;
      return;
    }
    if (errno != EEXIST) Fail(path, errno);
  }
  Fail(path, EEXIST);
}

void WriteAll(const std::string& path, int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(path, errno);
    }
    if (written == 0) Fail(path, EIO);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Makes the rename itself survive a crash. Some file systems cannot flush a folder; the new file
// is already in place and complete by then, so this stays a best effort.
void FlushFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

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

  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists) {
    // Checked before a byte is written, so the user is not kept waiting for an answer the
    // rename would give at the end.
    if (S_ISDIR(old.st_mode)) Fail(path, EISDIR);
    // Writing through a rename would get round a file the user may not write to; refuse what
    // opening the file for writing would refuse.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail(path, errno);
  }

  TTemporaryFile temp;
  CreateTemporary(path, target, temp);
  if (exists) {
    // Only a privileged user can give a file away; for anyone else the owner simply stays theirs.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      if (fchown(temp.Fd, old.st_uid, old.st_gid) != 0) {
      }
    }
    if (fchmod(temp.Fd, old.st_mode & 07777) != 0) Fail(path, errno);
  }

  produce([&](const uint8_t* data, std::size_t size) { WriteAll(path, temp.Fd, data, size); });

  if (fsync(temp.Fd) != 0) Fail(path, errno);
  const int fd = temp.Fd;
  temp.Fd = -1;  // close releases the descriptor even when it reports an error
  if (close(fd) != 0) Fail(path, errno);
  if (rename(temp.Name.c_str(), target.c_str()) != 0) Fail(path, errno);
  temp.Placed = true;
  FlushFolder(target);
}
