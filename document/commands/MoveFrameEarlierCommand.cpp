// Move frame earlier: the current frame (or pair) changes places with the one before it.
#include "document/FrameOperations.h"
#include "document/commands/CommandTable.h"

const TSpriteCommand kMoveFrameEarlierCommand = {
    "MoveFrameEarlier",
    "Move frame &earlier",
    "Ctrl+Shift+PgUp",
    true,
    [](const TCommandState& state) { return state.Possible().MoveEarlier; },
    [](TTransaction& transaction, TCommandHost&) {
      transaction.ChangeFrames([](TDocumentState& d, TFrameList&) {
        return MoveFrameEarlier(d.Frames, d.CurrentFrame);
      });
    }};
