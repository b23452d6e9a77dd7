// The frame view: the current frame drawn at the zoom, the zoom steps and the frame steps.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "view/CellGrid.h"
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
  {
    TBusyCursor busy;
    // Only the frame steps and loads move CurrentFrame, and they keep it inside the document.
    if (CurrentFrame < 0 || CurrentFrame >= static_cast<int32_t>(Frames.size())) return;
    ActiveCanvas = Frames[CurrentFrame].get();
    imgEdit->resize(FrameWidth * Zoom, imgEdit->height());
    imgEdit->resize(imgEdit->width(), FrameHeight * Zoom);
  }
  imgEdit->repaint();
}

void TSHPEditor::imgEditPaint(QPainter& painter, const QRect& clip) {
  if (FrameCount == 0 || ActiveCanvas == nullptr) return;
  const int right = clip.x() + clip.width();
  const int bottom = clip.y() + clip.height();
  // The frame's own size bounds the cells, so a canvas that differs from the document's size can
  // never be read outside its pixels.
  const TCellRange cells = CellRangeForClip(clip.x(), clip.y(), right, bottom, Zoom,
                                            std::min(FrameWidth, ActiveCanvas->Width()),
                                            std::min(FrameHeight, ActiveCanvas->Height()));
  const QRect imageRect(cells.X0 * Zoom, cells.Y0 * Zoom, cells.Columns() * Zoom,
                        cells.Rows() * Zoom);
  // Whatever of the clip the cells do not cover is black.
  if (!imageRect.contains(clip)) painter.fillRect(clip, Qt::black);
  if (cells.IsEmpty()) return;

  QImage image(imageRect.size(), QImage::Format_RGB32);
  if (image.isNull()) {
    painter.fillRect(clip, Qt::black);
    return;
  }
  const TColourTables shown = ShownTables();
  const TScreenTable colours = ScreenTableOf(shown.Colours);
  TScreenTable greys{};
  TRenderSource source;
  source.Canvas = ActiveCanvas;
  source.Colours = &colours;
  if (ShadowMode && PairedFrame >= 0 && PairedFrame < static_cast<int32_t>(Frames.size())) {
    const T_SHP_Canvas& paired = *Frames[PairedFrame];
    if (paired.Width() >= ActiveCanvas->Width() && paired.Height() >= ActiveCanvas->Height()) {
      greys = ScreenTableOf(shown.Greys);
      source.Backdrop = &paired;
      source.BackdropGreys = &greys;
    }
  }
  RenderCells(source, cells, Zoom, reinterpret_cast<TScreenPixel*>(image.bits()),
              image.bytesPerLine() / static_cast<int>(sizeof(TScreenPixel)));
  if (PixelGrid)
    DrawCellGrid(cells, Zoom, reinterpret_cast<TScreenPixel*>(image.bits()),
                 image.bytesPerLine() / static_cast<int>(sizeof(TScreenPixel)));
  painter.drawImage(imageRect.topLeft(), image);
}

void TSHPEditor::btnZoomInClick() {
  ++Zoom;
  if (Zoom >= 8) btnZoomIn->setEnabled(false);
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

void TSHPEditor::btnPrevFrameClick() {
  CurrentFrame = std::max(CurrentFrame - 1, 0);
  FrameStepped();
}

void TSHPEditor::btnNextFrameClick() {
  CurrentFrame = std::min(CurrentFrame + 1, FrameCount - 1);
  FrameStepped();
}

void TSHPEditor::FrameStepped() {
  btnPrevFrame->setEnabled(CurrentFrame > 0);
  btnNextFrame->setEnabled(CurrentFrame < FrameCount - 1);
  txtFrame->setText(QStringLiteral(" %1/%2").arg(CurrentFrame + 1).arg(FrameCount));
  UpdateShadowMode();
  RefreshView();
}

void TSHPEditor::WriteZoomReadout() { txtZoom->setText(QStringLiteral(" %1:1").arg(Zoom)); }

void TSHPEditor::ResetZoom() {
  Zoom = 1;
  WriteZoomReadout();
  btnZoomIn->setEnabled(true);
  btnZoomOut->setEnabled(false);
}
