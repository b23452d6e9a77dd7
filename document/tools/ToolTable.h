#pragma once
// The table of drawing tools: the Tools menu, the tool buttons and the frame view all work from
// it. Adding a tool is a file of its own in this folder and a row here (and its glyph drawn by
// app/glyphs/make_glyphs.cpp); the window needs nothing new.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/tools/Tool.h"

// Tool ids, in the order of the table.
enum class TTool : uint8_t { Brush, ColourPicker, Fill };

struct TToolInfo {
  TTool Id;
  const char* Name;     // "Colour picker"
  const char* Caption;  // menu text, '&' before the access key: "&Colour picker"
  const char* Key;      // the key that chooses it, as a key sequence's text: "I"
  const char* Glyph;    // the button glyph's name among the editor's glyphs
  const char* Hint;     // the button's hint
  std::unique_ptr<TEditTool> (*Make)();
};

// Every tool, the three the window was designed with first.
const std::vector<TToolInfo>& ToolTable();
// The row of `id`; the first row for an id not in the table.
const TToolInfo& ToolInfo(TTool id);
// How many rows at the start of the table have buttons of the designed window.
inline constexpr std::size_t kDesignedTools = 3;
