/*
 * Works out paths from the environment and the account entry alone; it neither creates the folders
 * nor checks that they exist.
 */
#include "recovery/RecoveryFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The program's own folder in the user's state folder, or empty.
std::string ProgramStateFolderFor(const char* stateHome, const char* home,
                                  const std::string& program) {
  fs::path state;
  // A relative value is passed over: "state" with home "/home/ann" gives /home/ann/.local/state
  // plus the program's name.
  if (stateHome && stateHome[0] == '/') {
    state = stateHome;
  } else if (home && home[0] != '\0') {
    state = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return (state / program).lexically_normal().string();
}

std::string ProgramStateFolder(const std::string& program) {
  const char* home = std::getenv("HOME");
  // Declared out here because home may point into it until the return. Without an account entry it
  // stays empty, which counts as no home.
  std::string accountHome;
  if (!home || home[0] == '\0') {
    if (const passwd* account = getpwuid(getuid())) accountHome = account->pw_dir;
    home = accountHome.c_str();
  }
  return ProgramStateFolderFor(std::getenv("XDG_STATE_HOME"), home, program);
}

// Empty stays empty: joining a name to it would give a relative path, in whatever directory the
// process runs in.
std::string Inside(const std::string& folder, const char* name) {
  return folder.empty() ? folder : (fs::path(folder) / name).string();
}

}  // namespace

std::string RecoveryFolderFor(const char* stateHome, const char* home, const std::string& program) {
  return Inside(ProgramStateFolderFor(stateHome, home, program), "recovery");
}

std::string RecoveryFolder(const std::string& program) {
  return Inside(ProgramStateFolder(program), "recovery");
}

std::string BackupFolder(const std::string& program) {
  return Inside(ProgramStateFolder(program), "backups");
}
