// The Sprite menu's PNG commands: frames drawn elsewhere brought in after the current frame, and
// every frame written out as shp-tool export writes it, both in the palette in use.
#include <QFileInfo>
#include <string>
#include <vector>

#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "document/FrameOperations.h"
#include "document/SpriteFile.h"
#include "png/PngFrames.h"
#include "shp/Errors.h"

namespace {

// Where a PNG dialog starts: where it was last used, else beside the document.
QString StartingFolder(const TFileDialog& dialog, const QString& documentFile) {
  if (!dialog.InitialDir.isEmpty()) return dialog.InitialDir;
  return FolderOf(documentFile);
}

}  // namespace

void TSHPEditor::ImportFrames1Click() {
  if (!HasDocument()) return;
  ImportDialog.InitialDir = StartingFolder(ImportDialog, documentFile_);
  if (!platform_.ExecuteFileDialog(this, ImportDialog)) return;
  ImportDialog.InitialDir = FolderOf(ImportDialog.FileName);

  std::vector<std::string> files;
  for (const QString& file : ImportDialog.FileNames) files.push_back(LocalPath(file));
  ShowChangedFrames(WithinMemory([&] {
    return InsertFramesAfter(Frames, CurrentFrame,
                             ReadPngFrames(files, FrameWidth, FrameHeight, Colours), FrameWidth,
                             FrameHeight);
  }));
}

void TSHPEditor::ExportFrames1Click() {
  if (FrameCount == 0) return;
  if (FrameWidth <= 0 || FrameHeight <= 0)
    throw ERangeError("The sprite's frames are " + std::to_string(FrameWidth) + " x " +
                      std::to_string(FrameHeight) + " pixels and hold no pixel; no image written.");
  ExportDialog.InitialDir = StartingFolder(ExportDialog, documentFile_);
  if (!platform_.ExecuteFileDialog(this, ExportDialog)) return;
  const QString folder = ExportDialog.FileName;
  ExportDialog.InitialDir = folder;

  // Images of an earlier export are replaced only when the user says so.
  const std::vector<std::string> targets = FramePngPaths(LocalPath(folder), FrameCount);
  bool earlierExport = false;
  for (const std::string& target : targets)
    earlierExport = earlierExport || QFileInfo::exists(FromLocalPath(target));
  if (earlierExport &&
      !platform_.Confirm(this, QStringLiteral("The folder \"%1\" already holds frame images "
                                              "(frame_0000.png, ...).\nReplace them?")
                                   .arg(folder)))
    return;

  WriteFramePngs(LocalPath(folder), WriterViewOf(FrameWidth, FrameHeight, Frames), Colours);
}
