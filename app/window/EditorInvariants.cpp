// The window's invariants: what its document and view fields satisfy between two events, checked
// after every handler in debug builds.
#include <QtGlobal>

#include "app/EditorApplication.h"
#include "app/window/EditorFormUnit.h"
#include "document/DocumentInvariants.h"

std::string TSHPEditor::BrokenInvariant() const {
  TDocumentFields document;
  document.FrameCount = FrameCount;
  document.FrameWidth = FrameWidth;
  document.FrameHeight = FrameHeight;
  document.CurrentFrame = CurrentFrame;
  document.PairedFrame = PairedFrame;
  document.ShadowMode = ShadowMode;
  document.Frames = &Frames;
  document.ActiveCanvas = ActiveCanvas;
  std::string broken = BrokenDocumentInvariant(document);
  if (broken.empty() && (Zoom < 1 || Zoom > kMaxZoom))
    broken = "Zoom " + std::to_string(Zoom) + " is outside 1 to " + std::to_string(kMaxZoom);
  return broken;
}

void TSHPEditor::RunGuarded(const std::function<void()>& handler) {
  RunHandler(platform_, handler);
#ifndef NDEBUG
  // Debug and sanitizer builds stop at the handler that broke the document, failing or not,
  // instead of at whatever reads the broken fields later.
  const std::string broken = BrokenInvariant();
  if (!broken.empty())
    qFatal("The window's document is broken after a handler: %s", broken.c_str());
#endif
}
