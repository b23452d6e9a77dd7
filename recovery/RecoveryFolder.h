#pragma once
// Where recovery copies are kept: the user's state folder (XDG_STATE_HOME, or ~/.local/state
// when that is unset, empty or not an absolute path, as the XDG base-directory rules say), then a
// folder named after the program, then "recovery".
#include <string>

// The folder for the given environment values; either may be null. Without a state folder or a
// home folder the answer is empty.
std::string RecoveryFolderFor(const char* stateHome, const char* home, const std::string& program);

// The folder for this process's environment (and, without HOME, the account's home folder).
std::string RecoveryFolder(const std::string& program);

// Makes the folder and any missing folders above it. Folders made here are readable by the user
// alone: the copies hold the user's pictures and the names of their files. Raises EInOutError
// naming the folder and the system's reason when it cannot be made or is not a folder.
void MakePrivateFolder(const std::string& folder);
