#pragma once
// Whether an open file can be read as a file's bytes: a folder or a device, pipe or socket picked
// by mistake is refused with a reason the caller puts after its own words.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

// Empty for a regular file; otherwise why it cannot be read, in words for a message.
inline std::string PlainFileProblem(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  return {};
}

// The same for an open descriptor, its status left in `status`; a status that cannot be read
// gives the system's reason.
inline std::string PlainFileProblem(int descriptor, struct stat& status) {
  if (::fstat(descriptor, &status) != 0) return std::strerror(errno);
  return PlainFileProblem(status);
}
