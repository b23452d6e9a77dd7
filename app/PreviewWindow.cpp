#include "app/PreviewWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Controls.h"
#include "app/EditorApplication.h"
#include "app/RectConversion.h"
#include "app/window/EditorFormUnit.h"
#include "view/AnimationPreview.h"

TPreviewWindow::TPreviewWindow(TSHPEditor& editor) : QWidget(&editor, Qt::Window), editor_(editor) {
  setObjectName(QStringLiteral("PreviewWindow"));
  setWindowTitle(QStringLiteral("Preview animation"));

  btnPlayPause = new QPushButton(this);
  btnPlayPause->setObjectName(QStringLiteral("btnPlayPause"));
  spnRate = new QSpinBox(this);
  spnRate->setObjectName(QStringLiteral("spnRate"));
  spnRate->setRange(1, 60);
  spnRate->setSuffix(QStringLiteral(" fps"));
  spnRate->setValue(kDefaultRate);
  spnZoom = new QSpinBox(this);
  spnZoom->setObjectName(QStringLiteral("spnZoom"));
  spnZoom->setRange(1, TSHPEditor::kMaxZoom);
  spnZoom->setSuffix(QStringLiteral(":1"));
  spnZoom->setValue(kDefaultZoom);
  lblFrame = new QLabel(this);
  lblFrame->setObjectName(QStringLiteral("lblFrame"));
  auto* rateLabel = new QLabel(QStringLiteral("&Rate:"), this);
  rateLabel->setBuddy(spnRate);
  auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
  zoomLabel->setBuddy(spnZoom);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  imgPreview = new TPaintBox(ScrollBox);
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  ScrollBox->setWidget(imgPreview);
  imgPreview->OnPaint = [this](QPainter& painter, const QRect& clip) {
    RunHandler(editor_.Platform(), [&] { PaintPicture(painter, clip); });
  };

  auto* controls = new QHBoxLayout;
  controls->addWidget(btnPlayPause);
  controls->addWidget(rateLabel);
  controls->addWidget(spnRate);
  controls->addWidget(zoomLabel);
  controls->addWidget(spnZoom);
  controls->addWidget(lblFrame, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(ScrollBox, 1);
  resize(360, 300);

  connect(btnPlayPause, &QPushButton::clicked, this, [this] { playing_ ? Pause() : Play(); });
  connect(spnRate, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int rate) { timer_.setInterval(1000 / rate); });
  connect(spnZoom, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Refresh(); });
  timer_.setInterval(1000 / kDefaultRate);
  connect(&timer_, &QTimer::timeout, this, [this] { Step(); });

  // Whatever changes the frame view or the palette grid (edits, undo, another palette or remap
  // colour, another file) repaints them; the preview follows.
  editor_.imgEdit->installEventFilter(this);
  editor_.cnvPalette->installEventFilter(this);
  // Ctrl+Z, the editor's Undo everywhere in the program, is not taken by the spin boxes here.
  (new TShortcutPassThrough(editor_.Undo1->shortcut(), this))->Watch(this);
  UpdateControls();
}

void TPreviewWindow::Play() {
  playing_ = true;
  if (isVisible()) timer_.start();
  UpdateControls();
}

void TPreviewWindow::Pause() {
  playing_ = false;
  timer_.stop();
  UpdateControls();
}

void TPreviewWindow::Step() {
  const std::size_t count = Steps().size();
  step_ = count == 0 ? 0 : (step_ + 1) % static_cast<int>(count);
  UpdateControls();
  imgPreview->update();
}

TAnimationStep TPreviewWindow::CurrentStep() {
  const std::vector<TAnimationStep>& steps = Steps();
  if (steps.empty()) return {-1, -1};
  return steps[static_cast<std::size_t>(std::min(step_, static_cast<int>(steps.size()) - 1))];
}

void TPreviewWindow::Refresh() {
  stepsStale_ = true;
  UpdateControls();
  imgPreview->update();
}

void TPreviewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
  if (playing_) timer_.start();
}

void TPreviewWindow::hideEvent(QHideEvent* event) {
  // No playing while nobody can see it; it goes on when the window is shown again.
  timer_.stop();
  QWidget::hideEvent(event);
}

bool TPreviewWindow::eventFilter(QObject*, QEvent* event) {
  // Taken in once the editor's paint is over and the events queued before it are handled, however
  // many paints a stroke or a fill makes.
  if (event->type() == QEvent::Paint && isVisible() && !refreshQueued_) {
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          refreshQueued_ = false;
          Refresh();
        },
        Qt::QueuedConnection);
  }
  return false;
}

const std::vector<TAnimationStep>& TPreviewWindow::Steps() {
  // Another file may have replaced the frames since the steps were worked out.
  if (stepsStale_ || steps_.size() > editor_.Frames.size()) {
    steps_ = AnimationSequence(editor_.Frames);
    stepsStale_ = false;
  }
  return steps_;
}

void TPreviewWindow::UpdateControls() {
  btnPlayPause->setText(playing_ ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
  const int zoom = spnZoom->value();
  const TAnimationStep step = CurrentStep();
  if (step.Frame < 0) {
    lblFrame->setText(QStringLiteral("no frames"));
    imgPreview->resize(0, 0);
    return;
  }
  QString text = QStringLiteral("frame %1 of %2").arg(step.Frame + 1).arg(editor_.FrameCount);
  if (step.Shadow >= 0) text += QStringLiteral(", shadow %1").arg(step.Shadow + 1);
  lblFrame->setText(text);
  imgPreview->resize(std::max(editor_.FrameWidth, 0) * zoom,
                     std::max(editor_.FrameHeight, 0) * zoom);
}

void TPreviewWindow::PaintPicture(QPainter& painter, const QRect& clip) {
  const TAnimationStep step = CurrentStep();
  const auto& frames = editor_.Frames;
  const int zoom = spnZoom->value();
  const int width = std::max(editor_.FrameWidth, 0), height = std::max(editor_.FrameHeight, 0);
  if (step.Frame < 0 || step.Frame >= static_cast<int>(frames.size()) || width == 0 ||
      height == 0) {
    painter.fillRect(clip, QColor::fromRgb(kGround));
    return;
  }
  // Sizes and steps follow the document as it is now; a load may have changed both since the
  // last step.
  if (imgPreview->width() != width * zoom || imgPreview->height() != height * zoom)
    UpdateControls();
  // Only the cells that meet the clip: at a high zoom a large frame is far bigger than the
  // window.
  const TRect cells = CellRangeForClip(ToTRect(clip), zoom, width, height);
  if (cells.IsEmpty() || !frames[static_cast<std::size_t>(step.Frame)]) return;
  const int pictureWidth = cells.Width() * zoom, pictureHeight = cells.Height() * zoom;
  if (picture_.width() < pictureWidth || picture_.height() < pictureHeight) {
    picture_ = QImage(std::max(pictureWidth, picture_.width()),
                      std::max(pictureHeight, picture_.height()), QImage::Format_RGB32);
    if (picture_.isNull()) return;
  }
  const TScreenTable colours = ScreenTableOf(editor_.ShownTables().Colours);
  const T_SHP_Canvas* shadow = step.Shadow >= 0 && step.Shadow < static_cast<int>(frames.size())
                                   ? frames[static_cast<std::size_t>(step.Shadow)].get()
                                   : nullptr;
  RenderAnimationPicture(*frames[static_cast<std::size_t>(step.Frame)], shadow, colours, kGround,
                         cells, zoom, reinterpret_cast<TScreenPixel*>(picture_.bits()),
                         picture_.bytesPerLine() / static_cast<int>(sizeof(TScreenPixel)));
  painter.drawImage(QPoint(cells.Left * zoom, cells.Top * zoom), picture_,
                    QRect(0, 0, pictureWidth, pictureHeight));
}
