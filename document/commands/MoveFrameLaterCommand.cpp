// Move frame later: the current frame (or pair) changes places with the one after it.
#include "document/FrameOperations.h"
#include "document/commands/CommandTable.h"

const TSpriteCommand kMoveFrameLaterCommand = {
    "MoveFrameLater",
    "Move frame &later",
    "Ctrl+Shift+PgDown",
    false,
    [](const TCommandState& state) { return state.Possible().MoveLater; },
    [](TTransaction& transaction, TCommandHost&) {
      transaction.ChangeFrames(
          [](TDocumentState& d, TFrameList&) { return MoveFrameLater(d.Frames, d.CurrentFrame); });
    }};
