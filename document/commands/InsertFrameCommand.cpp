// Insert frame: a blank frame before the current one (a first frame in a document without any).
#include "document/FrameOperations.h"
#include "document/commands/CommandTable.h"

const TSpriteCommand kInsertFrameCommand = {
    "InsertFrame",
    "I&nsert frame",
    "Ctrl+Shift+N",
    false,
    [](const TCommandState& state) { return state.HasDocument; },
    [](TTransaction& transaction, TCommandHost&) {
      transaction.ChangeFrames([](TDocumentState& d, TFrameList&) {
        return WithinMemory([&d] {
          return InsertBlankFrame(d.Frames, d.CurrentFrame, d.FrameWidth, d.FrameHeight);
        });
      });
    }};
