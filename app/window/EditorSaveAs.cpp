// Save As: the editor's only way to store a document. Every frame is cropped to its content and
// stored raw, whatever the file is called; the file on disk is replaced only once the new one is
// complete, so a failed save never costs the user the file they had.
#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "document/SpriteFile.h"

bool TSHPEditor::SaveSHP(const QString& fileName) {
  // Over a file whose undecoded images would become blank frames only when the user says so.
  if (!MaySaveOver(fileName)) return false;
  // Raises before anything below runs, so a failed save keeps Modified, the dialogs and the
  // journal as they were.
  SaveSprite(LocalPath(fileName), FrameWidth, FrameHeight, Frames);
  SavedOver(fileName);

  Modified = false;
  PointDialogsAt(fileName);
  ClearUndo();
  DocumentStored(fileName);
  return true;
}

void TSHPEditor::SaveAs1Click() {
  // The dialog puts the chosen path into FileName; a save that fails must leave the proposed
  // name as it was, so it is put back when SaveSHP raises.
  const QString proposed = SaveDialog1.FileName;
  if (!platform_.ExecuteFileDialog(this, SaveDialog1)) return;
  try {
    if (!SaveSHP(SaveDialog1.FileName)) SaveDialog1.FileName = proposed;
  } catch (...) {
    SaveDialog1.FileName = proposed;
    throw;
  }
}
