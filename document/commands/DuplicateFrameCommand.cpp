// Duplicate frame: a copy right after the current frame (with its shadow frame, in pairs).
#include "document/FrameOperations.h"
#include "document/commands/CommandTable.h"

const TSpriteCommand kDuplicateFrameCommand = {
    "DuplicateFrame",
    "&Duplicate frame",
    "Ctrl+D",
    false,
    [](const TCommandState& state) { return state.Document.FrameCount() > 0; },
    [](TTransaction& transaction, TCommandHost&) {
      transaction.ChangeFrames([](TDocumentState& d, TFrameList&) {
        return WithinMemory([&d] { return DuplicateFrame(d.Frames, d.CurrentFrame); });
      });
    }};
