// Save As: the editor's only way to store a document. Every frame is cropped to its content and
// stored raw, whatever the file is called; the file on disk is replaced only once the new one is
// complete, so a failed save never costs the user the file they had.
#include <QFile>
#include <algorithm>

#include "app/window/EditorFormUnit.h"
#include "shp/ShpWriter.h"

TSHPEditor::TBounds TSHPEditor::FrameBounds(int frame) const {
  if (frame < 0 || frame >= static_cast<int>(Frames.size()) || !Frames[frame]) return {};
  const TContentBox box = ContentBounds(*Frames[frame], FrameWidth, FrameHeight);
  return {box.Left, box.Top, box.Right, box.Bottom};
}

void TSHPEditor::SaveSHP(const QString& fileName) {
  TShpDocumentView document;
  document.Width = FrameWidth;
  document.Height = FrameHeight;
  const int count = std::min<int>(std::max(FrameCount, 0), static_cast<int>(Frames.size()));
  document.Frames.reserve(count);
  for (int i = 0; i < count; ++i) document.Frames.push_back(Frames[i].get());

  // Raises before anything below runs, so a failed save keeps Modified, the dialogs and the
  // journal as they were.
  SaveShpFile(QFile::encodeName(fileName).toStdString(), document);

  Modified = false;
  PointDialogsAt(fileName);
  ClearUndo();
  DocumentStored(fileName);
}

void TSHPEditor::SaveAs1Click() {
  // The dialog puts the chosen path into FileName; a save that fails must leave the proposed
  // name as it was, so it is put back when SaveSHP raises.
  const QString proposed = SaveDialog1.FileName;
  if (!platform_.ExecuteFileDialog(this, SaveDialog1)) return;
  try {
    SaveSHP(SaveDialog1.FileName);
  } catch (...) {
    SaveDialog1.FileName = proposed;
    throw;
  }
}
