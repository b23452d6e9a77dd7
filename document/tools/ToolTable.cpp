/*
 * Keeps one row per tool, built on the first call and handed out by reference, and finds a row by
 * scanning for its id.
 */
#include "document/tools/ToolTable.h"

#include "document/tools/BrushTool.h"
#include "document/tools/ColourPickerTool.h"
#include "document/tools/FillTool.h"

const std::vector<TToolInfo>& ToolTable() {
  static const std::vector<TToolInfo> table = {
      {TTool::Brush, "Brush", "&Brush", "B", "paintbrush", "normal brush", MakeBrushTool},
      {TTool::ColourPicker, "Colour picker", "&Colour picker", "I", "syringe", "colour picker",
       MakeColourPickerTool},
      {TTool::Fill, "Fill", "&Fill", "F", "bucket", "fill", MakeFillTool},
  };
  return table;
}

const TToolInfo& ToolInfo(TTool id) {
  for (const TToolInfo& row : ToolTable())
    if (row.Id == id) return row;
  // front() needs at least one row, so Brush, the first, serves as the fallback.
  return ToolTable().front();
}
