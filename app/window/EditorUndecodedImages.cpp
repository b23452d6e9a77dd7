// Images a file holds but the editor could not decode (a cut-off file, the older layout with its
// 0 x 0 canvas) show as blank frames, and a save writes them as such: the pictures would be gone
// from the file. So the editor says so once when it loads such a file, and asks before the
// document is saved over that file.
#include <sys/stat.h>

#include <QDir>

#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "shp/SHP_TS.h"

namespace {

const QString kReplaceTitle = QStringLiteral("Replace undecoded images");

// The same file on disk, however it is named (another path, a link); a file that does not exist
// yet is the same only under the same name.
bool SameFile(const QString& a, const QString& b) {
  struct stat first {
  }, second{};
  if (::stat(LocalPath(a).c_str(), &first) == 0 && ::stat(LocalPath(b).c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

}  // namespace

void TSHPEditor::NoteUndecodedImages(const QString& fileName, int undecoded, int count) {
  undecodedFile_ = fileName;
  undecodedImages_ = undecoded;
  if (undecoded <= 0) return;
  const QString which = count == 1
                            ? QStringLiteral("The image")
                            : QStringLiteral("%1 of the %2 images").arg(undecoded).arg(count);
  const QString what = undecoded == 1 ? QStringLiteral(
                                            "it shows as a blank frame.\nSaving the sprite "
                                            "replaces it with a blank frame.")
                                      : QStringLiteral(
                                            "they show as blank frames.\nSaving the sprite "
                                            "replaces them with blank frames.");
  platform_.ShowWarning(
      this, QStringLiteral("%1 in \"%2\" cannot be decoded; %3").arg(which, fileName, what));
}

void TSHPEditor::CheckOriginalForUndecodedImages(const QString& original) {
  undecodedFile_ = original;
  undecodedImages_ = 0;
  if (original.isEmpty()) return;
  // A recovered document holds blank frames where its original could not be decoded; the
  // original itself tells how many.
  try {
    TSHP_TS reader;
    reader.LoadFromFile(LocalPath(original));
    undecodedImages_ = reader.UndecodedCount();
  } catch (const std::exception&) {
    // Gone or unreadable: nothing in it to lose.
  }
}

bool TSHPEditor::MaySaveOver(const QString& fileName) {
  if (undecodedImages_ <= 0 || !SameFile(fileName, undecodedFile_)) return true;
  return platform_.AskWarning(
      this, kReplaceTitle,
      QStringLiteral("\"%1\" holds %2 the editor cannot decode; they show as blank frames.\n"
                     "Saving over the file replaces them with blank frames, and their pictures "
                     "are lost.\nSave anyway?")
          .arg(fileName, undecodedImages_ == 1
                             ? QStringLiteral("1 image")
                             : QStringLiteral("%1 images").arg(undecodedImages_)));
}

void TSHPEditor::SavedOver(const QString& fileName) {
  if (undecodedImages_ > 0 && SameFile(fileName, undecodedFile_)) undecodedImages_ = 0;
}
