// Export frames: every frame written out by the host (PNG files); the document does not change.
#include <string>

#include "document/commands/CommandTable.h"
#include "shp/Errors.h"

const TSpriteCommand kExportFramesCommand = {
    "ExportFrames",
    "E&xport frames to PNG...",
    "Ctrl+E",
    false,
    [](const TCommandState& state) { return state.Document.FrameCount() > 0; },
    [](TTransaction& transaction, TCommandHost& host) {
      const TDocumentState& d = transaction.Document();
      if (d.FrameWidth <= 0 || d.FrameHeight <= 0)
        throw ERangeError("The sprite's frames are " + std::to_string(d.FrameWidth) + " x " +
                          std::to_string(d.FrameHeight) +
                          " pixels and hold no pixel; no image written.");
      host.ExportFrames(d);
    }};
