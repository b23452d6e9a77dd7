// The drawing tools: brush, flood fill and colour picker acting on the current frame, and the
// pointer and control handlers that drive them.
#include <QSpinBox>
#include <algorithm>
#include <limits>
#include <utility>

#include "app/Controls.h"
#include "app/RectConversion.h"
#include "app/window/EditorFormUnit.h"
#include "document/BrushStamp.h"
#include "document/FloodFill.h"
#include "document/LineCells.h"
#include "view/FrameRender.h"

namespace {

// Keeps a computed stamp position inside int; PutPixel clamps it into the frame after that.
int ToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

bool TSHPEditor::CanEditPixels() const {
  return FrameCount > 0 && FrameWidth > 0 && FrameHeight > 0;
}

TColor TSHPEditor::DisplayColour(int x, int y, TPaletteIndex c) const {
  return ShowsBackdrop(ShadowMode, c) ? BackdropGrey(x, y) : Colours[c];
}

void TSHPEditor::DrawCell(int x, int y) {
  // The view paints every cell from the canvas, so drawing a cell means asking for it to be
  // repainted. Many cells changed in one operation are gathered, in frame cells, into the one
  // rectangle that spans them and asked for once.
  DrawCells(QRect(x, y, 1, 1));
}

void TSHPEditor::DrawCells(const QRect& cells) {
  if (imgEdit == nullptr || cells.isEmpty()) return;
  if (UndoBatch || gatherCells_) {
    dirtyCells_ = dirtyPending_ ? dirtyCells_.united(cells) : cells;
    dirtyPending_ = true;
    return;
  }
  imgEdit->update(cells.left() * Zoom, cells.top() * Zoom, cells.width() * Zoom,
                  cells.height() * Zoom);
}

void TSHPEditor::FlushDirtyCells() {
  if (!dirtyPending_) return;
  dirtyPending_ = false;
  const QRect cells = dirtyCells_;
  dirtyCells_ = QRect();
  imgEdit->update(cells.left() * Zoom, cells.top() * Zoom, cells.width() * Zoom,
                  cells.height() * Zoom);
}

void TSHPEditor::PutPixel(int x, int y, TPaletteIndex colour) {
  // An empty frame has no edge pixel to clamp onto.
  if (!CanEditPixels()) return;
  x = std::max(std::min(x, FrameWidth - 1), 0);
  y = std::max(std::min(y, FrameHeight - 1), 0);
  RecordUndo(x, y, colour);
  uint8_t& pixel = (*ActiveCanvas)[x][y];
  if (pixel == colour) return;
  pixel = colour;
  DrawCell(x, y);
  Modified = true;
  NoteDocumentChanged(CurrentFrame);
}

bool TSHPEditor::InsideFrame(int64_t x, int64_t y) const {
  return CanEditPixels() && x >= 0 && x < FrameWidth && y >= 0 && y < FrameHeight;
}

void TSHPEditor::PaintBrush(int x, int y, TPaletteIndex colour) {
  // A pointer beyond the frame paints nothing: clamped onto the edge, a drag outside the view
  // would draw along the edge.
  if (!InsideFrame(x, y)) return;
  const TStampSpan columns = BrushStampSpan(x, BrushSize);
  const TStampSpan rows = BrushStampSpan(y, BrushSize);
  // Each pixel of the stamp is its own change, journalled on its own; the part of a stamp that
  // reaches over an edge is left out.
  for (int64_t i = columns.First; i <= columns.Last; ++i)
    for (int64_t j = rows.First; j <= rows.Last; ++j)
      if (InsideFrame(i, j)) PutPixel(ToInt(i), ToInt(j), colour);
}

void TSHPEditor::PaintBrushLine(int x0, int y0, int x1, int y1, TPaletteIndex colour) {
  // Pointer events come further apart than cells on a quick drag; each cell of the line between
  // two positions gets a stamp, so the stroke has no gaps. The first cell was stamped with the
  // position before.
  if (!LineMayMeet(x0, y0, x1, y1, FrameWidth, FrameHeight)) return;
  bool first = true, entered = false;
  WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
    const bool inside = InsideFrame(x, y);
    // A straight line that has left the frame does not come back into it.
    if (entered && !inside) return false;
    entered = entered || inside;
    if (!first) PaintBrush(ToInt(x), ToInt(y), colour);
    first = false;
    return true;
  });
}

void TSHPEditor::FloodFill(int x, int y, TPaletteIndex colour) {
  if (!CanEditPixels()) return;
  if (x < 0 || x >= FrameWidth || y < 0 || y >= FrameHeight) return;
  const TPaletteIndex target = (*ActiveCanvas)[x][y];
  if (target == colour) return;

  // The batch is closed even if memory runs out, so later changes are not swallowed into this
  // fill's group. A fill that fails changes nothing.
  struct TBatch {
    TSHPEditor& editor;
    explicit TBatch(TSHPEditor& e) : editor(e) { editor.BeginUndoBatch(); }
    ~TBatch() { editor.EndUndoBatch(); }
  } batch(*this);
  // The walk writes whole column runs at once, and the fill is journalled as one record of what
  // it changed: a pixel at a time, a large frame cost a journal entry and a call per pixel.
  TFilledRegion region = FillRegion(*ActiveCanvas, x, y, colour);
  const QRect box = ToQRect(region.Box);
  RecordFill(std::move(region), target, colour, x, y);
  DrawCells(box);
  Modified = true;
  NoteDocumentChanged(CurrentFrame);
}

void TSHPEditor::ApplyTool(int x, int y) {
  switch (Tool) {
    case TTool::Brush:
      // During a stroke the brush joins this position to the one before; a press, or a release
      // with no stroke going on, stamps once.
      if (joinStroke_)
        PaintBrushLine(strokeX_, strokeY_, x, y, DrawColour);
      else
        PaintBrush(x, y, DrawColour);
      break;
    case TTool::Fill:
      FloodFill(x, y, DrawColour);
      break;
    case TTool::ColourPicker: {
      // Outside the frame (a drag that left the view) the picker leaves the colours as they are.
      if (!CanEditPixels()) return;
      if (x < 0 || x >= FrameWidth || y < 0 || y >= FrameHeight) return;
      const TPaletteIndex c = (*ActiveCanvas)[x][y];
      SetActiveColour(MouseButton == Qt::LeftButton, c);
      DrawColour = c;
      break;
    }
  }
}

void TSHPEditor::ApplyStrokeTool(int x, int y, bool join) {
  joinStroke_ = join;
  // Cleared however the tool ends, so that a direct ApplyTool never joins.
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{joinStroke_};
  ApplyTool(x, y);
  strokeX_ = x;
  strokeY_ = y;
}

bool TSHPEditor::FramePosition(int viewX, int viewY, int& x, int& y) const {
  if (!CanEditPixels()) return false;
  // Division truncates toward zero: less than one cell left of or above the view still maps to
  // column or row 0.
  x = viewX / Zoom;
  y = viewY / Zoom;
  return true;
}

void TSHPEditor::imgEditMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  int fx = 0, fy = 0;
  if (!FramePosition(x, y, fx, fy)) return;
  MouseButton = button;
  DrawColour = button == Qt::LeftButton ? LeftColour : RightColour;
  ApplyStrokeTool(fx, fy, false);
  MouseDown = true;
}

void TSHPEditor::imgEditMouseMove(Qt::KeyboardModifiers, int x, int y) {
  if (!MouseDown) return;
  int fx = 0, fy = 0;
  if (!FramePosition(x, y, fx, fy)) return;
  ApplyStrokeTool(fx, fy, true);
}

void TSHPEditor::imgEditMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  int fx = 0, fy = 0;
  if (!FramePosition(x, y, fx, fy)) {
    MouseDown = false;
    return;
  }
  // The release applies the tool whatever button it is and whether or not a stroke is going on.
  ApplyStrokeTool(fx, fy, MouseDown);
  MouseDown = false;
}

void TSHPEditor::btnPaintClick() { Tool = TTool::Brush; }
void TSHPEditor::btnColourPickerClick() { Tool = TTool::ColourPicker; }
void TSHPEditor::btnFillClick() { Tool = TTool::Fill; }

void TSHPEditor::spnBrushSizeChange() { BrushSize = spnBrushSize->value(); }
