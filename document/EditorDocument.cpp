// The sprite document: loading a file into the frames and the shadow-frame decision.
#include <QPainter>

#include "app/Controls.h"
#include "app/EditorFormUnit.h"
#include "document/ShadowFrame.h"

void TSHPEditor::LoadSHP(const QString&) {}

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
