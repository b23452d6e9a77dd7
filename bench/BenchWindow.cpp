#include "bench/BenchWindow.h"

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

#include "app/Controls.h"
#include "document/SpriteFile.h"

TBenchWindow::TBenchWindow() : editor_(std::make_unique<TSHPEditor>(platform_)) {
  // Wide enough that the scroll box shows kViewWidth x kViewHeight of a large frame view: the
  // window's side panels and scroll bars take the rest.
  editor_->resize(kViewWidth + 600, kViewHeight + 300);
  editor_->show();
  // Every paint of the frame view goes through here, so the benchmarks can tell that a paint has
  // really happened and swap the painter for a baseline.
  editor_->imgEdit->OnPaint = [this](QPainter& painter, const QRect& clip) {
    ++paints_;
    if (painter_) {
      painter_(painter, clip);
    } else {
      editor_->imgEditPaint(painter, clip);
    }
  };
  // The offscreen platform exposes the window through an event; until then nothing paints.
  QApplication::processEvents();
}

TBenchWindow::~TBenchWindow() = default;

void TBenchWindow::Load(const std::string& path) {
  editor_->LoadSHP(QFile::decodeName(path.c_str()));
}

void TBenchWindow::ShowFrame(T_SHP_Canvas frame) {
  TSprite sprite{frame.Width(), frame.Height(), {}};
  sprite.Frames.push_back(std::make_unique<T_SHP_Canvas>(std::move(frame)));
  const std::string path = folder_.File("frame.shp");
  SaveSprite(path, sprite);
  Load(path);
  ProcessEvents();
}

void TBenchWindow::SetZoom(int zoom) {
  while (editor_->Zoom < zoom) editor_->btnZoomInClick();
  while (editor_->Zoom > zoom) editor_->btnZoomOutClick();
  ProcessEvents();
}

QRect TBenchWindow::VisibleArea() const {
  const QWidget* viewport = editor_->ScrollBox1->viewport();
  const QRect onViewport(editor_->imgEdit->mapFrom(viewport, QPoint(0, 0)), viewport->size());
  return onViewport.intersected(editor_->imgEdit->rect());
}

QRect TBenchWindow::FitVisibleArea() {
  // The side panels, the splitters and the scroll bars take what they take; the window grows or
  // shrinks by whatever the visible area is off, until it is right.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const QRect area = VisibleArea();
    const int dw = kViewWidth - area.width();
    const int dh = kViewHeight - area.height();
    if (dw == 0 && dh == 0) break;
    editor_->resize(editor_->width() + dw, editor_->height() + dh);
    ProcessEvents();
  }
  return VisibleArea();
}

int TBenchWindow::ProcessEvents() {
  const int before = paints_;
  QApplication::processEvents();
  return paints_ - before;
}

void TBenchWindow::SetViewPainter(std::function<void(QPainter&, const QRect&)> painter) {
  painter_ = std::move(painter);
}
