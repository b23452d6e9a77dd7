#include "recovery/RecoveryFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Quoted.h"
#include "shp/Errors.h"

namespace fs = std::filesystem;

std::string RecoveryFolderFor(const char* stateHome, const char* home, const std::string& program) {
  fs::path state;
  if (stateHome && stateHome[0] == '/') {
    state = stateHome;
  } else if (home && home[0] != '\0') {
    state = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return (state / program / "recovery").lexically_normal().string();
}

std::string RecoveryFolder(const std::string& program) {
  const char* home = std::getenv("HOME");
  std::string accountHome;
  if (!home || home[0] == '\0') {
    if (const passwd* account = getpwuid(getuid())) accountHome = account->pw_dir;
    home = accountHome.c_str();
  }
  return RecoveryFolderFor(std::getenv("XDG_STATE_HOME"), home, program);
}

void MakePrivateFolder(const std::string& folder) {
  const auto fail = [&folder](int error) {
    throw EInOutError("Cannot make the folder " + Quoted(folder) + ": " +
                      std::system_category().message(error) + ".");
  };
  if (folder.empty()) fail(ENOENT);
  const fs::path path = fs::path(folder).lexically_normal();
  fs::path partial;
  for (const fs::path& part : path) {
    partial /= part;
    if (part.empty() || part == "/") continue;
    if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    fail(errno);
  }
  struct stat info;
  if (stat(path.c_str(), &info) != 0) fail(errno);
  if (!S_ISDIR(info.st_mode)) fail(ENOTDIR);
}
