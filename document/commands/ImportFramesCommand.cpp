// Import frames: images the host brings in (PNG files, in the editor and shp-tool) become frames
// after the current one.
#include <utility>

#include "document/FrameOperations.h"
#include "document/commands/CommandTable.h"

const TSpriteCommand kImportFramesCommand = {
    "ImportFrames",
    "&Import frames from PNG...",
    "Ctrl+I",
    true,
    [](const TCommandState& state) { return state.HasDocument; },
    [](TTransaction& transaction, TCommandHost& host) {
      const TDocumentState& document = transaction.Document();
      std::optional<std::vector<T_SHP_Canvas>> images =
          host.FramesToImport(document.FrameWidth, document.FrameHeight);
      if (!images) return;
      transaction.ChangeFrames([&images](TDocumentState& d, TFrameList&) {
        return WithinMemory([&] {
          return InsertFramesAfter(d.Frames, d.CurrentFrame, std::move(*images), d.FrameWidth,
                                   d.FrameHeight);
        });
      });
    }};
