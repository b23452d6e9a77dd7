/*
 * Lists the commands in menu order and looks one up by scanning that list.
 */
#include "document/commands/CommandTable.h"

const std::vector<const TSpriteCommand*>& CommandTable() {
  static const std::vector<const TSpriteCommand*> table = {
      &kInsertFrameCommand,      &kDuplicateFrameCommand, &kDeleteFrameCommand,
      &kMoveFrameEarlierCommand, &kMoveFrameLaterCommand, &kImportFramesCommand,
      &kExportFramesCommand,
  };
  return table;
}

const TSpriteCommand* FindCommand(const std::string& id) {
  // The std::string comparison goes by text, not by pointer, and case counts.
  for (const TSpriteCommand* command : CommandTable())
    if (id == command->Id) return command;
  return nullptr;
}
