#pragma once
// The table of Sprite-menu commands, in menu order. Adding a command is a file of its own in this
// folder defining its TSpriteCommand, and a row here; the menu and shp-tool take it from the table.
#include <string>
#include <vector>

#include "document/commands/SpriteCommand.h"

extern const TSpriteCommand kInsertFrameCommand;
extern const TSpriteCommand kDuplicateFrameCommand;
extern const TSpriteCommand kDeleteFrameCommand;
extern const TSpriteCommand kMoveFrameEarlierCommand;
extern const TSpriteCommand kMoveFrameLaterCommand;
extern const TSpriteCommand kImportFramesCommand;
extern const TSpriteCommand kExportFramesCommand;

const std::vector<const TSpriteCommand*>& CommandTable();
// The command with id `id`; none when the table has no such command.
const TSpriteCommand* FindCommand(const std::string& id);
