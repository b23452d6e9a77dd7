#pragma once
// Replacing a file so that a failure never costs the user the file they had, and a success leaves
// the file they meant: the same file, with new content.
//
// Where that keeps the file what it was, the new content goes to a fresh temporary file in the
// target's own folder (created exclusively, under a name nobody else uses), is written completely
// and flushed to the disk, and only then is renamed over the target, which the system does in one
// step. Until that rename the old file is untouched.
//
// A rename puts a new file in the old one's place, so it is used only when nobody could tell: the
// target is a regular file with one link and no extended attributes (access lists, labels), and
// the temporary file could be created beside it with the target's owner, group and permission
// bits. Otherwise (a file with other hard links, a file of another owner or group, a writable
// file in a folder the user may not create files in) the file is overwritten in place. Before a
// byte of it changes, its old bytes are read into memory and written to a backup flushed to the
// disk (InPlaceBackup.h): a failure part way (full disk, size limit, I/O error) writes them
// back from memory and the failure is reported, and a crash part way leaves the backup for the
// next start to report. The backup is removed once the new content is complete and flushed.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Receives bytes in order, a large chunk per call.
using TByteSink = std::function<void(const uint8_t* data, std::size_t size)>;

// Writes the bytes that produce hands to its sink, then puts them in place of path.
//  - An existing target keeps its permission bits, owner, group, other links and extended
//    attributes; a new file gets the permissions any newly created file gets.
//  - When path is a symbolic link, the file it leads to is replaced and the link stays a link.
//  - A target that is not a regular file (a folder, a named pipe, a device, a socket) is refused
//    and never opened for writing; so is a file the user may not write to.
//  - On any failure the temporary file is removed, the target is left exactly as it was and
//    EInOutError is raised naming path and giving the system's reason. A failure raised by
//    produce itself is passed on unchanged after the same clean-up. Should putting the old bytes
//    back after a failed overwrite fail as well, the message says so.
void ReplaceFileSafely(const std::string& path,
                       const std::function<void(const TByteSink&)>& produce);

// The file a path finally names once symbolic links in its last component are followed, also
// when the last link leads to a file that does not exist yet. Raises EInOutError for a loop of
// links or a link that cannot be read.
std::string ResolveFinalLinks(const std::string& path);

// The calls an overwrite in place changes the file with; the system's own unless a test puts
// others in, to make one step fail or to end the process at a chosen moment.
struct TInPlaceCalls {
  std::function<ssize_t(int fd, const void* data, std::size_t size, off_t offset)> Write;
  std::function<int(int fd, off_t size)> Truncate;
  std::function<int(int fd)> Sync;
};
TInPlaceCalls& InPlaceCalls();
