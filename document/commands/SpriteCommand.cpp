/*
 * Runs a command inside one transaction, and turns running out of memory into a readable error.
 */
#include "document/commands/SpriteCommand.h"

#include <new>

#include "shp/Errors.h"

TStepSummary RunCommand(const TSpriteCommand& command, TEditHistory& history,
                        TDocumentState document, bool hasDocument, TCommandHost& host) {
  if (!command.Enabled({document, hasDocument})) return {};
  TTransaction transaction(history, document);
  // An exception here skips Commit; a Run that returns early, as after a declined question, still
  // reaches it.
  command.Run(transaction, host);
  return transaction.Commit();
}

int32_t WithinMemory(const std::function<int32_t()>& operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    // The operations make their canvases before the frame list changes.
    throw EOutOfMemoryGuard("Not enough memory for the new frames; the sprite is as it was.");
  }
}
