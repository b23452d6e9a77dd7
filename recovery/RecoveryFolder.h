#pragma once
// Where the editor keeps its own files: the user's state folder (XDG_STATE_HOME, or
// ~/.local/state when that is unset, empty or not an absolute path, as the XDG base-directory
// rules say), then a folder named after the program, then "recovery" for the recovery copies of
// unsaved work and "backups" for the old content of files being overwritten in place. Both are
// private folders (shp/PrivateFolder.h).
#include <string>

// The folder the editor and shp-tool keep their files under, in the state folder.
inline constexpr char kEditorStateFolderName[] = "shp-editor";

// The recovery folder for the given environment values; either may be null. Without a state
// folder or a home folder the answer is empty.
std::string RecoveryFolderFor(const char* stateHome, const char* home, const std::string& program);

// The recovery folder for this process's environment (and, without HOME, the account's home
// folder).
std::string RecoveryFolder(const std::string& program);

// The backup folder beside it; empty when there is no state folder.
std::string BackupFolder(const std::string& program);
