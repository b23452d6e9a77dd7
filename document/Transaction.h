#pragma once
// A transaction gathers the changes of one step of the edit history: pixels, a fill's region and
// frame-list changes, each journalled as it is made. Commit makes them one step; a transaction that
// ends without Commit (a failure went through it, or it was abandoned) takes every change back,
// newest first, so the document is byte for byte as it was.
//
// A transaction begun while another is open (or inside a batch begun with BeginUndoBatch) joins
// that one's step: its Commit reports its own changes and leaves the step open.
#include <cstdint>
#include <functional>

#include "base/PaletteIndex.h"
#include "document/DocumentState.h"
#include "document/EditHistory.h"
#include "document/StepSummary.h"

class TTransaction {
 public:
  TTransaction(TEditHistory& history, TDocumentState document);
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  TDocumentState& Document() { return document_; }

  // Gives pixel (x, y) of the current frame `colour`, journalled with the index it held. Nothing
  // happens outside the frame or when the pixel holds `colour` already.
  void SetPixel(int32_t x, int32_t y, TPaletteIndex colour);

  // Fills the 4-connected region around (x, y) of the current frame with `colour` (FillRegion),
  // journalled as one record of the region.
  void Fill(int32_t x, int32_t y, TPaletteIndex colour);

  // Changes the frame list: `change` may add, remove, reorder and replace frames, change the frame
  // size and returns the frame to be current afterwards. It must move every canvas it takes out of
  // the list into `removed`, not destroy it. A change that fails must leave the list as it was.
  using TFrameListChange = std::function<int32_t(TDocumentState& document, TFrameList& removed)>;
  void ChangeFrames(const TFrameListChange& change);

  // Makes the changes one step (forgetting what could be redone) and reports what they touched.
  // A transaction that changed nothing adds no step.
  TStepSummary Commit();

 private:
  TEditHistory& history_;
  TDocumentState document_;
  std::size_t start_ = 0;
  bool joined_ = false;
  bool done_ = false;
};
