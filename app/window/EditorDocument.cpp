// The sprite document: loading a file into the frames and the shadow-frame decision.
#include <QFile>
#include <QPainter>
#include <string>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "document/FrameReplacement.h"
#include "document/FrameSize.h"
#include "document/ShadowFrame.h"
#include "shp/Errors.h"
#include "shp/SHP_TS.h"

void TSHPEditor::LoadSHP(const QString& fileName) {
  // Everything that can fail comes first, while the document is still untouched: reading and
  // decoding the file, the size check and making the new frames.
  const std::string localName = QFile::encodeName(fileName).toStdString();
  TSHP_TS reader;
  reader.LoadFromFile(localName);
  const int count = reader.ImageCount();
  const int width = reader.Width();
  const int height = reader.Height();
  CheckFrameSize(fileName.toStdString(), count, width, height);
  TFrameReplacement replacement(
      fileName.toStdString(), Frames.size(), count, width, height,
      [&reader](int i) -> T_SHP_Canvas* { return reader.IsValid(i) ? &reader.Image(i) : nullptr; });

  FrameWidth = width;
  FrameHeight = height;
  FrameCount = count;
  replacement.ApplyTo(Frames);
  if (FrameCount == 0) ActiveCanvas = nullptr;
  // With frames every cell of the view is painted, so Qt need not draw what lies beneath it;
  // without frames nothing is painted, and the scroll box must show instead of an old picture.
  imgEdit->setAttribute(Qt::WA_OpaquePaintEvent, FrameCount > 0);
  if (FrameCount == 0) imgEdit->update();
  ResetZoom();
  Modified = false;
  CurrentFrame = 0;
  // The first repaint of the new frames must not show a backdrop taken from the old document.
  ShadowMode = false;
  RefreshView();
  reader.FreeImages();

  PointDialogsAt(fileName);
  btnPrevFrameClick();
  ClearUndo();
  DocumentStored(fileName);
}

bool TSHPEditor::IsShadowFrame() {
  // A document without frames has nothing to read, and nothing in it is above 1.
  if (CurrentFrame < 0 || CurrentFrame >= static_cast<int32_t>(Frames.size())) return true;
  return HoldsOnlyShadow(*Frames[CurrentFrame]);
}

void TSHPEditor::UpdateShadowMode() {
  // The pixel scan runs only for frames that may be shadow frames at all.
  ShadowMode = MayBeShadowFrame(CurrentFrame, FrameCount) && IsShadowFrame();
  cnvPalette->setVisible(!ShadowMode);
  if (ShadowMode) {
    SetActiveColour(true, 1);
    SetActiveColour(false, 0);
  }
  PairedFrame = PairedFrameOf(CurrentFrame, FrameCount);
}
