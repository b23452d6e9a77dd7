// What the Sprite menu's PNG commands ask of the window: the files to import, read in the palette
// in use, and the folder to export every frame to, as shp-tool export writes them.
#include <QFileInfo>
#include <string>
#include <vector>

#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "document/SpriteFile.h"
#include "png/PngFrames.h"

namespace {

// Where a PNG dialog starts: where it was last used, else beside the document.
QString StartingFolder(const TFileDialog& dialog, const QString& documentFile) {
  if (!dialog.InitialDir.isEmpty()) return dialog.InitialDir;
  return FolderOf(documentFile);
}

}  // namespace

bool TSHPEditor::AskImportFiles(std::vector<std::string>& files) {
  ImportDialog.InitialDir = StartingFolder(ImportDialog, documentFile_);
  if (!platform_.ExecuteFileDialog(this, ImportDialog)) return false;
  ImportDialog.InitialDir = FolderOf(ImportDialog.FileName);
  for (const QString& file : ImportDialog.FileNames) files.push_back(LocalPath(file));
  return true;
}

std::vector<T_SHP_Canvas> TSHPEditor::ReadImportedFrames(const std::vector<std::string>& files) {
  return ReadPngFrames(files, FrameWidth, FrameHeight, Colours);
}

void TSHPEditor::ExportFramesTo(const TDocumentState& document) {
  ExportDialog.InitialDir = StartingFolder(ExportDialog, documentFile_);
  if (!platform_.ExecuteFileDialog(this, ExportDialog)) return;
  const QString folder = ExportDialog.FileName;
  ExportDialog.InitialDir = folder;

  // Images of an earlier export are replaced only when the user says so.
  const std::vector<std::string> targets = FramePngPaths(LocalPath(folder), document.FrameCount());
  bool earlierExport = false;
  for (const std::string& target : targets)
    earlierExport = earlierExport || QFileInfo::exists(FromLocalPath(target));
  if (earlierExport &&
      !platform_.Confirm(this, QStringLiteral("The folder \"%1\" already holds frame images "
                                              "(frame_0000.png, ...).\nReplace them?")
                                   .arg(folder)))
    return;

  WriteFramePngs(LocalPath(folder),
                 WriterViewOf(document.FrameWidth, document.FrameHeight, document.Frames), Colours);
}
