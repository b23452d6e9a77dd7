// The frame view: the current frame drawn at the zoom, the zoom steps and the frame steps.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "app/Controls.h"
#include "app/RectConversion.h"
#include "app/window/EditorFormUnit.h"
#include "view/FrameRender.h"

namespace {
// The busy cursor for as long as the view is being rebuilt, restored however the rebuild ends.
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};
}  // namespace

void TSHPEditor::RefreshView() {
  if (FrameCount == 0) return;
  ClearUndo();
  ShowView();
}

void TSHPEditor::ShowView() {
  if (FrameCount == 0) return;
  {
    TBusyCursor busy;
    ActiveCanvas = Frames[CurrentFrame].get();
    imgEdit->resize(FrameWidth * Zoom, imgEdit->height());
    imgEdit->resize(imgEdit->width(), FrameHeight * Zoom);
  }
  imgEdit->repaint();
}

void TSHPEditor::imgEditPaint(QPainter& painter, const QRect& clip) {
  if (FrameCount == 0) return;
  const TRect cells = CellRangeForClip(ToTRect(clip), Zoom, FrameWidth, FrameHeight);
  const QRect imageRect(cells.Left * Zoom, cells.Top * Zoom, cells.Width() * Zoom,
                        cells.Height() * Zoom);
  // Whatever of the clip the cells do not cover is black.
  if (!imageRect.contains(clip)) painter.fillRect(clip, Qt::black);
  if (cells.IsEmpty()) return;

  const TColourTables shown = ShownTables();
  const TScreenTable colours = ScreenTableOf(shown.Colours);
  TScreenTable greys{};
  TRenderSource source;
  source.Canvas = ActiveCanvas;
  source.Colours = &colours;
  if (ShadowMode) {
    greys = ScreenTableOf(shown.Greys);
    source.Backdrop = Frames[PairedFrame].get();
    source.BackdropGreys = &greys;
  }
  if (!bandPainter_.Draw(painter, source, cells, Zoom, PixelGrid))
    painter.fillRect(clip, Qt::black);
  // What the tool in use shows over the frame, if anything: the outline of its cells.
  const TToolOverlay overlay = ToolBox.ToolFor(Tool).Overlay();
  if (!overlay.IsEmpty()) {
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    const TRect& c = overlay.Cells;
    painter.drawRect(c.Left * Zoom, c.Top * Zoom, c.Width() * Zoom - 1, c.Height() * Zoom - 1);
  }
}

void TSHPEditor::btnZoomInClick() {
  ++Zoom;
  if (Zoom >= kMaxZoom) btnZoomIn->setEnabled(false);
  btnZoomOut->setEnabled(true);
  WriteZoomReadout();
  RefreshView();
}

void TSHPEditor::btnZoomOutClick() {
  --Zoom;
  if (Zoom <= 1) btnZoomOut->setEnabled(false);
  btnZoomIn->setEnabled(true);
  WriteZoomReadout();
  RefreshView();
}

void TSHPEditor::btnPrevFrameClick() { EnterFrame(std::max(CurrentFrame - 1, 0)); }

void TSHPEditor::btnNextFrameClick() { EnterFrame(std::min(CurrentFrame + 1, FrameCount - 1)); }

void TSHPEditor::EnterFrame(int32_t frame) {
  // The journal's entries belong to the frame left. Emptied first: showing the new frame can run
  // other handlers (a resize of the view among them), and none may find the journal naming a frame
  // that is no longer current.
  ClearUndo();
  EnterFrameKeepingJournal(frame);
}

void TSHPEditor::EnterFrameKeepingJournal(int32_t frame) {
  CurrentFrame = frame;
  btnPrevFrame->setEnabled(CurrentFrame > 0);
  btnNextFrame->setEnabled(CurrentFrame < FrameCount - 1);
  txtFrame->setText(QStringLiteral(" %1/%2").arg(CurrentFrame + 1).arg(FrameCount));
  UpdateShadowMode();
  UpdateSpriteMenu();
  ShowView();
}

void TSHPEditor::WriteZoomReadout() { txtZoom->setText(QStringLiteral(" %1:1").arg(Zoom)); }

void TSHPEditor::ResetZoom() {
  Zoom = 1;
  WriteZoomReadout();
  btnZoomIn->setEnabled(true);
  btnZoomOut->setEnabled(false);
}
