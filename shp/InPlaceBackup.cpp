/*
 * Keeps a copy of a file's old bytes on disk while the file is overwritten, and finds such copies
 * again at a later start. The constructor writes the backup first and its note second; Remove
 * deletes them in the same order, so a crash between the two steps of Remove leaves a note without
 * a backup, which LeftBackups clears. The folder set by SetInPlaceBackupFolder is shared by the
 * whole program and decides whether notes are kept.
 */
#include "shp/InPlaceBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "base/FileDescriptor.h"
#include "base/Quoted.h"
#include "shp/Errors.h"
#include "shp/PrivateFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFirstLine = "shp-editor backup 1\n";
constexpr const char* kNote = ".note";
// A note holds a line and two paths; anything much longer is not one.
constexpr std::size_t kMaxNoteBytes = 64 * 1024;

// Built on first use, so it can be called while other static objects are still being set up.
std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string NewId() {
  std::random_device random;
  std::ostringstream id;
  id << std::hex << random() << random();
  return id.str();
}

// Returns 0 or an errno value. A short write goes on from where it stopped, and a write of 0 bytes
// counts as EIO so that the loop cannot spin for ever.
int WriteAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Writes the backup beside the target under a hidden name: 0 and its path, or the system's
// reason with nothing left behind.
int WriteBeside(const fs::path& target, const std::vector<uint8_t>& bytes, std::string& path) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Cut to 200 bytes so that the dot, the suffix and up to 16 hex digits still fit the usual
  // 255-byte limit on a file name.
  const std::string stem = target.filename().string().substr(0, 200);
  TFileDescriptor file;
  for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
    path = (folder / ("." + stem + ".backup-" + NewId())).string();
    // O_EXCL refuses a name that exists, so no other file is overwritten; only that refusal is
    // worth another try with a new id.
    file = TFileDescriptor(
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen() && errno != EEXIST) break;
  }
  if (!file.IsOpen()) return errno;
  int error = WriteAll(file.Get(), bytes.data(), bytes.size());
  if (error == 0 && fsync(file.Get()) != 0) error = errno;
  // Closing can report a late write failure, but an earlier error is kept as the reason returned.
  if (file.Close() != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(path.c_str());
    return error;
  }
  // The backup's name must survive a crash as well as its bytes.
  const TFileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.IsOpen()) fsync(dir.Get());
  return 0;
}

// The second NUL must be the last byte, so a note cut short or with anything after it is rejected.
// The first line takes 20 bytes: with the file /s/a.shp its path fills 20 to 27, the NUL is at 28
// and the backup's path starts at 29.
std::optional<TLeftBackup> ParseNote(const std::string& text) {
  if (!text.starts_with(kFirstLine)) return std::nullopt;
  const std::size_t fileEnd = text.find('\0', kFirstLine.size());
  if (fileEnd == std::string::npos) return std::nullopt;
  const std::size_t backupEnd = text.find('\0', fileEnd + 1);
  if (backupEnd == std::string::npos || backupEnd + 1 != text.size()) return std::nullopt;
  TLeftBackup left{text.substr(kFirstLine.size(), fileEnd - kFirstLine.size()),
                   text.substr(fileEnd + 1, backupEnd - fileEnd - 1)};
  if (left.File.empty() || left.Backup.empty()) return std::nullopt;
  return left;
}

std::optional<std::string> ReadNote(const TPrivateFolder& folder, const std::string& name) {
  const TFileDescriptor file = folder.OpenOwnFile(name);
  if (!file.IsOpen()) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = read(file.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) return text;
    // Tested before the append, so the text held never exceeds the limit.
    if (got < 0 || text.size() + static_cast<std::size_t>(got) > kMaxNoteBytes) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

void SetInPlaceBackupFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& InPlaceBackupFolder() { return Folder(); }

TInPlaceBackup::TInPlaceBackup(const std::string& target, const std::vector<uint8_t>& bytes) {
  const std::string& backupFolder = Folder();
  const int beside = WriteBeside(target, bytes, path_);
  // A failed attempt leaves the last name tried in path_. It may belong to another file, so it
  // must not reach the unlink calls below.
  if (beside != 0) path_.clear();
  if (backupFolder.empty()) return;  // no notes kept: the backup beside, if any, is all

  const std::string id = NewId();
  try {
    const TPrivateFolder folder = TPrivateFolder::Make(backupFolder);
    if (path_.empty()) {
      const std::string name = id + "-" + fs::path(target).filename().string().substr(0, 200);
      folder.WriteFile(name, bytes.data(), bytes.size());
      path_ = folder.PathOf(name);
    }
    std::string note(kFirstLine);
    // Absolute paths, because the note is read by a later run that may have another working
    // directory.
    note += fs::absolute(target).lexically_normal().string();
    note += '\0';
    note += fs::absolute(path_).lexically_normal().string();
    note += '\0';
    folder.WriteFile(id + kNote, note);
    // Remove uses this copy, so it finds the note even if the backup folder is set anew in the
    // meantime.
    noteFolder_ = backupFolder;
    note_ = id + kNote;
  } catch (...) {
    // Without its note a backup would never be reported: the overwrite does not start.
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
    throw;
  }
}

void TInPlaceBackup::Remove() {
  if (!path_.empty()) unlink(path_.c_str());
  if (!note_.empty()) {
    // The backup is gone, so a note left by a failure here would be cleared at the next start.
    try {
      TPrivateFolder::OpenExisting(noteFolder_).Remove(note_);
    } catch (const EInOutError&) {
    }
  }
  // Cleared so that a second call does nothing.
  path_.clear();
  note_.clear();
}

std::vector<TLeftBackup> LeftBackups(const std::string& path) {
  std::vector<TLeftBackup> left;
  TPrivateFolder folder;
  try {
    folder = TPrivateFolder::OpenExisting(path);
  } catch (const EInOutError&) {
    return left;
  }
  std::vector<std::string> names = folder.Names();
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!name.ends_with(kNote) || name.starts_with(".")) continue;
    const std::optional<std::string> text = ReadNote(folder, name);
    if (!text) continue;
    const std::optional<TLeftBackup> backup = ParseNote(*text);
    if (!backup) continue;
    struct stat status;
    // lstat does not follow a link standing at the path. Only ENOENT proves the backup gone; after
    // another error, such as a folder that may not be searched, it is still reported.
    if (lstat(backup->Backup.c_str(), &status) != 0 && errno == ENOENT) {
      folder.Remove(name);
      continue;
    }
    left.push_back(*backup);
  }
  return left;
}
