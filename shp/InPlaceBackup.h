#pragma once
// The old bytes of a file that is about to be overwritten where it is (SafeReplace.h), kept on
// disk until the new content is complete there: a crash, a kill or a power cut part way through
// the overwrite then still leaves the file's previous content somewhere the user is told of.
//
// The backup goes beside the file, under a hidden name, when its folder takes a new file;
// otherwise into the program's backup folder (a private folder, shp/PrivateFolder.h). Either way a
// small note in the backup folder names the backup and the file it belongs to, so the next start
// can report it. A backup is removed only once the overwrite it guards is complete and flushed to
// the disk (or the old bytes were put back); one left behind is never removed silently.
//
// Note, one per backup, "<id>.note": the line "shp-editor backup 1", then the file's path and the
// backup's path, each ended by a NUL byte (the one byte no path holds).
#include <cstdint>
#include <string>
#include <vector>

// The folder for backups and notes; empty (as before any call) keeps no notes and no backups in
// a folder of their own, so an overwrite whose file's folder takes no new file goes ahead with
// the old bytes held in memory alone. Programs set it once at start.
void SetInPlaceBackupFolder(std::string folder);
const std::string& InPlaceBackupFolder();

class TInPlaceBackup {
 public:
  // Writes bytes as the backup of target and flushes it to the disk, then its note. Raises
  // EInOutError, with nothing left behind, when no backup can be made or its note cannot be
  // written (the backup folder cannot be made, or is not private).
  TInPlaceBackup(const std::string& target, const std::vector<uint8_t>& bytes);
  // Leaves the backup and its note where they are: a backup no longer needed is removed by
  // Remove(), any other outlives the editor.
  ~TInPlaceBackup() = default;
  TInPlaceBackup(const TInPlaceBackup&) = delete;
  TInPlaceBackup& operator=(const TInPlaceBackup&) = delete;

  // Empty when no backup was needed: no backup folder set and the file's own folder takes no
  // new file.
  const std::string& Path() const { return path_; }
  // The overwrite is complete and on disk: the backup goes, then its note.
  void Remove();

 private:
  std::string path_;
  std::string noteFolder_;  // the backup folder the note went to
  std::string note_;        // the note's name there; empty without one
};

// A backup left behind by an overwrite that was cut off.
struct TLeftBackup {
  std::string File;    // the file that was being overwritten
  std::string Backup;  // its content before that
  bool operator==(const TLeftBackup&) const = default;
};

// The backups the notes in folder name and that are still there, in the order of their notes'
// names. A note whose backup is gone has nothing left to tell and is removed; notes that are not
// regular files of the user's, or that cannot be read, are passed over. A folder that does not
// exist or is not private holds none.
std::vector<TLeftBackup> LeftBackups(const std::string& folder);
