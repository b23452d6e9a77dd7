// The sprite document: loading a file into the frames and the shadow-frame decision.
#include "app/Controls.h"
#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "base/PaletteIndex.h"
#include "document/ShadowFrame.h"
#include "document/SpriteFile.h"

void TSHPEditor::LoadSHP(const QString& fileName) {
  // Everything that can fail happens here, while the document is still untouched: reading and
  // decoding the file, the size check and making the new frames.
  TFrameReplacement frames = LoadSpriteFile(LocalPath(fileName), Frames.size());
  ReplaceDocument(frames);
  ResetZoom();
  PointDialogsAt(fileName);
  EnterFrame(0);
  DocumentStored(fileName);
}

void TSHPEditor::ReplaceDocument(TFrameReplacement& frames) {
  FrameWidth = frames.Width();
  FrameHeight = frames.Height();
  FrameCount = frames.Count();
  frames.ApplyTo(Frames);
  CurrentFrame = 0;
  ActiveCanvas = FrameCount > 0 ? Frames[0].get() : nullptr;
  // Until a frame is entered nothing may show a backdrop taken from the old document.
  ShadowMode = false;
  PairedFrame = 0;
  Modified = false;
  // The journal's entries name frames and pixels of the old document.
  ClearUndo();
  // The canvases may be reused with other pixels.
  ForgetRecoveryFrames();
  // With frames every cell of the view is painted, so Qt need not draw what lies beneath it;
  // without frames nothing is painted, and the scroll box must show instead of an old picture.
  imgEdit->setAttribute(Qt::WA_OpaquePaintEvent, FrameCount > 0);
  if (FrameCount == 0) imgEdit->update();
}

bool TSHPEditor::IsShadowFrame() {
  // A document without frames has nothing to read, and nothing in it is above 1.
  if (FrameCount == 0) return true;
  return HoldsOnlyShadow(*Frames[CurrentFrame]);
}

void TSHPEditor::UpdateShadowMode() {
  // The pixel scan runs only for frames that may be shadow frames at all.
  ShadowMode = MayBeShadowFrame(CurrentFrame, FrameCount) && IsShadowFrame();
  cnvPalette->setVisible(!ShadowMode);
  if (ShadowMode) {
    // The colours bound on the way in are kept until shadow mode is left, however many shadow
    // frames are visited in between.
    if (!shadowColoursBound_) {
      coloursBeforeShadow_ = {LeftColour, RightColour};
      shadowColoursBound_ = true;
    }
    SetActiveColour(true, kShadowIndex);
    SetActiveColour(false, kTransparentIndex);
  } else if (shadowColoursBound_) {
    // Leaving shadow mode gives the colours back: painting on with the shadow index would put
    // shadow pixels into a colour frame.
    shadowColoursBound_ = false;
    SetActiveColour(true, coloursBeforeShadow_.first);
    SetActiveColour(false, coloursBeforeShadow_.second);
  }
  PairedFrame = PairedFrameOf(CurrentFrame, FrameCount);
}
