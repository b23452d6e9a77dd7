// A sprite named on the command line (`shp-editor FILE`, as a file manager's "open with" starts
// it) opened at start-up in place of the first dialog. A file that cannot be loaded is reported
// with its message, and start-up goes on to the designed first dialog.
#include <QFileInfo>
#include <exception>

#include "app/EditorApplication.h"
#include "app/window/EditorFormUnit.h"

bool TSHPEditor::OpenStartFile() {
  if (startFile_.isEmpty()) return false;
  // Relative to the folder the editor was started in, as a shell user means it; the dialogs then
  // point at the file's real folder.
  const QString fileName = QFileInfo(startFile_).absoluteFilePath();
  try {
    LoadSHP(fileName);
  } catch (const std::exception& failure) {
    ReportFailure(platform_, failure);
    return false;
  }
  return true;
}
