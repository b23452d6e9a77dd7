// The drawing tools: the pointer and control handlers that drive the tools of the tool table
// (document/tools/) on the current frame, and ShowStep, which shows every step they make.
#include <QSpinBox>
#include <utility>

#include "app/Controls.h"
#include "app/RectConversion.h"
#include "app/window/EditorFormUnit.h"
#include "document/tools/BrushTool.h"
#include "document/tools/FillTool.h"
#include "view/FrameRender.h"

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

void TSHPEditor::ShowStep(const TStepSummary& step) {
  if (step.IsEmpty()) return;
  Modified = true;
  if (step.FrameListChanged) {
    // The frames themselves changed: the recovery copy takes them all again.
    NoteDocumentChanged();
    ShowChangedFrames();
    return;
  }
  for (int32_t frame : step.Frames) NoteDocumentChanged(frame);
  DrawCells(ToQRect(step.Box));
}

TToolContext TSHPEditor::ToolContext() {
  TToolContext context{
      History, DocumentState(), BrushSize, DrawColour, MouseButton == Qt::LeftButton, {}, {}};
  context.StepDone = [this](const TStepSummary& step) { ShowStep(step); };
  context.PickColour = [this](bool left, TPaletteIndex colour) {
    SetActiveColour(left, colour);
    DrawColour = colour;
  };
  return context;
}

void TSHPEditor::PutPixel(int x, int y, TPaletteIndex colour) {
  ShowStep(PutPixelStep(History, DocumentState(), x, y, colour));
}

void TSHPEditor::PaintBrush(int x, int y, TPaletteIndex colour) {
  TToolContext context = ToolContext();
  PaintBrushStamp(context, x, y, BrushSize, colour);
}

void TSHPEditor::FloodFill(int x, int y, TPaletteIndex colour) {
  TToolContext context = ToolContext();
  FillStep(context, x, y, colour);
}

void TSHPEditor::ApplyTool(int x, int y) {
  // Outside a pointer stroke: the brush stamps once, whatever position it had before.
  TToolContext context = ToolContext();
  ToolBox.ToolFor(Tool).Move(context, x, y);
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
  TToolContext context = ToolContext();
  ToolBox.ToolFor(Tool).Press(context, fx, fy);
  MouseDown = true;
}

void TSHPEditor::imgEditMouseMove(Qt::KeyboardModifiers, int x, int y) {
  if (!MouseDown) return;
  int fx = 0, fy = 0;
  if (!FramePosition(x, y, fx, fy)) return;
  TToolContext context = ToolContext();
  context.InStroke = true;
  ToolBox.ToolFor(Tool).Move(context, fx, fy);
}

void TSHPEditor::imgEditMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  int fx = 0, fy = 0;
  if (!FramePosition(x, y, fx, fy)) {
    MouseDown = false;
    return;
  }
  // The release applies the tool whatever button it is and whether or not a stroke is going on;
  // the brush joins it to the stroke when one is.
  TToolContext context = ToolContext();
  context.InStroke = MouseDown;
  ToolBox.ToolFor(Tool).Release(context, fx, fy);
  MouseDown = false;
}

void TSHPEditor::btnPaintClick() { ChooseTool(TTool::Brush); }
void TSHPEditor::btnColourPickerClick() { ChooseTool(TTool::ColourPicker); }
void TSHPEditor::btnFillClick() { ChooseTool(TTool::Fill); }

void TSHPEditor::ChooseTool(TTool tool) {
  Tool = tool;
  // The designed buttons keep their own up and down state; the menu follows the tool.
  ToolBox.ShowChosen(Tool, false);
}

void TSHPEditor::spnBrushSizeChange() { BrushSize = spnBrushSize->value(); }
