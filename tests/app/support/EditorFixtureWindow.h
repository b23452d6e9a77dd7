#pragma once
// A window for tests that need a document on screen: a TSHPEditor on a scripted platform, shown
// on the offscreen platform so that repaints run at once. FormCreate is not run; a test puts its
// document in place either through the real load (Load, from a TShpFixture or a file) or directly
// (ShowFrames), and reads the frame view back with Grab.
//
//   TEditorFixtureWindow w;
//   w.UseDistinctColours();
//   w.ShowFrames({MakeCanvas(3, 2, [](int x, int y) { return x + y; })});
//   EXPECT_EQ(w.Grab().pixel(0, 0), w.ColourOf(0));
//
//   TShpFixture sprite(4, 3);
//   sprite.AddRaw(0, 0, {{5, 6}, {7, 8}});
//   w.Load("a.shp", sprite);  // LoadSHP, as File > Open runs it
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Controls.h"
#include "app/window/EditorFormUnit.h"
#include "shp/Canvas.h"
#include "tests/app/support/ScriptedPlatform.h"
#include "tests/support/ShpFixture.h"
#include "tests/support/TempDir.h"

// A width x height canvas whose pixel (x, y) is index(x, y).
inline T_SHP_Canvas MakeCanvas(int width, int height,
                               const std::function<int(int x, int y)>& index) {
  T_SHP_Canvas canvas(width, height);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) canvas[x][y] = static_cast<uint8_t>(index(x, y));
  return canvas;
}

struct TEditorFixtureWindow {
  TScriptedPlatform Platform;
  TTempDir Folder;
  std::unique_ptr<TSHPEditor> Editor;

  TEditorFixtureWindow() : Editor(std::make_unique<TSHPEditor>(Platform)) {
    Editor->show();
    // The offscreen platform exposes the window through an event; until it has, repaint() paints
    // nothing.
    QApplication::processEvents();
  }

  TSHPEditor* operator->() const { return Editor.get(); }

  // Writes bytes to a file of that name in the test's folder; returns its full path.
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return Folder.Write(name, bytes);
  }

  // The real load of a file, exactly as File > Open does it after the dialog.
  void Load(const std::string& path) const { Editor->LoadSHP(QFile::decodeName(path.c_str())); }

  // Writes the sprite to a file of that name in the test's folder and loads it; returns the path.
  std::string Load(const std::string& name, const TShpFixture& sprite) const {
    const std::string path = WriteFile(name, sprite.Bytes());
    Load(path);
    return path;
  }

  // Puts frames in place without a file: the frame size is that of the first frame, Modified is
  // cleared, the shadow rule is decided for frame current and the view refreshed. Zoom and the
  // frame buttons and read-out are left as they are; step with the buttons' handlers.
  void ShowFrames(std::vector<T_SHP_Canvas> frames, int current = 0) const {
    TSHPEditor& e = *Editor;
    e.Frames.clear();
    for (T_SHP_Canvas& frame : frames)
      e.Frames.push_back(std::make_unique<T_SHP_Canvas>(std::move(frame)));
    e.FrameCount = static_cast<int32_t>(e.Frames.size());
    e.FrameWidth = e.Frames.empty() ? 0 : e.Frames[0]->Width();
    e.FrameHeight = e.Frames.empty() ? 0 : e.Frames[0]->Height();
    e.ActiveCanvas = nullptr;
    e.Modified = false;
    e.CurrentFrame = current;
    e.UpdateShadowMode();
    e.RefreshView();
  }

  // Colour tables in which every entry of Colours and Greys is a different colour, so a pixel read
  // back tells which table and index it came from. Colours[i] is RGB(i, 255 - i, 37) and Greys[i]
  // is RGB(i, i, i).
  void UseDistinctColours() const {
    for (int i = 0; i < 256; ++i) {
      Editor->Colours[i] = RGBColour(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 37);
      Editor->Greys[i] =
          RGBColour(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    }
  }

  // The frame view as it is on screen, one QRgb per screen pixel.
  QImage Grab() const {
    return Editor->imgEdit->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // A table colour as Grab reports it.
  static QRgb Rgb(TColor colour) { return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
  QRgb ColourOf(int index) const { return Rgb(Editor->Colours[index]); }
  QRgb GreyOf(int index) const { return Rgb(Editor->Greys[index]); }
};
