#pragma once
// What the window keeps for the recovery copy of unsaved work (EditorRecovery.cpp), in one object.
#include <QString>
#include <memory>
#include <vector>

#include "recovery/RecoveryKeeper.h"
#include "shp/Canvas.h"

class QTimer;

struct TRecoveryState {
  QString Original;  // the file the document belongs to
  QTimer* Timer = nullptr;
  bool Pending = false;  // the timer runs
  // What changed since the last copy was taken: every frame, or the frames listed.
  int NotedFrame = -1;
  bool AllChanged = true;
  std::vector<int> ChangedFrames;
  // The frames of the last copy taken, and the canvas each was copied from: a frame that did not
  // change since is shared, not copied again.
  std::vector<std::shared_ptr<const T_SHP_Canvas>> Frames;
  std::vector<const T_SHP_Canvas*> Sources;
  bool FailureShown = false;
  // Last: its thread ends, and the copy goes, before anything else of the state.
  std::unique_ptr<TRecoveryKeeper> Keeper;
};
