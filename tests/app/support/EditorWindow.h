#pragma once
// The window tests' one window: a TSHPEditor on a scripted platform, with a folder of its own for
// the files it opens. A document is always put on screen the way the program does it: written
// to a file and opened with LoadSHP, then shown with the frame and zoom buttons' own handlers.
//
//   TEditorWindow w;                      // a designed window, not shown, no document
//   w.UseDistinctColours();
//   w.ShowFrames({MakeCanvas(3, 2, [](int x, int y) { return x + y; })});  // shown, loaded
//   EXPECT_EQ(w.Grab().pixel(0, 0), w.ColourOf(0));
//
//   TShpFixture sprite(4, 3);
//   sprite.AddRaw(0, 0, {{5, 6}, {7, 8}});
//   w.Load("a.shp", sprite);              // LoadSHP, as File > Open runs it
//
//   TEditorWindow tools(10, 8);           // shown and active, a blank document being edited
//   tools.Click(tools.Cell(3, 2));        // pointer events on the frame view
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "document/SpriteFile.h"
#include "shp/Canvas.h"
#include "shp/ShpWriter.h"
#include "tests/app/support/ScriptedPlatform.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

// Test messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// A width x height canvas whose pixel (x, y) is index(x, y).
inline T_SHP_Canvas MakeCanvas(int width, int height,
                               const std::function<int(int x, int y)>& index) {
  T_SHP_Canvas canvas(width, height);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) canvas[x][y] = static_cast<uint8_t>(index(x, y));
  return canvas;
}

// Every index gets a colour of its own and a grey of its own, all different, so a screen pixel
// tells which table and which index it was drawn from.
inline TColor TestColour(int i) { return RGBColour(i, 255 - i, (i * 37) & 0xFF); }
inline TColor TestGrey(int i) {
  return RGBColour((i * 53) & 0xFF, (i * 53) & 0xFF, (i * 53 + 1) & 0xFF);
}

// Collects the regions a widget is asked to repaint, and counts its paints.
class TPaintRecorder : public QObject {
 public:
  TPaintRecorder() = default;
  explicit TPaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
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

class TEditorWindow {
 public:
  TScriptedPlatform Platform;
  TTempDir Folder;
  TSHPEditor Editor{Platform};
  TPaintRecorder Recorder;

  // A designed window, not shown, without a document.
  TEditorWindow() = default;

  // A document being edited with the tools: these frames (all of one size), frame 0 on screen at
  // zoom 1 with distinct colours, the left colour 16 and the right 3. The window is shown and
  // active, and what the view repaints is recorded.
  explicit TEditorWindow(std::vector<T_SHP_Canvas> frames) {
    UseDistinctColours();
    ShowFrames(std::move(frames));
    Editor.SetActiveColour(true, 16);
    Editor.SetActiveColour(false, 3);
    Editor.imgEdit->installEventFilter(&Recorder);
    ShowActive();
  }

  // The same with `frames` frames of width x height, every pixel `fill`. Two frames by default, so
  // that frame 0, in the first half, is an ordinary frame whatever it holds.
  TEditorWindow(int width, int height, int frames = 2, uint8_t fill = 0)
      : TEditorWindow(std::vector<T_SHP_Canvas>(
            static_cast<std::size_t>(frames),
            MakeCanvas(width, height, [fill](int, int) { return fill; }))) {}

  // A test drives the window through the program's own steps only, so it must leave a state the
  // program can reach.
  ~TEditorWindow() { EXPECT_EQ(Editor.BrokenInvariant(), ""); }

  TEditorWindow(const TEditorWindow&) = delete;
  TEditorWindow& operator=(const TEditorWindow&) = delete;

  TSHPEditor* operator->() { return &Editor; }
  const TSHPEditor* operator->() const { return &Editor; }

  // --- On screen ---------------------------------------------------------------------------------

  // Shows the window. The offscreen platform exposes a window through an event; until it has,
  // repaint() paints nothing.
  void Show() {
    Editor.show();
    QApplication::processEvents();
  }

  // Shows the window and makes it the active one, as a user's window is while they work in it:
  // keyboard shortcuts and focus need that.
  void ShowActive() {
    Editor.show();
    Editor.activateWindow();
    QApplication::setActiveWindow(&Editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor));
  }

  // --- Documents ---------------------------------------------------------------------------------

  // Writes bytes to a file of that name in the window's folder; returns its full path.
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return Folder.Write(name, bytes);
  }

  // The real load of a file, exactly as File > Open does it after the dialog.
  void Load(const std::string& path) { Editor.LoadSHP(QFile::decodeName(path.c_str())); }

  // Writes the sprite to a file of that name in the window's folder and loads it; returns the
  // path.
  std::string Load(const std::string& name, const TShpFixture& sprite) {
    const std::string path = WriteFile(name, sprite.Bytes());
    Load(path);
    return path;
  }

  // Frames as a document on screen: the window shown, the frames saved by the editor's own writer
  // (the frame size is that of the first frame) and loaded, then frame `current` entered with the
  // frame buttons' steps and the zoom stepped to `zoom` with the zoom buttons'. Loading leaves
  // nothing unsaved and an empty journal.
  void ShowFrames(std::vector<T_SHP_Canvas> frames, int current = 0, int zoom = 1) {
    Show();
    TSprite sprite;
    sprite.Width = frames.empty() ? 0 : frames[0].Width();
    sprite.Height = frames.empty() ? 0 : frames[0].Height();
    for (T_SHP_Canvas& frame : frames)
      sprite.Frames.push_back(std::make_unique<T_SHP_Canvas>(std::move(frame)));
    const std::string path = Folder.File("frames.shp");
    SaveSprite(path, sprite);
    Load(path);
    ShowFrame(current, zoom);
  }

  // Steps to frame `frame` and zoom `zoom` with the buttons' handlers.
  void ShowFrame(int frame, int zoom = 1) {
    while (Editor.CurrentFrame < frame) Editor.btnNextFrameClick();
    while (Editor.CurrentFrame > frame) Editor.btnPrevFrameClick();
    while (Editor.Zoom < zoom) Editor.btnZoomInClick();
    while (Editor.Zoom > zoom) Editor.btnZoomOutClick();
  }

  T_SHP_Canvas& Canvas() { return *Editor.ActiveCanvas; }
  uint8_t At(int x, int y) { return Canvas()[x][y]; }

  // --- Colours -----------------------------------------------------------------------------------

  // Colour tables of TestColour and TestGrey.
  void UseDistinctColours() {
    for (int i = 0; i < kPaletteSize; ++i) {
      Editor.Colours[i] = TestColour(i);
      Editor.Greys[i] = TestGrey(i);
    }
  }

  // A table colour as Grab reports it.
  static QRgb Rgb(TColor colour) { return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
  QRgb ColourOf(int index) const { return Rgb(Editor.Colours[index]); }
  QRgb GreyOf(int index) const { return Rgb(Editor.Greys[index]); }

  // --- What the view shows -----------------------------------------------------------------------

  // The frame view as it is on screen, one QRgb per screen pixel.
  QImage Grab() const {
    return Editor.imgEdit->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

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

  // --- Pointer and keys --------------------------------------------------------------------------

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

// The bytes Save As writes for the window's document now.
inline std::vector<uint8_t> DocumentBytes(const TSHPEditor& editor) {
  return BuildShpBytes(WriterViewOf(editor.FrameWidth, editor.FrameHeight, editor.Frames));
}

// Everything a failed load must leave as it was.
struct TDocumentSnapshot {
  int32_t FrameCount, FrameWidth, FrameHeight, CurrentFrame, Zoom;
  bool Modified, ShadowMode;
  std::vector<const T_SHP_Canvas*> Objects;
  std::vector<T_SHP_Canvas> Pixels;
  const T_SHP_Canvas* Active;
  std::size_t UndoEntries;
  QString FrameText, ZoomText, OpenFolder, SaveFolder, SaveName;

  explicit TDocumentSnapshot(const TSHPEditor& e)
      : FrameCount(e.FrameCount),
        FrameWidth(e.FrameWidth),
        FrameHeight(e.FrameHeight),
        CurrentFrame(e.CurrentFrame),
        Zoom(e.Zoom),
        Modified(e.Modified),
        ShadowMode(e.ShadowMode),
        Active(e.ActiveCanvas),
        UndoEntries(e.UndoList.size()),
        FrameText(e.txtFrame->text()),
        ZoomText(e.txtZoom->text()),
        OpenFolder(e.OpenDialog1.InitialDir),
        SaveFolder(e.SaveDialog1.InitialDir),
        SaveName(e.SaveDialog1.FileName) {
    for (const auto& frame : e.Frames) {
      Objects.push_back(frame.get());
      Pixels.push_back(*frame);
    }
  }
  bool operator==(const TDocumentSnapshot&) const = default;
};

// A gtest fixture holding one window, for tests of the designed window and its controls.
class TWindowTest : public ::testing::Test {
 protected:
  void ShowActive() { window.ShowActive(); }

  TEditorWindow window;
  TScriptedPlatform& platform = window.Platform;
  TSHPEditor* const editor = &window.Editor;
};
