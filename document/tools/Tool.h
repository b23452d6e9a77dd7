#pragma once
// A drawing tool: what a press, a drag and a release on the frame view do to the document. A tool
// writes through transactions of the document's edit history, one step per change it makes, and
// reports every step it commits, so the view can show it. Tools hold no window state; the table
// of tools (ToolTable.h) names them, and the window builds its menu and buttons from it.
#include <cstdint>
#include <functional>

#include "base/PaletteIndex.h"
#include "base/Rect.h"
#include "document/DocumentState.h"
#include "document/EditHistory.h"
#include "document/StepSummary.h"

// What a press on the frame view gives a tool, in frame pixels.
struct TToolContext {
  TEditHistory& History;
  TDocumentState Document;
  int32_t BrushSize = 1;
  // The colour of the button that started the stroke, and which button it was.
  TPaletteIndex Colour = 0;
  bool LeftButton = true;
  // Told of every step the tool commits, as it commits it.
  std::function<void(const TStepSummary&)> StepDone;
  // Told of a colour taken from the frame, for the button that started the stroke.
  std::function<void(bool left, TPaletteIndex colour)> PickColour;
  // The position continues a stroke (a drag, or the release that ends one): the brush joins it to
  // the stroke's last position.
  bool InStroke = false;

  // The current frame's canvas when it has pixels to read and write; none otherwise.
  T_SHP_Canvas* EditableCanvas() const {
    T_SHP_Canvas* canvas = Document.Current();
    return canvas != nullptr && canvas->HasPixels() ? canvas : nullptr;
  }
};

// What the view may draw over the frame while a tool is in use: the outline of some cells (a
// shape being dragged out). Empty for a tool that changes the frame as it goes.
struct TToolOverlay {
  TRect Cells;
  bool IsEmpty() const { return Cells.IsEmpty(); }
};

class TEditTool {
 public:
  virtual ~TEditTool() = default;
  // Positions may lie outside the frame: a drag can leave the view.
  virtual void Press(TToolContext& context, int x, int y) = 0;
  virtual void Move(TToolContext& context, int x, int y) = 0;
  virtual void Release(TToolContext& context, int x, int y) = 0;
  virtual TToolOverlay Overlay() const { return {}; }
};

// The base of a tool that does the same thing at every point of a stroke: the press, each
// position of the drag and the release.
class TPointTool : public TEditTool {
 public:
  void Press(TToolContext& context, int x, int y) override { Apply(context, x, y); }
  void Move(TToolContext& context, int x, int y) override { Apply(context, x, y); }
  void Release(TToolContext& context, int x, int y) override { Apply(context, x, y); }

 protected:
  virtual void Apply(TToolContext& context, int x, int y) = 0;
};

// Commits `transaction` and tells the context of the step when it changed anything.
class TTransaction;
void CommitStep(TToolContext& context, TTransaction& transaction);
