// Delete frame: after a question naming the frame, or the frame and its shadow frame, they go. The
// canvases go into the step, so Undo brings them back.
#include "document/FrameOperations.h"
#include "document/commands/CommandTable.h"

namespace {

std::string DeleteQuestion(const TDocumentState& d) {
  const TFrameTarget target = TargetOf(d.Frames, d.CurrentFrame);
  if (target.IsPair())
    return "Delete frame " + std::to_string(target.Frame + 1) + " and its shadow frame " +
           std::to_string(target.Shadow + 1) + "?";
  return "Delete frame " + std::to_string(target.Frame + 1) + "?";
}

}  // namespace

const TSpriteCommand kDeleteFrameCommand = {
    "DeleteFrame",
    "Dele&te frame",
    "Ctrl+Del",
    false,
    [](const TCommandState& state) { return state.Possible().Delete; },
    [](TTransaction& transaction, TCommandHost& host) {
      if (!host.Confirm(DeleteQuestion(transaction.Document()))) return;
      transaction.ChangeFrames([](TDocumentState& d, TFrameList& removed) {
        return DeleteFrameKeeping(d.Frames, d.CurrentFrame, removed);
      });
    }};
