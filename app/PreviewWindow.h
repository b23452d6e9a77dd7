#pragma once
// The animation preview: a window of its own that plays the open sprite's frames in a loop at a
// chosen rate, at a zoom of its own, as the game shows them: over a plain ground, each colour
// frame over its shadow frame when the sprite keeps shadows in its second half, remap indices in
// the chosen remap colour. It reads the editor's frames and colours whenever it paints, so edits,
// undos, palette changes and newly opened files show as they happen.
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "document/AnimationSequence.h"
#include "view/FrameRender.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TPaintBox;
class TSHPEditor;

class TPreviewWindow : public QWidget {
  Q_OBJECT
 public:
  // The ground the frames are drawn on: a muted field green, on which shadows, transparent
  // pixels and the remap colours all show.
  static constexpr TScreenPixel kGround = 0xFF587048u;
  static constexpr int kDefaultRate = 10;  // frames per second
  static constexpr int kDefaultZoom = 2;

  // A window of the editor's (it closes with the editor), playing from the first step.
  explicit TPreviewWindow(TSHPEditor& editor);

  QPushButton* btnPlayPause = nullptr;
  QSpinBox* spnRate = nullptr;
  QSpinBox* spnZoom = nullptr;
  QLabel* lblFrame = nullptr;
  QScrollArea* ScrollBox = nullptr;
  TPaintBox* imgPreview = nullptr;

  bool IsPlaying() const { return playing_; }
  void Play();
  void Pause();
  // The next step of the loop, as the timer takes it.
  void Step();
  // The step on show: the frame and the shadow frame beneath it, if any.
  TAnimationStep CurrentStep();
  // Takes in a change of the sprite or its colours: the steps are worked out again and the
  // picture repainted.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const std::vector<TAnimationStep>& Steps();
  void PaintPicture(QPainter& painter, const QRect& clip);
  void UpdateControls();

  TSHPEditor& editor_;
  QTimer timer_;
  bool playing_ = true;
  int step_ = 0;
  bool stepsStale_ = true;
  bool refreshQueued_ = false;
  std::vector<TAnimationStep> steps_;
  // The picture of the cells a paint needs, kept from paint to paint (up to 60 a second) and grown
  // only when a paint needs more; its top-left part is drawn.
  QImage picture_;
};
