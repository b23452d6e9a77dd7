#pragma once
// A window with a document put in place by hand, for driving the drawing tools and the journal
// with real pointer and key events on the frame view.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <memory>
#include <vector>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "tests/app/support/ScriptedPlatform.h"

// Every index gets a colour of its own and a grey of its own, so a screen pixel tells which one
// was drawn.
inline TColor TestColour(int i) { return RGBColour(i, 255 - i, (i * 37) & 0xFF); }
inline TColor TestGrey(int i) {
  return RGBColour((i * 53) & 0xFF, (i * 53) & 0xFF, (i * 53 + 1) & 0xFF);
}

// Collects the regions the frame view is asked to repaint.
class TPaintRecorder : public QObject {
 public:
  QRegion Painted;
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      Painted += static_cast<QPaintEvent*>(event)->region();
      ++Paints;
    }
    return false;
  }
};

class TToolsWindow {
 public:
  TScriptedPlatform Platform;
  TSHPEditor Editor{Platform};
  TPaintRecorder Recorder;

  // A document of `frames` frames of width x height, every pixel `fill`, frame 0 on screen.
  TToolsWindow(int width, int height, int frames = 1, uint8_t fill = 0) {
    for (int i = 0; i < 256; ++i) {
      Editor.Colours[i] = TestColour(i);
      Editor.Greys[i] = TestGrey(i);
    }
    Editor.FrameCount = frames;
    Editor.FrameWidth = width;
    Editor.FrameHeight = height;
    for (int f = 0; f < frames; ++f) {
      auto canvas = std::make_unique<T_SHP_Canvas>(width, height);
      std::fill(canvas->Data(), canvas->Data() + canvas->ByteCount(), fill);
      Editor.Frames.push_back(std::move(canvas));
    }
    Editor.LeftColour = 16;
    Editor.RightColour = 3;
    ShowFrame(0);
    Editor.imgEdit->installEventFilter(&Recorder);
    Editor.show();
    // Shortcuts such as Ctrl+Z reach only the active window.
    Editor.activateWindow();
    QApplication::setActiveWindow(&Editor);
    QApplication::processEvents();
  }

  // Puts frame `frame` on screen at `zoom` through the view's own refresh, which binds the frame,
  // sizes the view and empties the journal.
  void ShowFrame(int frame, int zoom = 1) {
    Editor.CurrentFrame = frame;
    Editor.Zoom = zoom;
    Editor.RefreshView();
  }

  T_SHP_Canvas& Canvas() { return *Editor.ActiveCanvas; }
  uint8_t At(int x, int y) { return Canvas()[x][y]; }

  // The view position in the middle of frame cell (x, y).
  QPoint Cell(int x, int y) const {
    const int z = Editor.Zoom;
    return QPoint(x * z + z / 2, y * z + z / 2);
  }

  // Pointer events as the window system delivers them to the view, at any position, (0, 0) and
  // positions outside the view included; the buttons held are tracked like a real mouse.
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonPress, p, b); }
  void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton); }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, p, b);
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Press(p, b);
    Release(p, b);
  }

  // Ctrl+Z typed into the control that has the focus (the window when none has).
  void CtrlZ() {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &Editor, Qt::Key_Z, Qt::ControlModifier);
  }

  // What the view shows now.
  QImage Screen() { return Editor.imgEdit->grab().toImage(); }

  // The colour of frame cell (x, y) in `screen` when every pixel of the cell has it; else a value
  // no index has (the cell is not one colour).
  TColor CellColour(const QImage& screen, int x, int y) const {
    const int z = Editor.Zoom;
    const QRgb first = screen.pixel(x * z, y * z);
    for (int i = 0; i < z; ++i)
      for (int j = 0; j < z; ++j)
        if (screen.pixel(x * z + i, y * z + j) != first) return 0xFF000000u;
    return RGBColour(qRed(first), qGreen(first), qBlue(first));
  }

  // Starts recording what the view repaints from now on.
  void StartRecording() {
    QApplication::processEvents();
    Recorder.Painted = QRegion();
    Recorder.Paints = 0;
  }
  QRegion Repainted() {
    QApplication::processEvents();
    return Recorder.Painted;
  }

 private:
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton b) {
    if (type == QEvent::MouseButtonPress) held_ |= b;
    if (type == QEvent::MouseButtonRelease) held_ &= ~Qt::MouseButtons(b);
    QMouseEvent event(type, QPointF(p), QPointF(Editor.imgEdit->mapToGlobal(p)), b, held_,
                      Qt::NoModifier);
    QApplication::sendEvent(Editor.imgEdit, &event);
  }
  Qt::MouseButtons held_;
};
